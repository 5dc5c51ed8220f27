#pragma once
// The profile manager: the only writer of coins, gems and experience, announcing every change.
// Created on first use from the resource template "Managers/GlobalManager" and kept across
// scene loads for the rest of the app run.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/EngineStatic.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace engine {
class Engine;
}

namespace deepfin {

class GlobalManager : public engine::Behaviour {
 public:
  static constexpr const char* kTemplateName = "Managers/GlobalManager";

  static inline const engine::EngineStatic<engine::Ref<GlobalManager>> instance;

  // Raised with the new total after every change (also a change by 0).
  engine::Event<int> onCoinsChange;
  engine::Event<int> onGemsChange;
  engine::Event<int> onXPChange;

  // The live profile manager of engine `e`: the registered one, else one found among its loaded
  // objects, else a new copy of the template.
  static GlobalManager* Instance(engine::Engine& e);
  // The same for the current engine; nullptr only without an engine.
  static GlobalManager* Instance();

  // Add `amount` (negative or 0 allowed, no lower bound) to "coins", "gems" or "XP" and raise
  // the matching event with the new total. The stored value is read from 0 up (ReadStoredInt)
  // and the sum saturates at the int range instead of wrapping.
  void SetCoins(int amount);
  void SetGems(int amount);
  void SetXP(int amount);

 protected:
  // Creation steps: survive scene loads, "IOTut" = 1, one more "UserSession", item 0 of each
  // kind owned, "playerLevel" 10 on a first run.
  void Awake() override;

 private:
  void Change(const char* key, int amount, engine::Event<int>& event);
};

// Registers the profile's resource templates ("Managers/GlobalManager", "Managers/TimeManager");
// every scene set-up calls it before anything asks for the profile manager or the clock.
void RegisterProfileTemplates(engine::Engine& e);

}  // namespace deepfin
