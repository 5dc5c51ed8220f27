/*
 * Assembles the set of platform services the engine runs on. The desktop's own implementations are
 * put in first, then each pointer that is still null gets a test double, so after either method no
 * member is null and callers need not check.
 */
#include "engine/platform/Platform.h"

#ifndef __EMSCRIPTEN__
#include "engine/platform/CurlHttpClient.h"
#endif

namespace engine {

void Platform::FillWithFakes() {
  if (!clock) clock = std::make_shared<FakeDeviceClock>();
  if (!network) network = std::make_shared<FakeNetworkReachability>();
  if (!http) http = std::make_shared<FakeHttpClient>();
  if (!urls) urls = std::make_shared<FakeUrlOpener>();
  if (!video) video = std::make_shared<FakeRewardedVideo>();
  if (!memory) memory = std::make_shared<FakeMemoryInfo>();
  if (!analytics) analytics = std::make_shared<FakeAnalytics>();
  if (!consent) consent = std::make_shared<FakeConsent>();
  if (!review) review = std::make_shared<FakeReview>();
  if (!notifications) notifications = std::make_shared<FakeNotifications>();
  if (!audio) audio = std::make_shared<SilentAudio>();
  if (!display) display = std::make_shared<FakeDisplayMode>();
}

// The browser build has no libcurl; its services are plugged in by app/WebMain.cpp.
#ifndef __EMSCRIPTEN__
Platform Platform::Desktop(bool offline, std::optional<std::int64_t> deviceMemoryMb) {
  Platform p;
  p.clock = std::make_shared<SystemDeviceClock>();
  // Held in a local of the concrete type because `offline` is not part of the interface that
  // p.network points to.
  auto network = std::make_shared<DesktopNetworkReachability>();
  network->offline = offline;
  p.network = network;
  p.http = std::make_shared<CurlHttpClient>();
  p.urls = std::make_shared<SdlUrlOpener>();
  p.video = std::make_shared<DesktopRewardedVideo>();
  auto memory = std::make_shared<ProcMemoryInfo>();
  memory->believedTotalMb = deviceMemoryMb;
  p.memory = memory;
  p.display = std::make_shared<DesktopDisplayMode>();
  // Replaces only null members, so the services set above stay; analytics, consent, review,
  // notifications and audio are the ones still unset at this point.
  p.FillWithFakes();
  return p;
}
#endif  // __EMSCRIPTEN__

}  // namespace engine
