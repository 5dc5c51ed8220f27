#pragma once
// Fills a match with what the player meets and owns the arena rectangle. Arena modes: the field
// of coins and gems (IO modes), a fixed number of enemies created one every 0.1 s and recycled
// off screen when they die, and the pool of eaten items that come back one by one. Tap: the
// level grid of enemies, column by column, with the boss behind it and the camera's opening.
//
// A scene configures it by setting the public fields before the first frame (every field
// marked "scene" below); the match starts on the generator's first frame.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/EngineStatic.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "profile/Enums.h"

namespace engine {
class Camera;
class GameObject;
}  // namespace engine

namespace deepfin {

class EnemyStat;

// Eaten field items waiting to come back, oldest first: a queue over one vector that keeps its
// storage as items come and go, so eating and returning allocate nothing once it has grown.
class FoodQueue {
 public:
  using Item = engine::Ref<engine::GameObject>;
  void push_back(Item item) { items_.push_back(std::move(item)); }
  void reserve(std::size_t n) { items_.reserve(n); }
  bool empty() const { return head_ == items_.size(); }
  std::size_t size() const { return items_.size() - head_; }
  const Item& front() const { return items_[head_]; }
  void pop_front() {
    if (++head_ == items_.size()) {
      clear();
    } else if (head_ >= kCompactFrom && head_ * 2 >= items_.size()) {
      items_.erase(items_.begin(), items_.begin() + static_cast<std::ptrdiff_t>(head_));
      head_ = 0;
    }
  }
  void clear() {
    items_.clear();
    head_ = 0;
  }
  std::vector<Item>::const_iterator begin() const {
    return items_.begin() + static_cast<std::ptrdiff_t>(head_);
  }
  std::vector<Item>::const_iterator end() const { return items_.end(); }

 private:
  static constexpr std::size_t kCompactFrom = 64;  // items taken before the front is dropped
  std::vector<Item> items_;
  std::size_t head_ = 0;
};

class EnemyGenerator : public engine::Behaviour {
 public:
  static inline const engine::EngineStatic<engine::Ref<EnemyGenerator>> instance;

  // ---- arena (scene values and working state) ----

  // Scene: every enemy template. Each builds a root with an EnemyStat whose enemyDifficulty
  // (as the template sets it) gives its class; the first frame reads the classes by building
  // each template once under an inactive holder, so no hook of the copy runs, and throws the
  // copies away. A template without an EnemyStat counts as mid in the grid and is never an
  // attacker; empty entries are skipped.
  std::vector<engine::Template> enemies;
  // The mid templates of `enemies`, in order; built on the first frame. The arena modes and
  // the boss draw from these.
  std::vector<engine::Template> attackers;
  int magnets = 0;        // scene: magnet fish in the arena, each pulling the field around it
  int noOfEnemiesIO = 0;  // scene: enemies kept in an arena match, before the device scaling
  // Scene: above 0, a stress arena: exactly this many enemies (no device scaling), all placed
  // at once when the match starts, and eaten items coming back as much faster as the arena's
  // area grew (the scene grows the rectangle by CrowdGrowth). 0: noOfEnemiesIO, one by one.
  int crowd = 0;
  engine::Ref<engine::GameObject> temp;  // the object created last
  engine::Ref<engine::Camera> mainCam;   // the scene's main camera, for the off-screen test
  engine::Template coins;                // scene: the common field item (99 %)
  engine::Template gems;                 // scene: the rare field item (1 %)
  engine::Vec2 xCoords{-50, 50};         // scene: left edge, right edge
  engine::Vec2 yCoords{-30, 30};         // scene: bottom edge, top edge
  // Scene: mean horizontal spacing of field items and spacing of field rows, world units.
  // The field doubles them (x only below highDevice) when it is laid.
  float xIncrement = 3;
  float yIncrement = 3;
  float xValue = 0, yValue = 0;  // field layout cursor
  FoodQueue disabledFood;        // eaten items, oldest first
  float foodCheckCounter = 1;    // scene: seconds between two eaten items coming back
  float foodCounter = 0;         // seconds to the next return

  // Most items one field lays; a rectangle too large for its spacing stops there (logged).
  static constexpr int kMaxFieldItems = 100000;

  // ---- Tap level grid (scene values and working state) ----

  int enemyLevel = 0;               // level given to the grid enemy placed last
  int bossLevel = 0;                // sum of the levels given to the grid enemies (saturates)
  int baseNoOfRows = 2;             // rows of the first column
  int noOfColumns = 0;              // columns of this level
  int columnCount = 0;              // column being built, from 0
  int rowCount = 0;                 // row being built within its column, from 0
  float baseColumnDistance = 8;     // scene: horizontal step between columns, world units
  float scaleFactor = 0.2f;         // scene: extra scale per column index
  float columnSpaceFactor = 1;      // scene: extra horizontal step per column index
  float rowSpaceFactor = 0;         // scene: extra vertical spacing per column index
  int maxRows = 6;                  // scene: most rows in a column (at least 1 is laid)
  int maxColumns = 10;              // scene: most columns in a level (at least 2 are laid)
  int tempLevel = 0;                // running level carried from one mid or bonus enemy to the next
  engine::Ref<EnemyStat> tempStat;  // stats of the grid enemy created last
  engine::Template bossEffect;      // scene: copied at the boss's position for its death
  static inline const engine::EngineStatic<engine::Vec3> bossSize;  // the boss's scale

  // How much each side of the arena grows for `crowd` enemies, where the scene keeps `enemies`
  // before the device scaling: the area grows by the crowd over the enemies this device keeps,
  // so fish and field stay as dense as in the usual arena. Never below 1: a small crowd keeps
  // the usual arena, which must reach beyond the camera's view.
  static float CrowdGrowth(int crowd, int enemies);

  // A point drawn uniformly in the arena rectangle, z = 0.
  engine::Vec3 ReturnRandomCoords();
  // Places an inactive object at a random arena point the camera does not show, then
  // activates it; retries with a new point each frame (forever, if the camera shows the whole
  // arena: the arena rectangle must reach beyond the view).
  void SpawnOffScreen(engine::Transform& t);
  // Whether SpawnOffScreen is still looking for a place for `t`.
  bool IsPlacing(const engine::Transform& t) const;
  // Queues an eaten item to come back.
  void AddToList(engine::GameObject& item);
  // Starts the arena enemy spawning: noOfEnemiesIO copies of random attackers, one every 0.1 s
  // of game time (all at once for a crowd), each placed off screen.
  void EnemyGeneration();
  // Destroys at once every child of the generator (field items, Tap column holders).
  void DestroyFood();

  // Level of a grid enemy of class `difficulty` in column `column` (from 0), from the menu's
  // player level, game level and difficulty. Mid and bonus enemies carry tempLevel from one to
  // the next and read enemyLevel as the level placed before; easy ones leave both alone.
  // Saturates at the int range.
  int GridEnemyLevel(EnemyDifficulty difficulty, int column);

 protected:
  void Awake() override;
  // The match start: device scaling, the attackers, then the mode's sequence.
  void Start() override;
  // IO modes: brings back the oldest eaten item every foodCheckCounter seconds.
  void Update() override;

 private:
  engine::Sequence SpawnOffScreenSequence(engine::Ref<engine::Transform> t);
  engine::Sequence FieldSequence();
  engine::Sequence EnemyGenerationSequence();
  engine::Sequence LevelGrid();
  // Lays the rows of the field in one go, only inside the arena rectangle; lays nothing (logged)
  // when the rectangle is empty, a spacing is not positive or neither item template is set.
  void LayField();
  void FindAttackers();
  // The boss behind the last column, `x` the cursor after it.
  engine::GameObject* PlaceBoss(float x, engine::Vec3 lastScale);
  void OpenCamera(engine::GameObject* boss);

  using PlacingList = std::vector<engine::Ref<engine::Transform>>;
  // Shared with the running placements, which may end after the generator.
  std::shared_ptr<PlacingList> placing_ = std::make_shared<PlacingList>();
};

}  // namespace deepfin
