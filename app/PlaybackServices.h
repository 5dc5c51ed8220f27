#pragma once
// What a playback runs on instead of the player's: a profile in memory made from the one the
// match started with, and platform services that keep no record of the player's (the consent
// form, when it was up as the match began, asks into a folder of the playback's own, removed
// with this object). Its videos play quietly.

#include <filesystem>
#include <memory>

namespace engine {
class ProfileStore;
struct Platform;
}  // namespace engine

namespace deepfin {
struct Replay;
}

namespace app {

std::unique_ptr<engine::ProfileStore> PlaybackProfile(const deepfin::Replay& r);

class PlaybackServices {
 public:
  explicit PlaybackServices(const deepfin::Replay& r);
  ~PlaybackServices();
  PlaybackServices(const PlaybackServices&) = delete;
  PlaybackServices& operator=(const PlaybackServices&) = delete;

  // Replaces the desktop services that keep records in the data folder.
  void PlugInto(engine::Platform& platform);

 private:
  bool consentAsked_ = false;
  std::filesystem::path records_;  // the playback's own folder; empty until made
};

}  // namespace app
