#pragma once
// The settings' list of kept replays: one row a replay, newest first, with its date, mode,
// result and length; a row played opens the replay (through the desk's `watch`). The rows are
// made once and filled each time the list shows.

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
}

namespace deepfin {

struct KeptReplay;

class ReplayList : public engine::Behaviour {
 public:
  static constexpr int kRows = 8;
  // The rows' buttons and their labels, kRows of each, and the line shown when there is none.
  std::vector<engine::Ref<engine::GameObject>> rows;
  std::vector<engine::Ref<engine::Text>> labels;
  engine::Ref<engine::GameObject> empty;

  // Plays the replay of row `i`, if the list has one there.
  void Watch(int i);
  // "Jan 04 18:30   IO   won   1:30" (the date in local time).
  static std::string RowText(const KeptReplay& r);

 protected:
  void OnEnable() override;

 private:
  std::vector<std::filesystem::path> files_;
};

}  // namespace deepfin
