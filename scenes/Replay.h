#pragma once
// A recorded match: everything a playback needs to play it again frame for frame. What the
// match starts from (the random generator's state, the frame clocks, the game's cross-scene
// fields, the whole profile) and, per frame, the real seconds it ran for, whether the window had
// the focus, and the input the frame read.
//
// File format (all numbers little-endian; a string is a u32 length and its bytes):
//   "DFRP", u16 format version (kFormat), string build version,
//   the match: i64 recorded at (Unix seconds), string scene, i32 mode, u8 bot, i32 crowd,
//   u8 consent form on screen, its start: string random state (as the standard library writes the
//   generator), the clocks (f32 deltaTime, unscaledDeltaTime, fixedDeltaTime, timeScale, f64 time,
//   unscaledTime, i64 frameCount, f32 maximumDeltaTime, f64 fixed carry), the cross-scene fields
//   (i32 each: player level, game level, difficulty, match from menu, device caliber, reward type,
//   reward coins, column; i64 available RAM; f32 x3 boss size), u32 profile entries, each a string
//   key, u8 kind (0 int, 1 string) and an i32 or a string, the tape: u32 length and the frames (see
//   ReplayTape), the end: u32 frames, string result, f64 game seconds played, the trailer: "DFRE"
//   and the u64 FNV-1a hash of every byte before it.
// A file without its trailer, or whose hash does not match, is damaged, never half read.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/input/Input.h"
#include "engine/store/ProfileStore.h"
#include "profile/Enums.h"

namespace deepfin {

// The game's fields that outlive a scene and shape the match that starts.
struct MatchStatics {
  std::int32_t playerLevel = 0, gameLevel = 0, difficulty = 0, matchFromMenu = 0;
  std::int32_t deviceCaliber = 0, rewardType = 0, rewardCoins = 0, column = 0;
  std::int64_t availableRam = 0;
  engine::Vec3 bossSize;
};

struct ReplayFrame {
  float seconds = 0;  // real seconds the frame was asked to run
  bool windowFocus = true;
  engine::InputState input;
};

// The frames of a match, each stored as what changed since the one before: a u8 of flags
// (1: new seconds follow as f32, 2: the window's focus, 4: input follows), then with 4 a u16
// of the input's parts that changed and those parts in order (keys, keys down, keys up: u32;
// mouse buttons held, down, up: u8 x3; mouse and stick: f32 x2; touches: u8 count, each
// i32 finger, f32 x2, u8 phase; typed text: string; screen: i32 x2; platform: u8).
class ReplayTape {
 public:
  void Append(const ReplayFrame& f);
  const std::string& bytes() const { return bytes_; }
  std::uint32_t frames() const { return frames_; }
  void Reserve(std::size_t n) { bytes_.reserve(n); }

  // Reads the frames of `bytes` in order.
  class Reader {
   public:
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}
    // The next frame; false at the end or on a malformed frame (then `error` says why).
    bool Next(ReplayFrame& f, std::string& error);
    bool AtEnd() const { return at_ == bytes_.size(); }
    // Bytes read so far: the end of the last whole frame.
    std::size_t at() const { return at_; }

   private:
    std::string_view bytes_;
    std::size_t at_ = 0;
    bool failed_ = false;
    ReplayFrame last_;
  };

 private:
  std::string bytes_;
  std::uint32_t frames_ = 0;
  ReplayFrame last_;
};

struct Replay {
  static constexpr std::uint16_t kFormat = 1;

  std::string version;
  std::int64_t recordedAt = 0;
  std::string scene;
  Modes mode = Modes::IO;
  bool bot = false;
  std::int32_t crowd = 0;
  bool consentAsked = false;  // the platform's consent form was on screen as the match began
  std::string result;         // "won", "lost", or "running" for a match left before its end
  double gameSeconds = 0;     // of the match
  std::uint32_t frames = 0;   // on the tape
  std::string random;
  engine::Engine::ClockState clock;
  MatchStatics statics;
  std::vector<std::pair<std::string, engine::ProfileStore::Value>> profile;
  std::string tape;
};

// The version of this build, which a replay must come from to be played.
const char* BuildVersion();

std::string EncodeReplay(const Replay& r);
// The part of the file before the tape: what a match being recorded writes first, its frames
// then following as the tape's bytes.
std::string EncodeReplayStart(const Replay& r);
// Reads that part into `r` from the file's start; `at` ends where the tape begins.
bool DecodeReplayStart(std::string_view bytes, std::size_t& at, Replay& r, std::string& error);
// Reads a whole replay; on failure, nothing and `error` says what is wrong (damaged, or of
// another format or build).
std::optional<Replay> DecodeReplay(std::string_view bytes, std::string& error);

}  // namespace deepfin
