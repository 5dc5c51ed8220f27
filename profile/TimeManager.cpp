/*
 * Keeps a running UTC time that getTime sets and Update carries forward frame by frame. Awake and
 * each gain of focus start getTime, which asks the service or falls back to the device clock. A
 * fetch that runs to its end sets dateReceived and raises OnDateReceived; losing focus or being
 * disabled clears the flag. AbortGuard runs beside the request to bound the wait.
 */
#include "profile/TimeManager.h"

#include <spdlog/spdlog.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Http.h"
#include "engine/store/ProfileStore.h"
#include "profile/Constants.h"
#include "profile/DateText.h"
#include "profile/ServiceSettings.h"
#include "profile/TimeResponse.h"

namespace deepfin {
namespace {

// Server texts go into the log cut to a readable length.
std::string Excerpt(const std::string& text) {
  constexpr std::size_t kMax = 80;
  return text.size() <= kMax ? text : text.substr(0, kMax) + "...";
}

}  // namespace

void RegisterTimeTemplate(engine::Engine& e) {
  e.resources().Register(engine::MakeTemplate(
      TimeManager::kTemplateName, [](engine::GameObject& o) { o.AddComponent<TimeManager>(); }));
}

TimeManager::TimeManager() : serverTime(DateText::MinDate()) {}

TimeManager* TimeManager::Instance() {
  engine::Engine* e = engine::Engine::Current();
  return e ? Instance(*e) : nullptr;
}

TimeManager* TimeManager::Instance(engine::Engine& e) {
  engine::Ref<TimeManager>& published = instance.Of(e);
  if (published) return published.get();
  if (!e.FindObjectOfType<TimeManager>()) {
    engine::Template t = e.resources().Find(kTemplateName);
    if (!t) {
      spdlog::warn("server clock: template '{}' was not registered; registering it now",
                   kTemplateName);
      RegisterTimeTemplate(e);
      t = e.resources().Find(kTemplateName);
    }
    e.Instantiate(t);
  }
  published = e.FindObjectOfType<TimeManager>();
  return published.get();
}

std::string TimeManager::ServiceUrl() {
  std::string base = serviceBase->empty() ? ServiceSettings::worldTimeBase : *serviceBase;
  while (!base.empty() && base.back() == '/') base.pop_back();
  // kPath brings its own leading slash, so a base ending in one or more slashes still gives a
  // single one at the join.
  return base + kPath;
}

void TimeManager::Awake() {
  engine().DontDestroyOnLoad(&gameObject());
  StartSequence(getTime());
}

void TimeManager::Update() {
  const std::chrono::duration<double> frame{engine().time().deltaTime};
  // Rounding turns the fractional seconds into whole microseconds: a frame of 0.0166667 s adds
  // 16667.
  serverTime += std::chrono::round<std::chrono::microseconds>(frame);
}

void TimeManager::OnApplicationFocus(bool hasFocus) {
  if (hasFocus)
    StartSequence(getTime());
  else
    dateReceived = false;
}

void TimeManager::OnDisable() {
  dateReceived = false;
  const engine::DeviceClock& clock = *engine().platform().clock;
  // The stored moment is the device's local time with its UTC offset, not serverTime.
  engine().store().SetString(Constants::lastDisabledTimePref,
                             DateText::FormatIso(clock.LocalNow(), clock.UtcOffset()));
}

engine::Sequence TimeManager::getTime() {
  const engine::Platform& platform = engine().platform();
  if (!platform.network->Reachable()) {
    spdlog::info("server clock: no network, using the device clock");
    serverTime = platform.clock->UtcNow();
    // Ending here leaves dateReceived as it was and raises no event, and TestDate is not applied.
    co_return;
  }

  const std::string url = ServiceUrl();
  std::shared_ptr<engine::HttpClient> http = platform.http;
  std::shared_ptr<engine::HttpRequest> request = http->Get(url);
  // The guard receives a weak pointer, so its timer does not keep the request alive.
  const std::uint64_t guard = StartSequence(AbortGuard(request));
  // Captures by reference only (see WaitUntil).
  co_await engine::WaitUntil([&] {
    if (!request->finished()) http->Poll();
    return request->finished();
  });
  StopSequence(guard);

  using Result = engine::HttpRequest::Result;
  if (request->result() == Result::Success && !request->body().empty()) {
    const auto reply = TimeResponse::Read(request->body());
    if (!reply) {
      spdlog::error("server clock: the reply from {} is not a time reply: {}", url,
                    Excerpt(request->body()));
      // A reply that cannot be read ends the fetch with serverTime untouched and no event, while
      // an empty or failed one goes on with the device clock.
      co_return;
    }
    const auto time = DateText::ParseServer(reply->datetime);
    if (!time) {
      spdlog::error("server clock: unreadable datetime '{}'", Excerpt(reply->datetime));
      co_return;
    }
    serverTime = *time;
    spdlog::info("server clock: {} UTC", DateText::Format(serverTime));
  } else {
    if (request->result() == Result::Success)
      spdlog::warn("server clock: empty reply, using the device clock");
    else
      spdlog::warn("server clock: {} failed ({}), using the device clock", url, request->error());
    serverTime = platform.clock->UtcNow();
  }

  // Placed after both branches, a valid TestDate overrides the server's answer and the device
  // clock alike; Update then counts on from it.
  if (!TestDate.empty()) {
    if (const auto fixed = DateText::Parse(TestDate))
      serverTime = *fixed;
    else
      spdlog::warn("server clock: TestDate '{}' is not a date, ignored", TestDate);
  }

  co_await engine::NextFrame();
  // Set before the event, so a listener that checks the flag finds it true.
  dateReceived = true;
  OnDateReceived->Invoke();
}

engine::Sequence TimeManager::AbortGuard(std::weak_ptr<engine::HttpRequest> request) {
  co_await engine::WaitSeconds(kRequestTimeout);
  const auto running = request.lock();
  // The request may be gone or done by the time the wait ends.
  if (!running || running->finished()) co_return;
  spdlog::warn("server clock: no reply within {} s, aborting", kRequestTimeout);
  running->Abort();
}

}  // namespace deepfin
