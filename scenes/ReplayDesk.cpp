/*
 * Keeps a desk that sits on the engine's frame tap and is in one of two modes. When recording,
 * MatchStarting snapshots the starting state, Tap appends frames to the tape and the journal, and
 * Finish hands the result to Keep, which writes the file and prunes old ones. When a replay has
 * been given through Play, MatchStarting restores the recorded state instead and Tap overwrites
 * the live frame with the recorded one. The snapshot and its restoration have to cover the same
 * state, or the playback drifts from the match that was recorded.
 */
#include "scenes/ReplayDesk.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>

#include "arena/EnemyGenerator.h"
#include "arena/PlayerStat.h"
#include "arena/Stats.h"
#include "engine/core/Engine.h"
#include "engine/platform/RecordFile.h"
#include "engine/render/RenderWorld.h"
#include "engine/store/ProfileStore.h"
#include "engine/ui/Ui.h"
#include "match/GameManager.h"
#include "menu/MenuManager.h"
#include "scenes/Game.h"
#include "scenes/Scenes.h"
#include "scenes/UiBuilder.h"
#include "services/AdsManager.h"
#include "services/MemoryCheck.h"

namespace deepfin {
namespace {

constexpr const char* kJournal = ".recording";
// A replay is far below this: a long match of a few hours at 60 frames a second.
constexpr std::size_t kReplayLimit = 256u * 1024 * 1024;

// Must stay in step with PutStatics: a static that is read here but not put back there keeps its
// live value during a playback. The mode is missing on purpose, since it travels in the replay's
// own field.
MatchStatics TakeStatics() {
  MatchStatics m;
  m.playerLevel = MenuManager::playerLevel;
  m.gameLevel = MenuManager::gameLevel;
  m.difficulty = static_cast<std::int32_t>(*MenuManager::difficulltyLevel);
  m.matchFromMenu = MenuManager::matchFromMenu ? 1 : 0;
  m.deviceCaliber = static_cast<std::int32_t>(*AdsManager::deviceCaliber);
  m.rewardType = static_cast<std::int32_t>(*AdsManager::rewardType);
  m.rewardCoins = AdsManager::rewardCoins;
  m.column = PlayerStat::currentColumnNum;
  m.availableRam = MemoryCheck::availableRam;
  m.bossSize = EnemyGenerator::bossSize;
  return m;
}

void PutStatics(const MatchStatics& m, Modes mode) {
  MenuManager::modeSelected = mode;
  MenuManager::playerLevel = m.playerLevel;
  MenuManager::gameLevel = m.gameLevel;
  MenuManager::difficulltyLevel = static_cast<DifficulltyLevel>(m.difficulty);
  MenuManager::matchFromMenu = m.matchFromMenu != 0;
  AdsManager::deviceCaliber = static_cast<DeviceCaliber>(m.deviceCaliber);
  AdsManager::rewardType = static_cast<RewardType>(m.rewardType);
  AdsManager::rewardCoins = m.rewardCoins;
  PlayerStat::currentColumnNum = m.column;
  MemoryCheck::availableRam = m.availableRam;
  EnemyGenerator::bossSize = m.bossSize;
}

std::int64_t NowSeconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// The whole of a regular file of at most kReplayLimit bytes.
std::string ReadWhole(const std::filesystem::path& file, std::string& error) {
  std::error_code ec;
  // symlink_status looks at the link itself, so a symbolic link is refused below as not regular
  // instead of being followed.
  const auto status = std::filesystem::symlink_status(file, ec);
  if (ec || !std::filesystem::exists(status)) {
    error = "no such file";
    return {};
  }
  const auto size = std::filesystem::is_regular_file(status) ? std::filesystem::file_size(file, ec)
                                                             : std::uintmax_t{0};
  if (!std::filesystem::is_regular_file(status) || ec || size > kReplayLimit) {
    error = "not a replay file (not a regular file of a replay's size)";
    return {};
  }
  std::ifstream in(file, std::ios::binary);
  std::string bytes(static_cast<std::size_t>(size), '\0');
  // A file that shrank after its size was taken fails here, as read wants the full count. An empty
  // file passes and gives an empty string with no error, so callers test the error and not the
  // bytes.
  if (!in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) {
    error = "cannot read it";
    return {};
  }
  return bytes;
}

}  // namespace

ReplayDesk::ReplayDesk(engine::Engine& e, std::filesystem::path folder)
    : engine_(e), folder_(std::move(folder)) {
  // The engine now holds this desk's address twice, in the slot that For reads and in the tap's
  // lambda; the destructor has to undo both.
  current.Of(e) = this;
  e.SetFrameTap([this](float& seconds) { Tap(seconds); });
  if (!folder_.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    if (ec) spdlog::warn("replays: cannot make {}: {}", folder_.string(), ec.message());
    // Has to run before the first match starts, because MatchStarting opens the same journal name
    // with "wb" and would empty what a crash left.
    RecoverJournal();
  }
}

ReplayDesk::~ReplayDesk() {
  // Goes first because it still reads the match result and the clock from the engine.
  Finish();
  engine_.SetFrameTap(nullptr);
  if (current.Of(engine_) == this) current.Of(engine_) = nullptr;
}

ReplayDesk* ReplayDesk::For(engine::Engine& e) {
  return current.Of(e);
}

// Nothing in the desk empties playback_ again, so after this call it records no more matches. The
// recording in hand is written first.
void ReplayDesk::Play(Replay r) {
  Finish();
  playback_ = std::move(r);
  playbackStarted_ = false;
  played_ = 0;
}

void ReplayDesk::MatchStarting(bool bot, int crowd) {
  if (playing()) {
    // Only the first match scene restores the start; a later one during the same playback leaves
    // the tape running where it is.
    if (!playbackStarted_) StartPlayback();
    return;
  }
  Finish();
  replay_ = Replay{};
  replay_.version = BuildVersion();
  replay_.recordedAt = NowSeconds();
  replay_.scene = engine_.activeSceneName();
  replay_.mode = MenuManager::modeSelected;
  replay_.bot = bot;
  replay_.crowd = crowd;
  // The form is the platform's, above the match and kept across scenes: a playback asks again.
  replay_.consentAsked = engine_.Find("ConsentForm") != nullptr;
  std::ostringstream random;
  // The generator's whole state is saved as text, in the form StartPlayback reads back with >>.
  random << engine_.random().Generator();
  replay_.random = random.str();
  replay_.clock = engine_.clockState();
  replay_.statics = TakeStatics();
  replay_.profile = engine_.store().Entries();
  tape_ = ReplayTape{};
  tape_.Reserve(64 * 1024);
  recording_ = true;
  if (!folder_.empty()) {
    journal_ = std::fopen((folder_ / kJournal).c_str(), "wb");
    if (!journal_) {
      spdlog::warn("replays: cannot write the journal in {}", folder_.string());
    } else {
      // The start is written ahead of the frames, and RecoverJournal decodes in that order.
      // Flushing hands the bytes to the system, so they outlive a crash of the process. Without a
      // journal the recording still goes on in memory.
      const std::string start = EncodeReplayStart(replay_);
      std::fwrite(start.data(), 1, start.size(), journal_);
      std::fflush(journal_);
    }
  }
}

void ReplayDesk::StartPlayback() {
  const Replay& r = *playback_;
  std::istringstream random(r.random);
  random >> engine_.random().Generator();
  engine_.SetClockState(r.clock);
  PutStatics(r.statics, r.mode);
  engine::ProfileStore& store = engine_.store();
  // Cleared first, so that a key the player has now but the recorded profile lacked cannot leak
  // into the playback.
  store.DeleteAll();
  for (const auto& [key, value] : r.profile) {
    if (const auto* i = std::get_if<std::int32_t>(&value))
      store.SetInt(key, *i);
    else
      store.SetString(key, std::get<std::string>(value));
  }
  reader_.emplace(playback_->tape);
  // Set last: until then Tap leaves the live frames alone.
  playbackStarted_ = true;
}

// Playback overwrites `seconds` for the caller, while recording only reads it. With a tape of 3
// frames, played_ goes 0, 1, 2 and those frames are replaced; at 3 the call returns early and live
// time and input pass through again.
void ReplayDesk::Tap(float& seconds) {
  if (playing()) {
    if (!playbackStarted_ || played_ >= playback_->frames) return;
    ReplayFrame f;
    std::string error;
    if (!reader_->Next(f, error)) return;  // checked whole when it was loaded
    if (played_ == 0) SetBanner(bannerText_);
    seconds = f.seconds;
    engine_.SetFocus(f.windowFocus);
    engine_.input().Replace(f.input);
    // The screen's size lays out the interface and the camera's view: the recorded one.
    engine::RenderWorld& screen = engine_.render();
    if (f.input.screenWidth > 0 && f.input.screenHeight > 0 &&
        (screen.width() != f.input.screenWidth || screen.height() != f.input.screenHeight))
      screen.SetSize(f.input.screenWidth, f.input.screenHeight);
    ++played_;
    return;
  }
  if (!recording_) return;
  // The match is over once its results are paid, and gone once its scene is.
  if (!GameManager::instance || MatchOver(engine_)) {
    Finish();
    return;
  }
  // Marks where this frame's bytes will begin, so the journal gets only the new ones: if the tape
  // held 1000 bytes and the frame adds 40, bytes 1000 to 1039 are written.
  const std::size_t before = tape_.bytes().size();
  frame_.seconds = seconds;
  frame_.windowFocus = engine_.windowHasFocus();
  engine_.input().Capture(frame_.input);
  tape_.Append(frame_);
  if (journal_) {
    std::fwrite(tape_.bytes().data() + before, 1, tape_.bytes().size() - before, journal_);
    std::fflush(journal_);
  }
}

void ReplayDesk::SetBanner(const std::string& text) {
  // Tap passes bannerText_ itself as `text`, which makes this a harmless self-assignment. Before
  // the playback starts the wording is only remembered, and the first frame shows it.
  bannerText_ = text;
  if (!playbackStarted_) return;
  if (!banner_) {
    // Over the match's interface and under the scene fade, taking no pointer.
    engine::GameObject* canvas = ui::MakeCanvas(engine_, "ReplayBanner", kSceneFadeOrder - 1);
    banner_ = ui::MakeText(engine_, canvas, "ReplayLabel", ui::kTop, {0, -66}, {260, 22}, text, 16,
                           engine::Color::FromRgba8(255, 220, 120, 255));
  }
  if (banner_->text != text) banner_->text = text;
}

// May be called at any time and repeatedly: the flag drops at once, and a second call returns
// here.
void ReplayDesk::Finish() {
  if (!recording_) return;
  recording_ = false;
  replay_.result = MatchResult(engine_);
  // Game time since the snapshot: a match started at 5.0 and finished at 95.0 gives 90.
  replay_.gameSeconds = engine_.time().time - replay_.clock.time.time;
  replay_.frames = tape_.frames();
  replay_.tape = tape_.bytes();
  tape_ = ReplayTape{};
  // Kept before the journal is removed, so a crash during the write still leaves the journal for
  // the next desk.
  Keep(replay_);
  if (journal_) {
    std::fclose(journal_);
    journal_ = nullptr;
    std::error_code ec;
    std::filesystem::remove(folder_ / kJournal, ec);
  }
}

void ReplayDesk::Keep(const Replay& r) {
  last_ = r;
  if (folder_.empty()) return;
  // Named by the time it was recorded, so names sort as the matches were played; a second
  // match in the same second gets the next free number.
  char stamp[32];
  // Zero padding makes text order match time order: 1700000000 becomes "001700000000", and the
  // first file of that second starts with "001700000000-0-".
  std::snprintf(stamp, sizeof stamp, "%012lld", static_cast<long long>(r.recordedAt));
  std::filesystem::path file;
  for (int n = 0;; ++n) {
    file = folder_ /
           (std::string(stamp) + "-" + std::to_string(n) + "-" + ModeName(r.mode) + kExtension);
    if (!std::filesystem::exists(file)) break;
  }
  std::string error;
  if (!engine::WriteRecordFile(file, EncodeReplay(r), error)) {
    spdlog::warn("replays: cannot write {}: {}", file.string(), error);
    return;
  }
  // Moves on only after a successful write, whereas last_ has already been replaced above.
  lastFile_ = file;
  spdlog::info("replay of the {} match kept in {}", ModeName(r.mode), file.string());
  Prune();
}

void ReplayDesk::Prune() {
  std::vector<std::filesystem::path> files;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder_, ec))
    if (entry.path().extension() == kExtension && entry.path().filename().string()[0] != '.')
      files.push_back(entry.path());
  if (files.size() <= static_cast<std::size_t>(kKept)) return;
  std::sort(files.begin(), files.end());
  // The oldest names sort first, so with 23 files and kKept at 20 indexes 0, 1 and 2 are removed.
  // Adding to i avoids subtracting unsigned sizes.
  for (std::size_t i = 0; i + kKept < files.size(); ++i) std::filesystem::remove(files[i], ec);
}

void ReplayDesk::RecoverJournal() {
  const std::filesystem::path journal = folder_ / kJournal;
  std::error_code ec;
  if (!std::filesystem::exists(journal, ec)) return;
  std::string error;
  const std::string bytes = ReadWhole(journal, error);
  Replay r;
  std::size_t at = 0;
  if (error.empty() && DecodeReplayStart(bytes, at, r, error)) {
    // Every whole frame the run began; a frame cut short by the crash is left out.
    ReplayTape::Reader reader(std::string_view(bytes).substr(at));
    ReplayFrame f;
    std::string frameError;
    std::uint32_t n = 0;
    while (reader.Next(f, frameError)) ++n;
    // reader.at() counts from the first frame, not from the start of the file, so it serves as a
    // length. With a 200-byte start and 120 bytes of whole frames, bytes 200 to 319 are kept.
    r.tape = bytes.substr(at, reader.at());
    r.frames = n;
    r.result = "crashed";
    // The recordedAt decoded from the journal names the file, so the crashed match sorts at its
    // own time and not at the time of recovery.
    Keep(r);
    spdlog::warn(
        "replays: the last run ended without closing its match; kept it to where it "
        "stopped, {} frames",
        n);
  } else {
    spdlog::warn("replays: dropped an unreadable journal ({})", error);
  }
  // Removed in both cases, so an unreadable journal is not tried again at the next launch.
  std::filesystem::remove(journal, ec);
}

std::vector<KeptReplay> ReplayDesk::List(const std::filesystem::path& folder) {
  std::vector<KeptReplay> out;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    if (entry.path().extension() != kExtension || entry.path().filename().string()[0] == '.')
      continue;
    std::string error;
    // Decodes the complete file, tape included, just to fill one row, so the cost grows with the
    // length of the matches.
    std::optional<Replay> r = Load(entry.path(), error);
    if (!r) continue;
    out.push_back({entry.path(), r->recordedAt, r->mode, r->result, r->gameSeconds});
  }
  std::sort(out.begin(), out.end(), [](const KeptReplay& a, const KeptReplay& b) {
    return a.file.filename() > b.file.filename();
  });
  return out;
}

std::optional<Replay> ReplayDesk::Load(const std::filesystem::path& file, std::string& error) {
  // `error` must be empty on entry: ReadWhole sets it only on failure, and leftover text would
  // turn a good file away.
  const std::string bytes = ReadWhole(file, error);
  if (!error.empty()) return std::nullopt;
  return DecodeReplay(bytes, error);
}

}  // namespace deepfin
