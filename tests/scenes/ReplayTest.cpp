// Replays: a match recorded live plays back to the same states, frame for frame, in every
// mode, from another seed and a fresh engine; a run that crashed reproduces its crash; the file
// is never read when it is damaged or from another build; the folder keeps the newest.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "arena/PlayerStat.h"
#include "arena/Stats.h"
#include "engine/core/Engine.h"
#include "engine/store/ProfileStore.h"
#include "engine/ui/Ui.h"
#include "match/GameManager.h"
#include "profile/Constants.h"
#include "scenes/Game.h"
#include "scenes/Replay.h"
#include "scenes/ReplayDesk.h"
#include "support/EngineFixture.h"
#include "support/StateDigest.h"
#include "support/TempFolder.h"

namespace deepfin {
namespace {

using testing::Hex;
using testing::StateDigest;

// A fault the match runs into: once the player has eaten `food` pieces, writes the frame and
// the state's digest to `out` and aborts the process.
class CrashAfterFood : public engine::Behaviour {
 public:
  int food = 0;
  std::string out;

 protected:
  void Update() override {
    const PlayerStat* p = GameManager::playerStats.get();
    if (!p || p->foodAteNum < food) return;
    std::ofstream(out) << engine().time().frameCount << " " << Hex(StateDigest(engine())) << "\n";
    std::abort();
  }
};

// The digest after each whole second of a match, and the frame of the tape it was taken at.
struct Checkpoint {
  std::uint32_t frame;
  std::uint64_t digest;
  bool operator==(const Checkpoint&) const = default;
};
void PrintTo(const Checkpoint& c, std::ostream* os) {
  *os << "frame " << c.frame << " " << Hex(c.digest);
}

class ReplayPlayback : public testing::EngineFixture {
 protected:
  // Plays `seconds` of a bot match of `mode` while `desk` records it.
  std::vector<Checkpoint> LiveMatch(ReplayDesk& desk, Modes mode, int seconds) {
    LaunchSettings s;
    s.mode = mode;
    s.bot = true;
    EXPECT_EQ(StartGame(*e, s), "");
    EXPECT_TRUE(FramesUntilScene(SceneOfMode(mode), 200)) << e->activeSceneName();
    std::vector<Checkpoint> out;
    for (int i = 0; i < seconds; ++i) {
      Seconds(1);
      out.push_back({desk.framesRecorded(), StateDigest(*e)});
    }
    return out;
  }

  // A fresh engine of another seed, on a profile holding `r`'s, as the app makes for a playback.
  void FreshEngineFor(const Replay& r) {
    e.reset();
    engine::Engine::Options o;
    o.seed = 999;
    o.store = engine::ProfileStore::InMemory();
    for (const auto& [key, value] : r.profile) {
      if (const auto* i = std::get_if<std::int32_t>(&value))
        o.store->SetInt(key, *i);
      else
        o.store->SetString(key, std::get<std::string>(value));
    }
    e = std::make_unique<engine::Engine>(std::move(o));
  }

  // Starts the game as the app does for a playback of `r`; `startedHook` runs once the match is
  // built, before its first recorded frame.
  void StartPlayback(ReplayDesk& desk, const Replay& r) {
    desk.Play(r);
    LaunchSettings s;
    s.scene = r.scene;
    s.mode = r.mode;
    s.bot = r.bot;
    s.crowd = r.crowd;
    ASSERT_EQ(StartGame(*e, s), "");
    for (int i = 0; i < 300 && !desk.playbackStarted(); ++i) Frames(1);
    ASSERT_TRUE(desk.playbackStarted());
  }

  // Plays the rest of the replay, with the digest at each frame `at` names.
  std::vector<Checkpoint> PlayToEnd(ReplayDesk& desk, const std::vector<Checkpoint>& at) {
    std::vector<Checkpoint> out;
    std::size_t next = 0;
    while (!desk.playbackDone()) {
      Frames(1);
      if (next < at.size() && desk.framesPlayed() == at[next].frame) {
        out.push_back({desk.framesPlayed(), StateDigest(*e)});
        ++next;
      }
    }
    return out;
  }
};

struct ModeCase {
  Modes mode;
  int seconds;
};
void PrintTo(const ModeCase& c, std::ostream* os) {
  *os << ModeName(c.mode);
}

class EveryModeReplay : public ReplayPlayback, public ::testing::WithParamInterface<ModeCase> {};

// The seconds of the seeded digests: the endless arenas run past their first raise of the
// difficulty.
TEST_P(EveryModeReplay, PlaysBackTheSameStatesAndReport) {
  const ModeCase c = GetParam();
  std::vector<Checkpoint> live;
  Replay recorded;
  nlohmann::json liveReport;
  {
    ReplayDesk desk(*e, {});
    live = LiveMatch(desk, c.mode, c.seconds);
    liveReport = RunReport(*e, 0);
    desk.Finish();
    ASSERT_TRUE(desk.lastReplay());
    recorded = *desk.lastReplay();
  }
  EXPECT_EQ(recorded.frames, live.back().frame);
  // Through the file's bytes, as a playback reads it.
  std::string error;
  std::optional<Replay> r = DecodeReplay(EncodeReplay(recorded), error);
  ASSERT_TRUE(r) << error;

  FreshEngineFor(*r);
  ReplayDesk desk(*e, {});
  StartPlayback(desk, *r);
  EXPECT_EQ(PlayToEnd(desk, live), live) << ModeName(c.mode);
  EXPECT_EQ(RunReport(*e, 0), liveReport);
}

INSTANTIATE_TEST_SUITE_P(Modes, EveryModeReplay,
                         ::testing::Values(ModeCase{Modes::Tap, 12}, ModeCase{Modes::IO, 20},
                                           ModeCase{Modes::Sword, 20},
                                           ModeCase{Modes::UnlimitedIO, 60},
                                           ModeCase{Modes::UnlimitedSword, 60}),
                         [](const auto& c) { return std::string(ModeName(c.param.mode)); });

// A run that dies in its match leaves its frames in the journal; the next start keeps them as a
// replay ended "crashed", and playing it dies on the same frame in the same state.
TEST_F(ReplayPlayback, AReplayOfACrashedRunCrashesOnTheSameFrame) {
  testing::TempFolder folder("deepfin-replay-crash");
  const auto replays = folder.path() / "replays";
  const std::string liveCrash = (folder.path() / "live").string();
  const std::string replayCrash = (folder.path() / "replayed").string();
  auto crashAfterFood = [&](const std::string& out) {
    auto* crash = e->CreateObject("Crash")->AddComponent<CrashAfterFood>();
    crash->food = 12;
    crash->out = out;
  };
  EXPECT_DEATH(
      {
        ReplayDesk desk(*e, replays);
        LaunchSettings s;
        s.mode = Modes::IO;
        s.bot = true;
        StartGame(*e, s);
        FramesUntilScene(SceneOfMode(Modes::IO), 200);
        crashAfterFood(liveCrash);
        Frames(20000);
      },
      "");
  const std::string died = testing::ReadBytes(liveCrash);
  ASSERT_FALSE(died.empty()) << "the live run did not reach its fault";

  std::optional<ReplayDesk> recovering(std::in_place, *e, replays);
  recovering.reset();
  const std::vector<KeptReplay> kept = ReplayDesk::List(replays);
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0].result, "crashed");
  std::string error;
  std::optional<Replay> r = ReplayDesk::Load(kept[0].file, error);
  ASSERT_TRUE(r) << error;

  FreshEngineFor(*r);
  EXPECT_DEATH(
      {
        ReplayDesk desk(*e, {});
        StartPlayback(desk, *r);
        crashAfterFood(replayCrash);
        while (!desk.playbackDone()) Frames(1);
      },
      "");
  EXPECT_EQ(testing::ReadBytes(replayCrash), died);
}

// The newest kKept replays stay, whatever else is in the folder.
TEST_F(ReplayPlayback, TheFolderKeepsTheNewestReplays) {
  testing::TempFolder folder("deepfin-replay-keep");
  const auto replays = folder.path() / "replays";
  std::filesystem::create_directories(replays);
  for (int i = 0; i < ReplayDesk::kKept; ++i) {
    char name[48];
    std::snprintf(name, sizeof name, "%012d-0-IO%s", 1000 + i, ReplayDesk::kExtension);
    std::ofstream(replays / name) << "old";
  }
  std::ofstream(replays / "notes.txt") << "not a replay";
  {
    ReplayDesk desk(*e, replays);
    LiveMatch(desk, Modes::IO, 1);
  }
  int replayFiles = 0;
  for (const auto& f : std::filesystem::directory_iterator(replays))
    if (f.path().extension() == ReplayDesk::kExtension) ++replayFiles;
  EXPECT_EQ(replayFiles, ReplayDesk::kKept);
  EXPECT_FALSE(std::filesystem::exists(
      replays / ("000000001000-0-IO" + std::string(ReplayDesk::kExtension))));
  EXPECT_TRUE(std::filesystem::exists(replays /
                                      ("000000001001-0-IO" + std::string(ReplayDesk::kExtension))));
  EXPECT_TRUE(std::filesystem::exists(replays / "notes.txt"));
  // The old files are not replays: the list shows only the match just kept.
  const std::vector<KeptReplay> listed = ReplayDesk::List(replays);
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed[0].mode, Modes::IO);
  EXPECT_EQ(listed[0].result, "running");
}

// The results' Watch replay plays the match just ended; the settings' list shows the kept
// replays, newest first, and a row played opens its file.
TEST_F(ReplayPlayback, TheResultsAndTheSettingsOpenKeptReplays) {
  testing::TempFolder folder("deepfin-replay-menu");
  ReplayDesk desk(*e, folder.path() / "replays");
  std::vector<std::filesystem::path> watched;
  desk.watch = [&](const std::filesystem::path& f) { watched.push_back(f); };
  LaunchSettings s;
  s.mode = Modes::IO;
  ASSERT_EQ(StartGame(*e, s), "");
  ASSERT_TRUE(FramesUntilScene(SceneOfMode(Modes::IO)));
  Seconds(1);
  GameManager::instance->LevelComplete();
  for (int i = 0; i < 100 && !MatchOver(*e); ++i) Frames(1);
  ASSERT_TRUE(MatchOver(*e));
  Seconds(1);  // the results' buttons come in
  ClickOn("WatchReplay");
  ASSERT_EQ(watched.size(), 1u);
  EXPECT_EQ(watched[0], desk.lastFile());
  std::string error;
  std::optional<Replay> r = ReplayDesk::Load(desk.lastFile(), error);
  ASSERT_TRUE(r) << error;
  EXPECT_EQ(r->result, "won");

  ClickOn("Menu");
  ASSERT_TRUE(FramesUntilScene(Constants::menuScene));
  Seconds(1.5f);
  if (engine::GameObject* daily = e->Find("DailyRewardPanel")) daily->SetActive(false);
  ClickOn("SettingsBtn");
  ClickOn("Replays");
  auto* label = e->Find("Replay0")->GetComponentInChildren<engine::Text>();
  ASSERT_NE(label, nullptr);
  EXPECT_NE(label->text.find("IO   won"), std::string::npos) << label->text;
  EXPECT_EQ(e->Find("Replay1"), nullptr) << "one match kept, one row";
  ClickOn("Replay0");
  ASSERT_EQ(watched.size(), 2u);
  EXPECT_EQ(watched[1], desk.lastFile());
}

Replay SmallReplay() {
  Replay r;
  r.version = BuildVersion();
  r.scene = "IOMode";
  r.random = "1 2 3";
  r.profile = {{"playerLevel", 10}, {"name", std::string("Fin")}};
  ReplayTape tape;
  ReplayFrame f;
  f.seconds = 1.0f / 60;
  tape.Append(f);
  f.input.keys = 1u << static_cast<int>(engine::Key::Space);
  f.input.keysDown = f.input.keys;
  f.input.touches = {{3, {10, 20}, engine::Touch::Phase::Began}};
  f.input.typed = "é";
  tape.Append(f);
  f.windowFocus = false;
  f.seconds = 0.25f;
  f.input.keysDown = 0;
  f.input.touches[0].phase = engine::Touch::Phase::Ended;
  tape.Append(f);
  r.tape = tape.bytes();
  r.frames = tape.frames();
  r.result = "won";
  return r;
}

// Each frame reads back as it was recorded, changes and all.
TEST(ReplayFile, FramesReadBackAsRecorded) {
  const Replay r = SmallReplay();
  std::string error;
  std::optional<Replay> back = DecodeReplay(EncodeReplay(r), error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(back->profile, r.profile);
  EXPECT_EQ(back->result, "won");
  ReplayTape::Reader reader(back->tape);
  std::vector<ReplayFrame> frames;
  ReplayFrame f;
  while (reader.Next(f, error)) frames.push_back(f);
  ASSERT_EQ(frames.size(), 3u) << error;
  EXPECT_EQ(frames[0].input.keys, 0u);
  EXPECT_EQ(frames[1].input.keysDown, 1u << static_cast<int>(engine::Key::Space));
  EXPECT_EQ(frames[1].input.typed, "é");
  ASSERT_EQ(frames[2].input.touches.size(), 1u);
  EXPECT_EQ(frames[2].input.touches[0].phase, engine::Touch::Phase::Ended);
  EXPECT_EQ(frames[2].input.touches[0].position.y, 20);
  EXPECT_FALSE(frames[2].windowFocus);
  EXPECT_EQ(frames[2].seconds, 0.25f);
  EXPECT_EQ(frames[2].input.keysDown, 0u);
}

// A file cut anywhere, or with any byte changed, is refused as damaged; one from another
// build or format is refused as such.
TEST(ReplayFile, ADamagedOrForeignFileIsRefused) {
  const std::string bytes = EncodeReplay(SmallReplay());
  std::string error;
  for (std::size_t n = 0; n < bytes.size(); ++n) {
    EXPECT_FALSE(DecodeReplay(std::string_view(bytes).substr(0, n), error)) << n;
    std::string altered = bytes;
    altered[n] = static_cast<char>(altered[n] ^ 0x20);
    EXPECT_FALSE(DecodeReplay(altered, error)) << n;
  }
  Replay other = SmallReplay();
  other.version = "0.0-other";
  EXPECT_FALSE(DecodeReplay(EncodeReplay(other), error));
  EXPECT_NE(error.find("version 0.0-other"), std::string::npos) << error;
  std::string format = bytes;
  format[4] = 9;
  EXPECT_FALSE(DecodeReplay(format, error));
  EXPECT_NE(error.find("format 9"), std::string::npos) << error;
}

}  // namespace
}  // namespace deepfin
