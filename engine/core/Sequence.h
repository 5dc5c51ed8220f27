#pragma once
// Timed sequences: C++20 coroutines owned by a behaviour and resumed by the engine after Update.
//
//   engine::Sequence Blink() {
//     co_await engine::WaitSeconds(0.5f);      // game time: stands still at time scale 0
//     co_await engine::WaitRealSeconds(1.0f);  // real time
//     co_await engine::NextFrame();
//     co_await engine::WaitUntil([&] { return ready; });
//     co_await Other();                        // runs a nested sequence to its end
//   }
//   StartSequence(Blink());
//
// A sequence runs at once up to its first wait when it is started; a wait always lasts into a
// later frame. Deactivating the owner's object stops every sequence of its behaviours.
// A sequence follows the clocks of its owner's engine (a nested one, those of the sequence
// awaiting it), so several engines may run side by side.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>
#include "engine/core/Coroutine.h"

namespace engine {

class Engine;

class Sequence {
 public:
  struct Wait {
    enum class Kind { None, Frame, GameTime, RealTime, Condition } kind = Kind::None;
    long afterFrame = 0;  // never resumes in this frame or earlier
    double until = 0;     // clock value for the timed kinds
    std::function<bool()> condition;
  };
  struct promise_type {
    Wait wait;
    std::coroutine_handle<promise_type> child;  // nested sequence being awaited
    // Whose clocks the waits read: set when the sequence is started, passed on to nested ones.
    Engine* engine = nullptr;
    Sequence get_return_object() {
      return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept;
    // Frames come from a pool that keeps freed blocks: starting a sequence allocates nothing
    // once a frame of its size has been freed.
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size) noexcept;
  };
  using Handle = std::coroutine_handle<promise_type>;

  Sequence() = default;
  explicit Sequence(Handle h) : handle_(h) {}
  Sequence(Sequence&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
  Sequence& operator=(Sequence&& o) noexcept {
    if (this != &o) {
      Reset();
      handle_ = o.handle_;
      o.handle_ = {};
    }
    return *this;
  }
  Sequence(const Sequence&) = delete;
  Sequence& operator=(const Sequence&) = delete;
  ~Sequence() { Reset(); }

  bool Valid() const { return static_cast<bool>(handle_); }
  bool Done() const { return !handle_ || handle_.done(); }
  Handle Release() {
    Handle h = handle_;
    handle_ = {};
    return h;
  }

  // Awaiting a sequence runs it at once; the awaiting one resumes when it has finished.
  bool await_ready() const noexcept { return !handle_ || handle_.done(); }
  bool await_suspend(Handle parent);
  void await_resume() const noexcept {}

  // One scheduling step for the engine: resumes the innermost wait if it is over.
  // Returns true when the sequence has finished.
  static bool Tick(Handle h);

 private:
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const;
  void await_resume() const noexcept {}
};
struct WaitSeconds {
  float seconds;
  explicit WaitSeconds(float s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const;
  void await_resume() const noexcept {}
};
struct WaitRealSeconds {
  float seconds;
  explicit WaitRealSeconds(float s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const;
  void await_resume() const noexcept {}
};
// The condition must capture only references, pointers and plain values: GCC 12 destroys the
// lambda's captures twice when the wait ends, so a captured std::shared_ptr or std::string is
// released once too often.
struct WaitUntil {
  std::function<bool()> condition;
  explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const;
  void await_resume() const noexcept {}
};

// Blocks for sequence frames and their slots, by size class, kept for reuse once freed (per
// thread). Blocks too large for a class come from the heap.
void* SequenceBlock(std::size_t size);
void FreeSequenceBlock(void* p, std::size_t size) noexcept;

// An allocator over those blocks, for the shared slots of running sequences.
template <typename T>
struct SequenceAllocator {
  using value_type = T;
  SequenceAllocator() = default;
  template <typename U>
  SequenceAllocator(const SequenceAllocator<U>&) {}  // NOLINT: rebinding
  T* allocate(std::size_t n) { return static_cast<T*>(SequenceBlock(n * sizeof(T))); }
  void deallocate(T* p, std::size_t n) noexcept { FreeSequenceBlock(p, n * sizeof(T)); }
  template <typename U>
  bool operator==(const SequenceAllocator<U>&) const {
    return true;
  }
};

// A running sequence as its owner holds it. Stopping a sequence that is executing right now
// (it stopped itself, or deactivated its own object) takes effect when it next suspends.
struct SequenceSlot {
  std::uint64_t id = 0;
  Sequence::Handle handle;
  bool running = false;
  bool stopped = false;
  SequenceSlot() = default;
  SequenceSlot(const SequenceSlot&) = delete;
  SequenceSlot& operator=(const SequenceSlot&) = delete;
  ~SequenceSlot();
  void Stop();
  bool Finished() const { return stopped || !handle; }
  // Runs one scheduling step; finished sequences free their frame.
  void Tick();
  // Runs the sequence up to its first wait.
  void Begin();
};

// Makes sure at least `n` blocks for frames like the one `make()` returns, and for as many slots
// to run them in, wait freed in this thread's pool: for sequences a busy moment starts by the
// hundred (a crowd's pulls and deaths), made ahead at a quiet one. The frames made here never
// run.
template <typename Make>
void ReserveSequenceFrames(std::size_t n, Make make) {
  std::vector<Sequence> frames;
  std::vector<std::shared_ptr<SequenceSlot>> slots;
  frames.reserve(n);
  slots.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    frames.push_back(make());
    slots.push_back(std::allocate_shared<SequenceSlot>(SequenceAllocator<SequenceSlot>()));
  }
}

}  // namespace engine
