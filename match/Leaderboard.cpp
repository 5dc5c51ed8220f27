#include "match/Leaderboard.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/ui/Ui.h"
#include "match/ArenaRoster.h"

namespace deepfin {

std::string ShortLevel(double level) {
  if (std::isnan(level)) return "0";
  if (std::isinf(level)) return level > 0 ? "\u221E" : "0";
  if (level < 1000) return std::to_string(static_cast<int>(std::max(0.0, level)));
  char buf[32];
  constexpr double kWholeLimit = 1e15;  // below this a 64-bit whole number holds the level
  if (level < kWholeLimit) {
    // Whole numbers, so 2300 reads 2.3K and not the 2.2K of 2.3 x 10 in floating point.
    const auto n = static_cast<std::int64_t>(level);
    struct Unit {
      std::int64_t size;
      const char* suffix;
    };
    constexpr Unit kUnits[] = {
        {1'000'000'000'000, "T"}, {1'000'000'000, "B"}, {1'000'000, "M"}, {1'000, "K"}};
    for (const Unit& u : kUnits) {
      if (n < u.size) continue;
      const std::int64_t tenths = n / (u.size / 10);
      if (tenths % 10 == 0)
        std::snprintf(buf, sizeof buf, "%lld%s", static_cast<long long>(tenths / 10), u.suffix);
      else
        std::snprintf(buf, sizeof buf, "%lld.%lld%s", static_cast<long long>(tenths / 10),
                      static_cast<long long>(tenths % 10), u.suffix);
      return buf;
    }
  }
  int exponent = static_cast<int>(std::floor(std::log10(level)));
  double mantissa = level / std::pow(10.0, exponent);
  // log10 may land a hair off for exact powers of ten.
  if (mantissa >= 10) {
    mantissa /= 10;
    ++exponent;
  } else if (mantissa < 1) {
    mantissa *= 10;
    --exponent;
  }
  const int tenths = static_cast<int>(mantissa * 10 + 1e-9);
  if (tenths % 10 == 0)
    std::snprintf(buf, sizeof buf, "%de%d", tenths / 10, exponent);
  else
    std::snprintf(buf, sizeof buf, "%d.%de%d", tenths / 10, tenths % 10, exponent);
  return buf;
}

void Leaderboard::LateUpdate() {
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
