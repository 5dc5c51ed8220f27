#include "match/Leaderboard.h"

#include "arena/LevelText.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/ui/Ui.h"
#include "match/ArenaRoster.h"

namespace deepfin {

std::string ShortLevel(double level) {
  // The labels' own form, so a fish reads the same on the board and above its head.
  if (std::isnan(level)) return "0";
  return LevelText(static_cast<float>(std::max(0.0, level)));
}

void Leaderboard::PresentUpdate() {
  const ArenaRoster* roster = ArenaRoster::instance.get();
  if (!roster || roster->version() == shown_) return;
  shown_ = roster->version();
  const auto& ranking = roster->ranking();
  const int rank = roster->playerRank();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    Row& row = rows[i];
    // The last row is the player's, shown only below the top.
    const bool own = i == static_cast<std::size_t>(kTop);
    const std::size_t at = own ? static_cast<std::size_t>(rank - 1) : i;
    const bool shown = own ? rank > kTop : at < ranking.size();
    engine::SetActive(row.root, shown);
    if (!shown) continue;
    const ArenaRoster::Standing& s = ranking[at];
    const engine::Color c = s.player ? playerColor : nameColor;
    if (engine::Text* t = row.place.get()) {
      t->text = std::to_string(at + 1);
      t->color = c;
    }
    if (engine::Text* t = row.name.get()) {
      t->text = roster->NameOf(s);
      t->color = c;
    }
    if (engine::Text* t = row.level.get()) {
      t->text = ShortLevel(s.level);
      t->color = c;
    }
    if (engine::Image* h = row.highlight.get()) h->SetEnabled(s.player);
  }
}

}  // namespace deepfin
