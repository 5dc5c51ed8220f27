#pragma once
// The arena's leaderboard: the five biggest fish by level, and the player's own place under
// them whenever it is not among them. Redrawn in the first drawn frame after each look of the
// roster at the scene (a few times a second), never in between.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace deepfin {

// A level as the fish's label shows it (LevelText): whole numbers below 1000, then 12.3K, 4.5M,
// 6.7B, 8.9T, then a power of ten (1.2e15), cut towards zero. Never negative; a level that is
// not a number reads 0.
std::string ShortLevel(double level);

class Leaderboard : public engine::Behaviour {
 public:
  static constexpr int kTop = 5;
  struct Row {
    engine::Ref<engine::GameObject> root;
    engine::Ref<engine::Text> place, name, level;
    engine::Ref<engine::Image> highlight;  // behind the player's row
  };
  // kTop rows, then the player's own row for a place below them.
  std::vector<Row> rows;
  engine::Color nameColor{1, 1, 1, 1};
  engine::Color playerColor{1, 0.85f, 0.35f, 1};

 protected:
  void PresentUpdate() override;

 private:
  std::uint64_t shown_ = 0;  // the roster's version drawn last
};

}  // namespace deepfin
