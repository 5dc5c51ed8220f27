#pragma once
// The game's analytics: named events, sent through the platform's analytics service once its
// dependency check has said it can run. That check ends on a worker thread and only raises a
// flag; an event sent before the flag is up is dropped with a log line, never queued. Lives on an
// object of its own that survives scene loads.

#include <atomic>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/EngineStatic.h"
#include "engine/core/Ref.h"

namespace engine {
class Engine;
}

namespace deepfin {

class AnalyticsManager : public engine::Behaviour {
 public:
  // The revive events, by the mode of the match.
  static constexpr const char* kTapRevive = "Tap_Levels_Revive";
  static constexpr const char* kIORevive = "IO_Levels_Revive";
  static constexpr const char* kSwordRevive = "Sword_Levels_Revive";

  static inline const engine::EngineStatic<engine::Ref<AnalyticsManager>> instance;

  // The manager of the app: the registered one, else a new one kept across scene loads (its
  // check starts on its first frame).
  static AnalyticsManager* Ensure(engine::Engine& e);

  // The service reported its dependencies available and was started.
  bool isInitialized() const { return initialized_->load(std::memory_order_acquire); }

  // Records `eventName` without parameters, or drops it (logged) before the check has ended.
  void NonParameterEvent(const std::string& eventName);

 protected:
  // The first manager becomes `instance` and survives scene loads; a later one destroys its own
  // object.
  void Awake() override;
  // Starts the dependency check.
  void Start() override;

 private:
  // Shared with the check's continuation, which may end after this manager is gone.
  std::shared_ptr<std::atomic<bool>> initialized_ = std::make_shared<std::atomic<bool>>(false);
};

}  // namespace deepfin
