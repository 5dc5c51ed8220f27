#include "app/GameApp.h"

#include <SDL.h>
#include <spdlog/spdlog.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <fstream>
#include <iostream>
#include <thread>

#include "app/DataFolder.h"
#include "app/DesktopServices.h"
#include "app/FrameMeter.h"
#include "app/PlaybackServices.h"
#include "app/ReplayControls.h"
#include "app/ReplayWindow.h"
#include "arena/EnemyGenerator.h"
#include "arena/EnemyStat.h"
#include "engine/core/AllocationCount.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/MixerAudio.h"
#include "engine/platform/Window.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Screenshot.h"
#include "engine/render/SdlRenderer.h"
#include "engine/store/ProfileStore.h"
#include "menu/MenuManager.h"
#include "presentation/SoundBank.h"
#include "profile/ServiceSettings.h"
#include "profile/TimeManager.h"
#include "profile/Version.h"
#include "scenes/Game.h"
#include "scenes/ReplayDesk.h"

namespace app {
namespace {

// Set by SIGINT, SIGTERM and SIGHUP: the run ends after the frame in hand, saving as a quit does.
// Lock-free, so the handler may store it.
std::atomic<bool> interrupted{false};
static_assert(std::atomic<bool>::is_always_lock_free);
void OnSignal(int) {
  interrupted = true;
}

constexpr float kHeadlessFrame = 1.0f / 60.0f;  // seconds per headless frame

// What a stress arena holds at the end: active enemies, field items and the arena's size.
nlohmann::json CrowdReport(engine::Engine& e) {
  nlohmann::json j;
  j["enemies"] = e.FindObjectsOfType<deepfin::EnemyStat>().size();
  const deepfin::EnemyGenerator* g = deepfin::EnemyGenerator::instance.get();
  j["items"] = g ? g->gameObject().children().size() : 0;
  j["arenaWidth"] = g ? g->xCoords.y - g->xCoords.x : 0;
  j["arenaHeight"] = g ? g->yCoords.y - g->yCoords.x : 0;
  return j;
}

bool WriteReport(engine::Engine& e, const std::string& where, double wallSeconds,
                 const FrameMeter& meter, bool crowd, std::ostream& err) {
  nlohmann::json report = deepfin::RunReport(e, wallSeconds);
  meter.AddTo(report);
  if (crowd) report["crowd"] = CrowdReport(e);
  std::string text = report.dump(2) + "\n";
  if (where == "-") {
    std::cout << text;
    return true;
  }
  std::ofstream f(where);
  if (!(f << text)) {
    err << "deepfin: cannot write report " << where << "\n";
    return false;
  }
  return true;
}

// The window loop: events, one frame per vsync at the real time that passed, drawing. The
// first frame of each scene is logged with the seconds since `started`; the sound device is
// opened once the first frame shows, while the splash waits.
template <typename Done>
int RunWindow(engine::Engine& e, Done done, FrameMeter& meter,
              std::chrono::steady_clock::time_point started, deepfin::ReplayDesk& replays,
              std::ostream& err) {
  std::string error;
  engine::WindowOptions options;
  options.title = std::string("deepfin ") + deepfin::kVersion;
  auto window = engine::Window::Open(options, error);
  if (!window) {
    err << "deepfin: " << error << " (try --headless)\n";
    return 1;
  }
  // The settings' fullscreen switch works the window while it is open.
  auto* display = dynamic_cast<engine::DesktopDisplayMode*>(e.platform().display.get());
  if (display) display->Attach(window.get());
  {
    engine::SdlRenderer drawer(window->renderer());
    std::string shownScene;
    bool audioPrepared = false;
    bool drawFrame = true;  // a playback run faster draws only the last frame of each tick
    e.SetFrameRenderer([&] {
      if (!drawFrame) return;
      drawer.Draw(e);
      window->Present();
      if (e.activeSceneName() != shownScene) {
        shownScene = e.activeSceneName();
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        spdlog::info("first frame of scene {} shown {:.3f} s after start", shownScene, seconds);
      }
    });
    ReplayControls controls;
    std::uint64_t last = SDL_GetPerformanceCounter();
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    while (!done()) {
      if (replays.playing()) controls.Read();
      window->PumpEvents(e);
      std::uint64_t now = SDL_GetPerformanceCounter();
      float dt = static_cast<float>((now - last) / freq);
      last = now;
      const int frames = controls.Frames(e, replays);
      if (frames == 0) {
        // Paused or at the end: the last frame stays on screen.
        drawer.Draw(e);
        window->Present();
        SDL_Delay(10);
      }
      for (int i = 0; i < frames && !(replays.playing() && replays.playbackDone()); ++i) {
        drawFrame = i == frames - 1;
        meter.Measure(e, [&] { e.Step(dt); });
      }
      drawFrame = true;
      controls.Pin(*window, e, replays);
      if (!audioPrepared) {
        e.audio().Prepare();
        audioPrepared = true;
      }
      if (!e.hasFocus()) SDL_Delay(30);  // idle politely while in the background
    }
    e.SetFrameRenderer(nullptr);
  }
  if (display) display->Attach(nullptr);
  return 0;
}

}  // namespace

int RunGame(const Options& options, std::ostream& err) {
  const auto started = std::chrono::steady_clock::now();
  // Before anything is written: a stop asked for at any moment from here ends the run as a quit
  // does, with the profile saved.
  interrupted = false;
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  std::signal(SIGHUP, OnSignal);
  std::filesystem::path dataDir = options.dataDir ? *options.dataDir : DefaultDataFolder();
  if (dataDir.empty()) {
    err << "deepfin: no data folder: set --data-dir, XDG_DATA_HOME or HOME\n";
    return 1;
  }
  std::string error;
  // A folder the game cannot write is played in unsaved, so only its making is checked here.
  if (!MakeDataFolder(dataDir, error)) {
    err << "deepfin: " << error << "\n";
    return 1;
  }
  engine::Log::Init(dataDir, options.headless);

  // A playback plays the recorded match's scene and mode, on a profile of its own.
  std::optional<deepfin::Replay> replay;
  if (!options.replay.empty()) {
    std::string why;
    replay = deepfin::ReplayDesk::Load(options.replay, why);
    if (!replay) {
      err << "deepfin: cannot play the replay " << options.replay << ": " << why << "\n";
      return 2;
    }
  }

  deepfin::LaunchSettings launch;
  launch.scene = replay ? replay->scene : options.scene;
  launch.bot = replay ? replay->bot : options.bot;
  launch.crowd = replay ? replay->crowd : options.crowd.value_or(0);
  if (replay) launch.mode = replay->mode;
  // Without a scene, the bot comes in through the menu like a player.
  launch.throughMenu = !replay && options.bot && options.scene.empty();
  if (!replay && !options.mode.empty()) {
    launch.mode = deepfin::ParseMode(options.mode);
    if (!launch.mode) {
      err << "deepfin: unknown mode '" << options.mode
          << "' (Tap, IO, Sword, UnlimitedIO or UnlimitedSword)\n";
      return 2;
    }
  }
  // A match scene plays only its own modes.
  if (launch.mode && !options.scene.empty() &&
      deepfin::SceneOfMode(*launch.mode) != options.scene &&
      (options.scene == deepfin::SceneOfMode(deepfin::Modes::Tap) ||
       options.scene == deepfin::SceneOfMode(deepfin::Modes::IO) ||
       options.scene == deepfin::SceneOfMode(deepfin::Modes::Sword))) {
    err << "deepfin: mode '" << options.mode << "' is not played in scene '" << options.scene
        << "' (it is played in " << deepfin::SceneOfMode(*launch.mode) << ")\n";
    return 2;
  }

  // A crowd fills an arena; Tap's level grid has no arena to fill.
  if (options.crowd && ((launch.mode && *launch.mode == deepfin::Modes::Tap) ||
                        options.scene == deepfin::SceneOfMode(deepfin::Modes::Tap))) {
    err << "deepfin: option '--crowd' fills an arena mode (IO, Sword, UnlimitedIO or "
           "UnlimitedSword), not Tap\n";
    return 2;
  }

  std::string lockError;
  // A playback never touches the profile, so it runs beside the game.
  auto folderLock = replay ? nullptr : DataFolderLock::Acquire(dataDir, lockError);
  if (!folderLock && !replay) {
    err << "deepfin: " << lockError << "\n";
    return 1;
  }
  std::string storeError;
  auto store = replay ? PlaybackProfile(*replay)
                      : engine::ProfileStore::OpenForPlay(ProfileFile(dataDir), storeError);
  if (!store) {
    // No blank profile stands in for the player's: the run stops, the file as it was.
    const std::string why = "cannot read your profile " + ProfileFile(dataDir).string() + " (" +
                            storeError +
                            "). Nothing was started and nothing was changed: your progress is "
                            "kept as it is. Start the game again once that is put right.";
    err << "deepfin: " << why << "\n";
    if (!options.headless)
      SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "deepfin", why.c_str(), nullptr);
    return 1;
  }
  if (!replay && !store->Writable()) {
    err << "deepfin: cannot open the profile " << ProfileFile(dataDir).string() << " for writing ("
        << store->saveProblem()
        << "); playing on without saving (the saved progress is untouched, and is saved as soon "
           "as it can be)\n";
  }
  const engine::ProfileStore* profile = store.get();
  std::optional<PlaybackServices> playbackServices;
  if (replay) playbackServices.emplace(*replay);
  engine::Engine::Options eo;
  eo.seed = options.seed ? *options.seed : static_cast<std::uint64_t>(std::random_device{}());
  eo.store = std::move(store);
  eo.headless = options.headless;
  // Only the frames a window draws do the presentation; a screenshot catches it up.
  eo.presentEveryFrame = false;
  eo.platform = engine::Platform::Desktop(options.offline, options.deviceMemoryMb);
  if (playbackServices)
    playbackServices->PlugInto(eo.platform);
  else
    UseDesktopServices(eo.platform, dataDir, [profile] { return profile->Saving(); });
  // Sound only with a window; a headless run never touches a sound device.
  if (!options.headless) eo.platform.audio = std::make_shared<engine::MixerAudio>();
  engine::Engine e(std::move(eo));
  // A game starts with every static of the game fresh, also where the platform starts the app
  // again in the same process; the statics it starts with are set after that.
  e.ResetStatics();
  e.input().SetPhoneControls(options.touchControls);
  // Every match is recorded into the data folder; a playback records nothing.
  deepfin::ReplayDesk replays(e, replay ? std::filesystem::path() : dataDir / "replays");
  if (replay) replays.Play(std::move(*replay));
  if (!options.headless)
    replays.watch = [dataDir](const std::filesystem::path& file) {
      OpenReplayWindow(file, dataDir);
    };

  deepfin::TimeManager::serviceBase =
      options.timeService.empty() ? deepfin::ServiceSettings::worldTimeBase : options.timeService;
  error = deepfin::StartGame(e, launch);
  if (!error.empty()) {
    err << "deepfin: " << error << "\n";
    return 1;
  }
  if (!launch.scene.empty() && e.SceneIndex(launch.scene) < 0) {
    err << "deepfin: unknown scene '" << launch.scene << "'\n";
    return 2;
  }

  const double limit = options.seconds ? *options.seconds : -1;
  const auto wallStart = std::chrono::steady_clock::now();
  auto done = [&] {
    if (interrupted || e.quitRequested()) return true;
    if (replays.playing()) {
      // The start-up path opens the match within seconds; a playback waits no longer.
      if (!replays.playbackStarted()) return e.time().unscaledTime > 60;
      return options.headless && replays.playbackDone();
    }
    if (limit > 0 && e.time().unscaledTime >= limit) return true;
    if (!options.headless) return false;
    // Headless, the bot's tour ends back on the menu; any other run at the end of its match.
    return launch.throughMenu ? deepfin::BotTourFinished() : deepfin::MatchOver(e);
  };

  FrameMeter meter(!options.report.empty());
  int code = 0;
  if (options.headless) {
    // As fast as frames go, except while a request is on the network: then at the pace of real
    // time, so that a reply has the time it takes (the request's guard counts game time).
    auto last = std::chrono::steady_clock::now();
    const auto frame = std::chrono::duration<double>(kHeadlessFrame);
    while (!done()) {
      if (e.platform().http->Busy()) std::this_thread::sleep_until(last + frame);
      last = std::chrono::steady_clock::now();
      meter.Measure(e, [&] { e.Step(kHeadlessFrame); });
    }
  } else {
    // The sounds are synthesised off the start-up path, while the splash shows; a clip the game
    // plays before that waits for its own synthesis only.
    std::thread synthesis([] { deepfin::SoundBank::SynthesiseAll(); });
    code = RunWindow(e, done, meter, started, replays, err);
    synthesis.join();
  }
  if (!options.screenshot.empty()) {
    std::string shotError = engine::Screenshot::Save(e, options.screenshot);
    if (!shotError.empty()) {
      err << "deepfin: " << shotError << "\n";
      code = code ? code : 1;
    }
  }
  // A match left by quitting is kept as it stood.
  replays.Finish();
  if (replays.playing() && !replays.playbackStarted())
    err << "deepfin: the replay's match did not start\n";
  e.FlushStore();
  if (e.store().Dirty()) {
    err << "deepfin: the last changes could not be saved (" << e.store().saveProblem() << ")\n";
    code = code ? code : 1;
  }
  const double wall =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  if (!options.report.empty() &&
      !WriteReport(e, options.report, wall, meter, options.crowd.has_value(), err))
    code = code ? code : 1;
  return code;
}

}  // namespace app
