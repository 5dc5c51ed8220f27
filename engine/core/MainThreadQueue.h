#pragma once
// Actions posted to the main thread: results of background work and real-time delayed
// actions. They run at a fixed point of the frame. An action posted with an owner does not
// run once its owner is gone. Post may be called from any thread.

#include <functional>
#include <mutex>
#include <optional>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {

class MainThreadQueue {
 public:
  // Runs `action` at the next posted-actions point of a frame.
  void Post(std::function<void()> action, std::optional<Lifetime> owner = std::nullopt);
  // Runs `action` once `realSeconds` of real time have passed from `now` (time scale ignored).
  void PostDelayed(double now, double realSeconds, std::function<void()> action,
                   std::optional<Lifetime> owner = std::nullopt);
  // Runs every action due at real time `now`, in the order they were posted. An action that
  // throws is logged and the rest still run. Actions posted while running wait for the next call.
  void RunDue(double now);
  std::size_t Pending() const;

 private:
  struct Item {
    double due;
    std::function<void()> action;
    std::optional<Lifetime> owner;
  };
  mutable std::mutex mutex_;
  std::vector<Item> items_;
  std::vector<Item> running_;  // kept between calls, so a frame's call allocates nothing
};

}  // namespace engine
