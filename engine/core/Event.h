#pragma once
// A small multicast event. Handlers run in the order they were added; a handler may add or
// remove handlers (itself included) while the event is being raised.

#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

template <typename... Args>
class Event {
 public:
  using Handle = std::uint64_t;
  using Handler = std::function<void(Args...)>;

  // Room for `n` handlers, so adding them later allocates no list: for events whose handlers
  // come when a panel is first shown.
  void Reserve(std::size_t n) { entries_.reserve(n); }
  Handle Add(Handler handler) {
    Handle h = ++lastHandle_;
    entries_.push_back({h, std::move(handler)});
    return h;
  }
  // Removing an unknown or already removed handle does nothing.
  void Remove(Handle handle) {
    for (auto& e : entries_) {
      if (e.handle == handle) e.handle = 0;
    }
    if (raising_ == 0) Compact();
  }
  void Invoke(Args... args) {
    ++raising_;
    // Handlers added during this call are not run by it.
    const std::size_t n = entries_.size();
    for (std::size_t i = 0; i < n; ++i) {
      if (entries_[i].handle == 0) continue;
      Handler h = entries_[i].handler;  // copy: the list may grow while it runs
      h(args...);
    }
    if (--raising_ == 0) Compact();
  }
  std::size_t Count() const {
    std::size_t n = 0;
    for (auto& e : entries_) n += e.handle != 0;
    return n;
  }
  void Clear() {
    for (auto& e : entries_) e.handle = 0;
    if (raising_ == 0) Compact();
  }

 private:
  struct Entry {
    Handle handle;
    Handler handler;
  };
  void Compact() {
    std::erase_if(entries_, [](const Entry& e) { return e.handle == 0; });
  }
  std::vector<Entry> entries_;
  Handle lastHandle_ = 0;
  int raising_ = 0;
};

}  // namespace engine
