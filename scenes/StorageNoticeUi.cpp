// The banner that says the profile cannot be saved, kept across scenes above everything but the
// loading cover.
#include "engine/core/Engine.h"
#include "presentation/StorageNotice.h"
#include "scenes/Art.h"
#include "scenes/Scenes.h"
#include "scenes/UiBuilder.h"

namespace deepfin {

void BuildStorageNotice(engine::Engine& e) {
  engine::GameObject* canvas = ui::MakeCanvas(e, "StorageNotice", 90);
  auto* notice = canvas->AddComponent<StorageNotice>();
  engine::Image* band =
      ui::MakeImage(e, canvas, "Banner", {{0, 1}, {1, 1}}, {0, -20}, {-40, 36},
                    engine::Color::FromRgba8(150, 30, 30, 230), art::RoundedRect(760, 36));
  band->raycastTarget = false;
  // The problem may name a long path: the lines shrink to the band's width.
  notice->message = ui::MakeText(e, &band->gameObject(), "Message", ui::kStretch, {}, {-16, 0}, "",
                                 13, engine::Color::FromRgba8(255, 240, 230));
  notice->message->bestFit = true;
  band->gameObject().SetActive(false);
  notice->banner = &band->gameObject();
}

}  // namespace deepfin
