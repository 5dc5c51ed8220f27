#pragma once
// The catalogue of fish bodies, crowns and swords. An item's index in its list is its identity
// everywhere: equipped keys, ownership keys, shop entries and rewards.

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/EngineStatic.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"

namespace deepfin {

struct FishGameData {
  engine::Template bodyTemplate;
  std::string animatorController;  // the body's animation set; no game code reads it
};

// The authored catalogue (scenes/ fills it).
struct Database {
  std::vector<FishGameData> fishList;
  std::vector<engine::Template> crownList;
  std::vector<engine::Template> swordList;
};

// An index outside its list; the caller's operation stops.
class CatalogueIndexError : public std::out_of_range {
 public:
  using std::out_of_range::out_of_range;
};

class DatabaseManager : public engine::Behaviour {
 public:
  static inline const engine::EngineStatic<engine::Ref<DatabaseManager>> instance;
  const Database* data = nullptr;

  // The live catalogue manager of engine `e`, made from the template "Managers/DatabaseManager"
  // if needed. Without `e`, of the current engine (nullptr without one).
  static DatabaseManager* Instance(engine::Engine& e);
  static DatabaseManager* Instance();

  const FishGameData& GetFishData(int _index) const;
  const engine::Template& GetSword(int _index) const;
  const engine::Template& GetCrown(int _index) const;
  const engine::Template& ReturnRandomSword() const;
  const engine::Template& ReturnRandomCrown() const;
  void UnlockFish(int _index);
  void UnlockCrown(int _index);
  void UnlockSword(int _index);
  void UnlockAllFish();
  void UnlockAllCrowns();
  void UnlockAllSwords();
  // Whether item `_index` of the kind named by `prefix` ("Fish", "Crown" or "Sword") is owned:
  // its ownership key holds exactly 1.
  static bool IsOwned(std::string_view prefix, int _index);

 protected:
  void Awake() override;
};

}  // namespace deepfin
