// The browser's main(): the same game as the desktop's window, with the browser's platform
// services, the data folder in IndexedDB, and the loop driven by the page (one frame per
// animation frame). main() only mounts the storage; the game starts once IndexedDB has loaded.
//
// The page's script reads the run report through deepfin_report() (index.html publishes it as
// window.deepfin.report()) and tells the game the page is going away through
// deepfin_page_hidden(), that it covers the game through deepfin_page_covered(), and that a
// finger touched it through deepfin_touch_seen().

#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/FrameMeter.h"
#include "arena/FixedJoystick.h"
#include "arena/PlayerStat.h"
#include "arena/Stats.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/ConsentRecord.h"
#include "engine/platform/DesktopConsent.h"
#include "engine/platform/DesktopReview.h"
#include "engine/platform/MixerAudio.h"
#include "engine/platform/Platform.h"
#include "engine/platform/SqliteAnalytics.h"
#include "engine/platform/Window.h"
#include "engine/render/SdlRenderer.h"
#include "engine/store/ProfileStore.h"
#include "engine/ui/Ui.h"
#include "match/GameManager.h"
#include "presentation/SoundBank.h"
#include "profile/Constants.h"
#include "profile/ServiceSettings.h"
#include "profile/TimeManager.h"
#include "scenes/Game.h"
#include "web/BrowserHttpClient.h"
#include "web/BrowserMemoryInfo.h"
#include "web/BrowserNetworkReachability.h"
#include "web/BrowserNotifications.h"
#include "web/BrowserStorage.h"

// clang-format off
// The page's size in CSS pixels, so the canvas starts filling it (SDL follows its changes).
EM_JS(int, deepfin_viewport_width, (), { return Math.max(1, window.innerWidth | 0); });
EM_JS(int, deepfin_viewport_height, (), { return Math.max(1, window.innerHeight | 0); });
// A touch screen: the phone controls are on from the start.
EM_JS(int, deepfin_touch_device, (), {
  return (navigator.maxTouchPoints > 0 || "ontouchstart" in window) ? 1 : 0;
});
// The phone is held upright: the page covers the game (index.html).
EM_JS(int, deepfin_upright, (), {
  return window.matchMedia("(orientation: portrait) and (pointer: coarse)").matches ? 1 : 0;
});
// The page's ?time-service=, checked there; an empty string without one.
EM_JS(char*, deepfin_time_service, (), {
  const text = Module.deepfinTimeService || "";
  const size = lengthBytesUTF8(text) + 1;
  const out = _malloc(size);
  stringToUTF8(text, out, size);
  return out;
});
EM_JS(void, deepfin_show_stop, (const char* text), {
  if (Module.deepfinStopped) Module.deepfinStopped(UTF8ToString(text));
});
// clang-format on

namespace {

const std::string kDataFolder = "/data";

// The clips, synthesised one per frame after the first (the desktop does them on a thread).
using ClipFn = const engine::Clip& (*)();
constexpr ClipFn kClips[] = {deepfin::SoundBank::Theme,     deepfin::SoundBank::EatEnemy,
                             deepfin::SoundBank::EatEnemy2, deepfin::SoundBank::Transform,
                             deepfin::SoundBank::Boss,      deepfin::SoundBank::BossEat};

struct Run {
  std::unique_ptr<engine::Engine> engine;
  std::unique_ptr<engine::Window> window;
  std::unique_ptr<engine::SdlRenderer> drawer;
  app::FrameMeter meter{true};
  double lastMs = 0;
  double startMs = 0;
  bool audioPrepared = false;
  std::size_t clipsMade = 0;
  bool stopped = false;
  std::string shownScene;
  nlohmann::json firstFrames = nlohmann::json::object();  // scene -> ms since the page opened
};

Run* run = nullptr;

std::filesystem::path ProfilePath() {
  return std::filesystem::path(kDataFolder) / "profile.sqlite";
}
std::filesystem::path ConsentPath() {
  return std::filesystem::path(kDataFolder) / "consent.json";
}

void Stop(const std::string& why) {
  run->stopped = true;
  emscripten_cancel_main_loop();
  run->engine->FlushStore();
  web::BrowserStorage::SyncIfChanged();
  deepfin_show_stop(why.c_str());
}

void Frame() {
  engine::Engine& e = *run->engine;
  run->window->PumpEvents(e);
  const double now = emscripten_get_now();
  const float dt = static_cast<float>((now - run->lastMs) / 1000.0);
  run->lastMs = now;
  run->meter.Measure(e, [&] { e.Step(dt); });
  web::BrowserStorage::SyncIfChanged();
  // As the desktop's window: the device once the first frame shows. The browser holds the
  // sound back until the first touch, click or key (SDL resumes it then, and so does the page).
  if (!run->audioPrepared) {
    e.audio().Prepare();
    run->audioPrepared = true;
  } else if (run->clipsMade < std::size(kClips)) {
    kClips[run->clipsMade++]()->pcm();
  }
  if (e.quitRequested()) Stop("The game has ended. Reload the page to play again.");
}

engine::Platform BrowserPlatform(const engine::ProfileStore* profile) {
  engine::Platform p;
  p.clock = std::make_shared<engine::SystemDeviceClock>();
  p.network = std::make_shared<web::BrowserNetworkReachability>();
  p.http = std::make_shared<web::BrowserHttpClient>();
  p.urls = std::make_shared<engine::SdlUrlOpener>();  // window.open: a new tab
  p.video = std::make_shared<engine::DesktopRewardedVideo>();
  p.memory = std::make_shared<web::BrowserMemoryInfo>();
  p.display = std::make_shared<engine::DesktopDisplayMode>();
  p.analytics = std::make_shared<engine::SqliteAnalytics>(
      ProfilePath(), [profile] { return profile->Saving(); }, false);
  p.consent = std::make_shared<engine::DesktopConsent>(ConsentPath());
  p.review = std::make_shared<engine::DesktopReview>(
      std::filesystem::path(kDataFolder) / "review.json", deepfin::ServiceSettings::rateUsUrl);
  p.notifications = std::make_shared<web::BrowserNotifications>();
  p.audio = std::make_shared<engine::MixerAudio>();
  p.FillWithFakes();
  return p;
}

void Start(int loaded) {
  engine::Log::Init({}, false);
  if (!loaded) spdlog::warn("storage: IndexedDB could not be read; this visit starts afresh");
  std::string error;
  auto store = engine::ProfileStore::OpenForPlay(ProfilePath(), error);
  if (!store) {
    deepfin_show_stop(("Your profile cannot be read (" + error +
                       "). Nothing was changed; reload the page to try again.")
                          .c_str());
    return;
  }
  const engine::ProfileStore* profile = store.get();
  engine::Engine::Options eo;
  eo.seed = static_cast<std::uint64_t>(emscripten_get_now() * 1000.0) ^
            static_cast<std::uint64_t>(emscripten_random() * 4294967296.0);
  eo.store = std::move(store);
  eo.platform = BrowserPlatform(profile);
  eo.headless = false;  // a window and sound, as the desktop's window
  run = new Run;
  run->engine = std::make_unique<engine::Engine>(std::move(eo));
  engine::Engine& e = *run->engine;
  // Every static of the game starts fresh with its engine; the ones the page sets come after.
  e.ResetStatics();
  char* timeService = deepfin_time_service();
  deepfin::TimeManager::serviceBase.Of(e) =
      *timeService ? std::string(timeService) : deepfin::ServiceSettings::worldTimeBase;
  std::free(timeService);
  e.input().SetPhoneControls(deepfin_touch_device() != 0);
  if (deepfin_upright()) e.SetFocus(false);

  engine::WindowOptions wo;
  wo.width = deepfin_viewport_width();
  wo.height = deepfin_viewport_height();
  run->window = engine::Window::Open(wo, error);
  if (!run->window) {
    deepfin_show_stop(("The game cannot draw in this browser: " + error).c_str());
    return;
  }
  if (auto* display = dynamic_cast<engine::DesktopDisplayMode*>(e.platform().display.get()))
    display->Attach(run->window.get());
  run->drawer = std::make_unique<engine::SdlRenderer>(run->window->renderer());
  e.SetFrameRenderer([&e] {
    run->drawer->Draw(e);
    run->window->Present();
    if (e.activeSceneName() != run->shownScene) {
      run->shownScene = e.activeSceneName();
      const double ms = emscripten_get_now();
      if (!run->firstFrames.contains(run->shownScene)) run->firstFrames[run->shownScene] = ms;
      spdlog::info("first frame of scene {} shown {:.0f} ms after the page opened", run->shownScene,
                   ms);
    }
  });

  deepfin::LaunchSettings launch;
  error = deepfin::StartGame(e, launch);
  if (!error.empty()) {
    deepfin_show_stop(error.c_str());
    return;
  }
  run->startMs = run->lastMs = emscripten_get_now();
  emscripten_set_main_loop(Frame, 0, 0);
}

}  // namespace

extern "C" {

// The run report as JSON (as the desktop's --report gives it), with what the page adds: the
// player's position in the world, the coins, the kept consent answer, the phone controls, the
// first frame of each scene (ms since the page opened) and the storage's copies.
EMSCRIPTEN_KEEPALIVE const char* deepfin_report() {
  static std::string text;
  if (!run || !run->engine) return "null";
  engine::Engine& e = *run->engine;
  nlohmann::json j = deepfin::RunReport(e, (emscripten_get_now() - run->startMs) / 1000.0);
  run->meter.AddTo(j);
  if (const deepfin::PlayerStat* p = deepfin::GameManager::playerStats.get()) {
    const engine::Vec3 at = p->transform().position();
    j["player"] = {{"x", at.x}, {"y", at.y}};
  } else {
    j["player"] = nullptr;
  }
  j["coins"] = e.store().GetInt(deepfin::Constants::coinsPref);
  std::string consentError;
  const auto answer = engine::ReadConsentRecord(ConsentPath(), consentError);
  j["consent"] = engine::ConsentAnswerName(answer.value_or(engine::ConsentAnswer::None));
  j["phoneControls"] = e.input().phoneControls();
  j["firstFrameMs"] = run->firstFrames;
  const web::BrowserStorage::Stats s = web::BrowserStorage::stats();
  j["storage"] = {
      {"syncs", s.syncs}, {"failures", s.failures}, {"pending", s.pending}, {"error", s.error}};
  j["stopped"] = run->stopped;
  // The buttons that take a press now (and the sticks, named "stick"), centred and sized in the
  // page's CSS pixels (top left origin), so a page script (the browser test) can touch one by name.
  const double ratio =
      static_cast<double>(run->window->pixelWidth()) / std::max(1, deepfin_viewport_width());
  const int height = e.input().screenHeight();
  nlohmann::json buttons = nlohmann::json::array();
  for (const engine::Button* b : e.FindObjectsOfType<engine::Button>()) {
    const auto* rect = b->gameObject().GetComponent<engine::RectTransform>();
    if (!b->isActiveAndEnabled() || !b->interactable || !rect) continue;
    const engine::Rect r = rect->ScreenRect();
    buttons.push_back({{"name", b->gameObject().name()},
                       {"x", r.center().x / ratio},
                       {"y", (height - r.center().y) / ratio},
                       {"w", r.width / ratio},
                       {"h", r.height / ratio}});
  }
  // The on-screen sticks, by the same measure.
  for (const deepfin::FixedJoystick* stick : e.FindObjectsOfType<deepfin::FixedJoystick>()) {
    const auto* rect = stick->gameObject().GetComponent<engine::RectTransform>();
    if (!stick->isActiveAndEnabled() || !rect) continue;
    const engine::Rect r = rect->ScreenRect();
    buttons.push_back({{"name", "stick"},
                       {"x", r.center().x / ratio},
                       {"y", (height - r.center().y) / ratio},
                       {"w", r.width / ratio},
                       {"h", r.height / ratio}});
  }
  j["buttons"] = buttons;
  j["pixelRatio"] = ratio;
  text = j.dump();
  return text.c_str();
}

// The page is being hidden or closed: what is pending is committed and copied now (the copy
// may not finish if the tab is closing; see the README).
EMSCRIPTEN_KEEPALIVE void deepfin_page_hidden() {
  if (!run || !run->engine) return;
  run->engine->FlushStore();
  web::BrowserStorage::SyncIfChanged();
}

// The page covers the game (it asks for the phone to be turned): the game stands still under
// the cover as it does when the window loses the focus (a match opens its pause panel).
EMSCRIPTEN_KEEPALIVE void deepfin_page_covered(int covered) {
  if (run && run->engine) run->engine->SetFocus(covered == 0);
}

// A finger touched the page: the phone controls are on from then on, also on a device that
// did not say it had a touch screen.
EMSCRIPTEN_KEEPALIVE void deepfin_touch_seen() {
  if (run && run->engine) run->engine->input().SetPhoneControls(true);
}

}  // extern "C"

int main() {
  web::BrowserStorage::Mount(kDataFolder, Start);
  return 0;
}
