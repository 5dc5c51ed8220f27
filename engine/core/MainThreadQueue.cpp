/*
 * Collects actions under a mutex and runs the due ones outside it. RunDue moves them out of items_
 * while locked and calls them unlocked, so an action may post again without deadlock.
 */
#include "engine/core/MainThreadQueue.h"

#include <spdlog/spdlog.h>

#include <exception>

namespace engine {

void MainThreadQueue::Post(std::function<void()> action, std::optional<Lifetime> owner) {
  std::lock_guard lock(mutex_);
  // Due before any real clock value, so the next RunDue takes it.
  items_.push_back({-1e300, std::move(action), std::move(owner)});
}

void MainThreadQueue::PostDelayed(double now, double realSeconds, std::function<void()> action,
                                  std::optional<Lifetime> owner) {
  std::lock_guard lock(mutex_);
  items_.push_back({now + realSeconds, std::move(action), std::move(owner)});
}

void MainThreadQueue::RunDue(double now) {
  std::vector<Item> due;
  {
    std::lock_guard lock(mutex_);
    if (items_.empty()) return;
    due = std::move(running_);
    due.clear();
    std::size_t kept = 0;
    // Frame times are floats; a hair of slack keeps whole-frame delays exact.
    for (std::size_t i = 0; i < items_.size(); ++i) {
      // With now = 2 and due times 1, 5 and 0.5, the first and third are taken, 5 moves to slot 0
      // and kept ends at 1.
      if (items_[i].due <= now + 1e-5)
        due.push_back(std::move(items_[i]));
      else if (kept++ != i)
        items_[kept - 1] = std::move(items_[i]);
    }
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(kept), items_.end());
  }
  for (auto& it : due) {
    if (it.owner && !it.owner->Alive()) continue;
    if (!it.action) continue;
    try {
      it.action();
    } catch (const std::exception& e) {
      spdlog::error("posted action failed: {}", e.what());
    } catch (...) {
      spdlog::error("posted action failed");
    }
  }
  // Cleared before locking: destroying a captured object may itself post, which would deadlock
  // under the mutex.
  due.clear();
  std::lock_guard lock(mutex_);
  running_ = std::move(due);
}

std::size_t MainThreadQueue::Pending() const {
  std::lock_guard lock(mutex_);
  return items_.size();
}

}  // namespace engine
