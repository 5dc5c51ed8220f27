/*
 * Fills a fixed set of rows from the desk's folder whenever the list is enabled, and remembers the
 * file behind each filled row so that a click can hand it to the desk.
 */
#include "scenes/ReplayList.h"

#include <cstdio>
#include <ctime>

#include "engine/core/Engine.h"
#include "engine/ui/Ui.h"
#include "scenes/Game.h"
#include "scenes/ReplayDesk.h"

namespace deepfin {

std::string ReplayList::RowText(const KeptReplay& r) {
  const std::time_t when = static_cast<std::time_t>(r.recordedAt);
  std::tm local{};
  char date[32] = "?";
  if (localtime_r(&when, &local)) std::strftime(date, sizeof date, "%b %d %H:%M", &local);
  // Rounded to the nearest second before splitting, so 89.6 becomes 90 and shows as "1:30", never
  // as "1:60".
  const int seconds = static_cast<int>(r.gameSeconds + 0.5);
  char line[96];
  std::snprintf(line, sizeof line, "%s   %s   %s   %d:%02d", date, ModeName(r.mode),
                r.result.c_str(), seconds / 60, seconds % 60);
  return line;
}

void ReplayList::OnEnable() {
  files_.clear();
  const ReplayDesk* desk = ReplayDesk::For(engine());
  const std::vector<KeptReplay> kept = desk && !desk->folder().empty()
                                           ? ReplayDesk::List(desk->folder())
                                           : std::vector<KeptReplay>{};
  // Row i, label i and files_[i] belong together, so labels needs as many entries as rows. Replays
  // beyond the last row are not shown.
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const bool shown = i < kept.size();
    if (shown) {
      files_.push_back(kept[i].file);
      if (engine::Text* t = labels[i].get()) t->text = RowText(kept[i]);
    }
    if (engine::GameObject* row = rows[i].get()) row->SetActive(shown);
  }
  if (engine::GameObject* none = empty.get()) none->SetActive(kept.empty());
}

void ReplayList::Watch(int i) {
  // Guards against a row with no file behind it.
  if (i < 0 || static_cast<std::size_t>(i) >= files_.size()) return;
  ReplayDesk* desk = ReplayDesk::For(engine());
  if (desk && desk->watch) desk->watch(files_[static_cast<std::size_t>(i)]);
}

}  // namespace deepfin
