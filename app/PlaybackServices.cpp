/*
 * Sets up what a replayed match runs on: a profile held in memory and filled from the replay, and
 * a platform whose consent record goes into a temporary folder. The object deletes that folder
 * when destroyed, so it has to outlive the platform's use of it.
 */
#include "app/PlaybackServices.h"

#include <unistd.h>

#include <string>
#include <system_error>
#include <variant>

#include "engine/platform/DesktopConsent.h"
#include "engine/platform/Platform.h"
#include "engine/platform/RewardedVideo.h"
#include "engine/store/ProfileStore.h"
#include "scenes/Replay.h"

namespace app {

std::unique_ptr<engine::ProfileStore> PlaybackProfile(const deepfin::Replay& r) {
  auto store = engine::ProfileStore::InMemory();
  for (const auto& [key, value] : r.profile) {
    if (const auto* i = std::get_if<std::int32_t>(&value))
      store->SetInt(key, *i);
    else
      store->SetString(key, std::get<std::string>(value));
  }
  return store;
}

PlaybackServices::PlaybackServices(const deepfin::Replay& r) : consentAsked_(r.consentAsked) {}

PlaybackServices::~PlaybackServices() {
  std::error_code ec;
  // Empty when no folder was set up; the error_code overload reports a failed removal in ec
  // instead of throwing from a destructor.
  if (!records_.empty()) std::filesystem::remove_all(records_, ec);
}

void PlaybackServices::PlugInto(engine::Platform& platform) {
  // Analytics, the rating prompt and the reminders stay the test doubles Platform::Desktop
  // leaves: they record nothing.
  if (auto* video = dynamic_cast<engine::DesktopRewardedVideo*>(platform.video.get()))
    video->SetQuiet(true);
  if (!consentAsked_) return;
  std::error_code ec;
  // The process id gives playbacks running side by side separate folders.
  records_ =
      std::filesystem::temp_directory_path(ec) / ("deepfin-replay-" + std::to_string(::getpid()));
  std::filesystem::create_directories(records_, ec);
  platform.consent = std::make_shared<engine::DesktopConsent>(records_ / "consent");
}

}  // namespace app
