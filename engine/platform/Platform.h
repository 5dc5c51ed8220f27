#pragma once
// The platform services the game calls on, each behind an interface of ours: the device
// clock, network reachability, HTTP and opening store pages. The desktop build plugs in the
// real ones; an engine made without them (tests) gets test doubles: a fixed clock, no network,
// HTTP that never answers and a URL opener that only records.

#include <memory>

#include "engine/platform/DeviceClock.h"
#include "engine/platform/Http.h"
#include "engine/platform/Network.h"
#include "engine/platform/UrlOpener.h"

namespace engine {

struct Platform {
  std::shared_ptr<DeviceClock> clock;
  std::shared_ptr<NetworkReachability> network;
  std::shared_ptr<HttpClient> http;
  std::shared_ptr<UrlOpener> urls;

  // Every unset service becomes its test double.
  void FillWithFakes();
  // The desktop's services; `offline` makes the network report none.
  static Platform Desktop(bool offline);
};

}  // namespace engine
