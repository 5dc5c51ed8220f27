#pragma once
// Whether the device can reach a network at all (not whether a given server answers).

namespace engine {

class NetworkReachability {
 public:
  virtual ~NetworkReachability() = default;
  virtual bool Reachable() const = 0;
};

// Desktop: some interface is up with an address other than loopback. `offline` forces "none".
class DesktopNetworkReachability : public NetworkReachability {
 public:
  bool offline = false;
  bool Reachable() const override;
};

// Set by tests.
class FakeNetworkReachability : public NetworkReachability {
 public:
  bool reachable = false;
  bool Reachable() const override { return reachable; }
};

}  // namespace engine
