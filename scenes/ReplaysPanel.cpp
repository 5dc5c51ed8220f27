// The kept replays' panel, opened from the settings.
#include "engine/core/Engine.h"
#include "engine/ui/Ui.h"
#include "scenes/Art.h"
#include "scenes/MenuParts.h"
#include "scenes/ReplayList.h"
#include "scenes/SceneBehaviours.h"
#include "scenes/UiBuilder.h"

namespace deepfin {

// Builds the panel once with all its rows empty. Closing only deactivates it, and ReplayList fills
// the rows when it is enabled again, so matches played in between appear without a rebuild.
engine::GameObject* BuildReplaysPanel(engine::Engine& e, engine::GameObject* over) {
  using engine::Color;
  engine::GameObject* panel = ui::MakePanel(e, over, "ReplaysPanel", "Replays");
  engine::GameObject* box = PanelBox(panel);
  constexpr float kWidth = 500, kRowHeight = 30;
  // With 8 rows of 30 and gaps of 4 this is 130 + 272 = 402. Raising kRows makes the box taller by
  // 34 a row.
  constexpr float kHeight = 130 + ReplayList::kRows * (kRowHeight + 4);
  if (auto* rect = box->GetComponent<engine::RectTransform>()) rect->sizeDelta = {kWidth, kHeight};
  if (auto* image = box->GetComponent<engine::Image>())
    image->sprite = art::RoundedRect(static_cast<int>(kWidth), static_cast<int>(kHeight));
  auto* list = panel->AddComponent<ReplayList>();
  for (int i = 0; i < ReplayList::kRows; ++i) {
    // Rows step down by 34 from -78, which puts the last of 8 at -316.
    auto* row = ui::MakeButton(e, box, "Replay" + std::to_string(i), ui::kTop,
                               {0, -78 - static_cast<float>(i) * (kRowHeight + 4)},
                               {kWidth - 40, kRowHeight}, "", Color::FromRgba8(30, 110, 190, 200));
    auto* label = row->GetComponentInChildren<engine::Text>(true);
    label->fontSize = 16;
    list->labels.emplace_back(label);
    list->rows.emplace_back(&row->gameObject());
    // Captures the index by value, so it must equal the row's place in list->rows.
    row->gameObject().AddComponent<ClickAction>()->action = [list, i] { list->Watch(i); };
  }
  list->empty = &ui::MakeText(e, box, "NoReplays", ui::kCenter, {0, 10}, {kWidth - 40, 30},
                              "No match played yet", 18, Color::FromRgba8(190, 200, 215))
                     ->gameObject();
  CloseButton(e, box, [panel] { panel->SetActive(false); });
  panel->AddComponent<KeyAction>()->action = [panel] { panel->SetActive(false); };
  return panel;
}

}  // namespace deepfin
