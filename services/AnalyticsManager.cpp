/*
 * Keeps one manager registered per engine and passes named events to the platform's analytics
 * service. Start asks the service to check its dependencies, and the continuation starts the
 * service and then raises a flag shared with the manager. NonParameterEvent reads that flag before
 * each send.
 */
#include "services/AnalyticsManager.h"

#include <spdlog/spdlog.h>

#include <exception>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace deepfin {

AnalyticsManager* AnalyticsManager::Ensure(engine::Engine& e) {
  if (AnalyticsManager* a = instance.get()) return a;
  e.CreateObject("AnalyticsManager")->AddComponent<AnalyticsManager>();
  // Reads the registration again instead of using AddComponent's result, so the caller gets the
  // manager that Awake registered.
  return instance.get();
}

void AnalyticsManager::Awake() {
  if (const auto& published = instance.Of(engine()); published && published.get() != this) {
    engine().Destroy(&gameObject());
    return;
  }
  instance.Of(engine()) = this;
  engine().DontDestroyOnLoad(&gameObject());
}

void AnalyticsManager::Start() {
  engine::AnalyticsService* service = engine().platform().analytics.get();
  // With no service the flag stays false, so NonParameterEvent drops each event.
  if (!service) return;
  try {
    // The service outlives its check's continuation (it waits for it), so the raw pointer holds.
    service->CheckAndFixDependencies(
        [service, flag = initialized_](engine::AnalyticsDependencies status) {
          if (status != engine::AnalyticsDependencies::Available) {
            spdlog::error("Could not resolve all analytics dependencies: {}",
                          engine::DependencyStatusName(status));
            return;
          }
          service->Start();
          // Raised only after the service has started; the release store pairs with the acquire
          // load in isInitialized, so a thread that reads true also sees the work done before it.
          flag->store(true, std::memory_order_release);
        });
  } catch (const std::exception& ex) {
    spdlog::error("Analytics dependency check failed to start: {}", ex.what());
  }
}

void AnalyticsManager::NonParameterEvent(const std::string& eventName) {
  if (!isInitialized()) {
    spdlog::info("Analytics is not initialized; event {} dropped", eventName);
    return;
  }
  try {
    if (engine::AnalyticsService* service = engine().platform().analytics.get())
      service->LogEvent(eventName);
  } catch (const std::exception& ex) {
    spdlog::error("Analytics event {} failed: {}", eventName, ex.what());
  }
}

}  // namespace deepfin
