#pragma once
// Fills a match with what the player meets and owns the arena rectangle. For now: the arena
// rectangle, the off-screen placement of (re)spawned enemies and the pool of eaten items; the
// field and the timed spawning come with the full spawner.

#include <deque>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Camera;
class GameObject;
}  // namespace engine

namespace deepfin {

class EnemyGenerator : public engine::Behaviour {
 public:
  static inline engine::Ref<EnemyGenerator> instance;

  engine::Vec2 xCoords{-50, 50};  // left edge, right edge
  engine::Vec2 yCoords{-30, 30};  // bottom edge, top edge
  float scaleFactor = 0.2f;       // Tap grid: extra scale per column
  engine::Ref<engine::Camera> mainCam;
  std::deque<engine::Ref<engine::GameObject>> disabledFood;
  float foodCheckCounter = 1;  // seconds between two eaten items coming back
  float foodCounter = 0;       // seconds to the next return

  // A point drawn uniformly in the arena rectangle, z = 0.
  engine::Vec3 ReturnRandomCoords();
  // Places an inactive object at a random arena point the camera does not show, then
  // activates it; retries with a new point each frame.
  void SpawnOffScreen(engine::Transform& t);
  // Whether SpawnOffScreen is still looking for a place for `t`.
  bool IsPlacing(const engine::Transform& t) const;
  // Queues an eaten item to come back.
  void AddToList(engine::GameObject& item);

  static void ResetStatics() { instance = nullptr; }

 protected:
  void Awake() override;
  void Start() override;
  // IO modes: brings back the oldest eaten item every foodCheckCounter seconds.
  void Update() override;

 private:
  engine::Sequence SpawnOffScreenSequence(engine::Ref<engine::Transform> t);
  using PlacingList = std::vector<engine::Ref<engine::Transform>>;
  // Shared with the running placements, which may end after the generator.
  std::shared_ptr<PlacingList> placing_ = std::make_shared<PlacingList>();
};

}  // namespace deepfin
