#include "engine/core/MainThreadQueue.h"

#include <spdlog/spdlog.h>

#include <exception>

namespace engine {

void MainThreadQueue::Post(std::function<void()> action, std::optional<Lifetime> owner) {
  std::lock_guard lock(mutex_);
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
    std::vector<Item> keep;
    // Frame times are floats; a hair of slack keeps whole-frame delays exact.
    for (auto& it : items_) (it.due <= now + 1e-5 ? due : keep).push_back(std::move(it));
    items_ = std::move(keep);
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
}

std::size_t MainThreadQueue::Pending() const {
  std::lock_guard lock(mutex_);
  return items_.size();
}

}  // namespace engine
