#pragma once
// The platform services the game calls on, each behind an interface of ours: the device
// clock, network reachability, HTTP, opening store pages, rewarded videos, the machine's memory,
// analytics, consent, the rating prompt, local notifications, sound output and the fullscreen
// switch. The desktop build plugs in the real ones; an engine made without them (tests) gets test
// doubles: a fixed clock, no network, HTTP that never answers, a URL opener that only records,
// scripted videos, a phone with little free memory, analytics whose check never ends, consent
// that is not required, a rating prompt that answers at once, notifications that are only
// recorded, silent sound output and a display with no fullscreen switch.

#include <cstdint>
#include <memory>
#include <optional>

#include "engine/audio/Audio.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/Consent.h"
#include "engine/platform/DeviceClock.h"
#include "engine/platform/Display.h"
#include "engine/platform/Http.h"
#include "engine/platform/MemoryInfo.h"
#include "engine/platform/Network.h"
#include "engine/platform/Notifications.h"
#include "engine/platform/Review.h"
#include "engine/platform/RewardedVideo.h"
#include "engine/platform/UrlOpener.h"

namespace engine {

struct Platform {
  std::shared_ptr<DeviceClock> clock;
  std::shared_ptr<NetworkReachability> network;
  std::shared_ptr<HttpClient> http;
  std::shared_ptr<UrlOpener> urls;
  std::shared_ptr<RewardedVideo> video;
  std::shared_ptr<MemoryInfo> memory;
  std::shared_ptr<AnalyticsService> analytics;
  std::shared_ptr<ConsentService> consent;
  std::shared_ptr<ReviewService> review;
  std::shared_ptr<NotificationService> notifications;
  std::shared_ptr<DisplayMode> display;
  // A headless engine always has silent output, whatever is set here.
  std::shared_ptr<Audio> audio;

  // Every unset service becomes its test double.
  void FillWithFakes();
  // The desktop's services; `offline` makes the network report none, and `deviceMemoryMb`
  // makes the machine seem to have that much memory in all. The services that keep records in
  // the data folder (analytics, consent, review, notifications) are test doubles here until the
  // app plugs in its own; so is sound, which the app chooses (MixerAudio for a window).
  static Platform Desktop(bool offline, std::optional<std::int64_t> deviceMemoryMb = std::nullopt);
};

}  // namespace engine
