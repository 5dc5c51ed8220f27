#pragma once
// Records every match an engine plays, or plays one recorded match back in its place.
//
// Recording: when a match scene starts building, the desk takes what the match starts from
// (see Replay), and from the next frame on the frame tap appends each frame's seconds, focus
// and input. The match's replay is written when the match has ended (the frame after its
// results were paid), when its scene is left, or when the desk is closed (the app quits).
// Meanwhile the frames go, frame by frame, to a journal in the folder (".recording"): a run that
// crashes leaves it, and the next desk on that folder keeps it as a replay ended "crashed", to
// the last frame that began. The folder keeps the newest kKept replays.
//
// Playback: the app gives the desk a replay before the game starts; the desk puts back the
// recorded start when the match scene begins building, and from then on each frame runs for
// the recorded seconds with the recorded focus and input (whatever the platform fed), until
// the tape ends.

#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/EngineStatic.h"
#include "engine/core/Ref.h"
#include "scenes/Replay.h"

namespace engine {
class Engine;
class Text;
}  // namespace engine

namespace deepfin {

// One kept replay as a list shows it.
struct KeptReplay {
  std::filesystem::path file;
  std::int64_t recordedAt = 0;  // Unix seconds
  Modes mode = Modes::IO;
  std::string result;
  double gameSeconds = 0;
};

class ReplayDesk {
 public:
  static constexpr int kKept = 20;
  static constexpr const char* kExtension = ".dfr";

  // Records into `folder` (created when missing); an empty path records in memory only.
  ReplayDesk(engine::Engine& e, std::filesystem::path folder);
  // Ends a recording in hand as a quit does.
  ~ReplayDesk();
  ReplayDesk(const ReplayDesk&) = delete;
  ReplayDesk& operator=(const ReplayDesk&) = delete;

  // The desk of `e`, if it has one.
  static ReplayDesk* For(engine::Engine& e);

  // Plays `r` instead of recording.
  void Play(Replay r);
  bool playing() const { return playback_.has_value(); }
  // The match of the replay has begun, and every frame of it has run.
  bool playbackStarted() const { return playbackStarted_; }
  bool playbackDone() const { return playbackStarted_ && played_ >= playback_->frames; }
  std::uint32_t framesPlayed() const { return played_; }
  // The banner over the match that says it is a replay (shown from the playback's first
  // frame); the app words it with the speed or the pause.
  void SetBanner(const std::string& text);

  // Called by the match scene before it builds anything (`bot` and `crowd` as it builds them).
  void MatchStarting(bool bot, int crowd);
  // Writes the recording in hand, if any.
  void Finish();
  bool recording() const { return recording_; }
  // Frames on the tape of the recording in hand.
  std::uint32_t framesRecorded() const { return tape_.frames(); }

  // Opens a kept replay for the player to watch (the app plays it in a window of its own);
  // unset where nothing can show one.
  std::function<void(const std::filesystem::path&)> watch;

  // The replay written last (also kept when there is no folder), and its file.
  const std::optional<Replay>& lastReplay() const { return last_; }
  const std::filesystem::path& lastFile() const { return lastFile_; }
  const std::filesystem::path& folder() const { return folder_; }

  // The replays kept in `folder`, newest first; damaged files are left out.
  static std::vector<KeptReplay> List(const std::filesystem::path& folder);
  // Reads a replay file; nothing, with `error` saying why, when it cannot be played.
  static std::optional<Replay> Load(const std::filesystem::path& file, std::string& error);

 private:
  // The desk of each engine, for the scenes that reach it.
  static inline const engine::EngineStatic<ReplayDesk*> current{nullptr};
  void Tap(float& seconds);
  void StartPlayback();
  void Keep(const Replay& r);
  void RecoverJournal();
  void Prune();

  engine::Engine& engine_;
  std::filesystem::path folder_;
  bool recording_ = false;
  Replay replay_;
  ReplayTape tape_;
  ReplayFrame frame_;  // the frame being recorded; its storage is kept from frame to frame
  std::FILE* journal_ = nullptr;
  std::optional<Replay> last_;
  std::filesystem::path lastFile_;

  std::optional<Replay> playback_;
  std::optional<ReplayTape::Reader> reader_;
  bool playbackStarted_ = false;
  engine::Ref<engine::Text> banner_;
  std::string bannerText_ = "Replay";
  std::uint32_t played_ = 0;
};

}  // namespace deepfin
