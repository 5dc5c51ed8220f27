#pragma once
// Reachability from the browser's online state (navigator.onLine): false only when the browser
// knows it has no network at all.

#include "engine/platform/Network.h"

namespace web {

class BrowserNetworkReachability : public engine::NetworkReachability {
 public:
  bool Reachable() const override;
};

}  // namespace web
