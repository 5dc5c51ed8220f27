#pragma once
// The server clock: asks a world-time service for the current UTC time and advances it with the
// game's frame time, so the game's dates do not follow the device's clock setting. Without a
// network it falls back to the device's UTC clock. Created on first use from the resource
// template "Managers/TimeManager" and kept across scene loads.

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/EngineStatic.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/platform/DeviceClock.h"

namespace engine {
class Engine;
class HttpRequest;
}  // namespace engine

namespace deepfin {

class TimeManager : public engine::Behaviour {
 public:
  static constexpr const char* kTemplateName = "Managers/TimeManager";
  // The path asked for under the service's base address.
  static constexpr const char* kPath = "/api/timezone/Etc/UTC";
  // A request not finished this long after it was sent is aborted; game seconds (scaled).
  static constexpr float kRequestTimeout = 5.0f;

  static inline const engine::EngineStatic<engine::Ref<TimeManager>> instance;
  // Base address of the world-time service (no trailing path); the app sets it from its
  // settings before the first fetch. Empty: ServiceSettings::worldTimeBase.
  static inline const engine::EngineStatic<std::string> serviceBase;
  // Raised on the main thread each time a fetch completes.
  static inline const engine::EngineStatic<engine::Event<>> OnDateReceived;

  // The current time as the game knows it, UTC. The earliest date until a first answer.
  engine::DateTime serverTime;
  // A fetch has completed since the app last gained focus.
  bool dateReceived = false;
  // A fixed date-time for testing (general date-time text); empty: off.
  std::string TestDate;

  // The live clock of engine `e`: the registered one, else one among its loaded objects, else a
  // new copy of the template. Without `e`, of the current engine (nullptr without one).
  static TimeManager* Instance(engine::Engine& e);
  static TimeManager* Instance();
  // The address a fetch asks: the base address without trailing slashes, then kPath.
  static std::string ServiceUrl();

  TimeManager();

 protected:
  void Awake() override;
  void Update() override;
  void OnApplicationFocus(bool hasFocus) override;
  void OnDisable() override;

 private:
  engine::Sequence getTime();
  // Aborts `request` if it is still running kRequestTimeout game seconds from now.
  engine::Sequence AbortGuard(std::weak_ptr<engine::HttpRequest> request);
};

// Registers "Managers/TimeManager"; RegisterProfileTemplates calls it.
void RegisterTimeTemplate(engine::Engine& e);

}  // namespace deepfin
