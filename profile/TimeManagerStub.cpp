// Stand-in until the server clock lands.
#include "profile/TimeManager.h"
namespace deepfin {
TimeManager* TimeManager::Instance() { return nullptr; }
void TimeManager::ResetStatics() {}
void TimeManager::Awake() {}
void TimeManager::Update() {}
void TimeManager::OnApplicationFocus(bool) {}
void TimeManager::OnDisable() {}
engine::Sequence TimeManager::getTime() { co_return; }
void RegisterTimeTemplate(engine::Engine&) {}
}  // namespace deepfin
