/*
 * Runs coroutine sequences step by step and recycles the memory of their frames. Awaiting a wait
 * type stores a Wait in the promise; later ticks test it against the engine's clock and resume the
 * coroutine once it is over. An awaited sequence is linked as its parent's child, and ticks go
 * down to the innermost one. SequenceSlot owns the outermost frame and puts off destroying it
 * while it executes. The promise needs its engine before the first wait is reached.
 */
#include "engine/core/Sequence.h"

#include <spdlog/spdlog.h>

#include <array>
#include <cassert>
#include <exception>
#include <new>

#include "engine/core/Engine.h"

namespace engine {
namespace {
Time& ClockOf(Sequence::Handle h) {
  Engine* e = h.promise().engine;
  assert(e && "a sequence runs only once started on a behaviour");
  return e->time();
}
// Frame times are floats: 25 frames of 0.02 s add up to a hair under 0.5 s.
constexpr double kClockSlack = 1e-5;

// Size classes of sequence blocks: multiples of 64 bytes up to 2 KB.
constexpr std::size_t kBlockStep = 64;
constexpr std::size_t kBlockClasses = 32;

// Freed blocks of each class, linked through their first bytes; handed back to the heap when
// the thread ends.
struct FreeBlocks {
  struct Node {
    Node* next;
  };
  std::array<Node*, kBlockClasses> heads{};
  ~FreeBlocks() {
    for (Node*& head : heads) {
      while (head) {
        // Read before the delete, because the link lives inside the block being freed.
        Node* next = head->next;
        ::operator delete(head);
        head = next;
      }
    }
  }
};
thread_local FreeBlocks freeSequenceBlocks;

// Sizes 1 to 64 give class 0 and 65 gives class 1; 2048 is the last pooled size, as 2049 gives
// class 32.
std::size_t SequenceBlockClass(std::size_t size) {
  return size == 0 ? 0 : (size - 1) / kBlockStep;
}
}  // namespace

void* SequenceBlock(std::size_t size) {
  const std::size_t c = SequenceBlockClass(size);
  if (c >= kBlockClasses) return ::operator new(size);
  FreeBlocks::Node*& head = freeSequenceBlocks.heads[c];
  if (FreeBlocks::Node* n = head) {
    head = n->next;
    return n;
  }
  // Allocates the full class size, not the requested one, so that the block can later serve any
  // request of its class.
  return ::operator new((c + 1) * kBlockStep);
}

// The size must fall in the same class as the one the block was requested with, or a later request
// could get a block too small for it. The block joins the pool of the calling thread.
void FreeSequenceBlock(void* p, std::size_t size) noexcept {
  if (!p) return;
  const std::size_t c = SequenceBlockClass(size);
  if (c >= kBlockClasses) {
    ::operator delete(p);
    return;
  }
  auto* n = static_cast<FreeBlocks::Node*>(p);
  n->next = freeSequenceBlocks.heads[c];
  freeSequenceBlocks.heads[c] = n;
}

void* Sequence::promise_type::operator new(std::size_t size) {
  return SequenceBlock(size);
}

void Sequence::promise_type::operator delete(void* p, std::size_t size) noexcept {
  FreeSequenceBlock(p, size);
}

void Sequence::promise_type::unhandled_exception() noexcept {
  try {
    // Rethrown only to get at the message. The coroutine then counts as done, so a parent awaiting
    // it carries on.
    throw;
  } catch (const std::exception& e) {
    spdlog::error("timed sequence failed: {}", e.what());
  } catch (...) {
    spdlog::error("timed sequence failed");
  }
}

bool Sequence::await_suspend(Handle parent) {
  // Set before the resume, since the nested sequence may reach a wait, and so read the clock, at
  // once.
  handle_.promise().engine = parent.promise().engine;
  handle_.resume();
  // Returning false lets the parent continue in the same step, without being linked to a finished
  // child.
  if (handle_.done()) return false;
  parent.promise().child = handle_;
  return true;
}

bool Sequence::Tick(Handle h) {
  auto& p = h.promise();
  if (p.child) {
    if (!Tick(p.child)) return false;
    // Only the link is cleared; the child's frame belongs to the Sequence object being awaited.
    // The parent resumes in the same tick in which the child ended.
    p.child = {};
    h.resume();
    return h.done();
  }
  const Wait& w = p.wait;
  const Time& clock = ClockOf(h);
  // Even a wait of zero seconds or a condition already true lasts past the frame that began it.
  if (clock.frameCount <= w.afterFrame) return false;
  switch (w.kind) {
    case Wait::Kind::None:
    case Wait::Kind::Frame:
      break;
    case Wait::Kind::GameTime:
      if (clock.time + kClockSlack < w.until) return false;
      break;
    case Wait::Kind::RealTime:
      if (clock.unscaledTime + kClockSlack < w.until) return false;
      break;
    case Wait::Kind::Condition:
      if (w.condition && !w.condition()) return false;
      break;
  }
  // Cleared before the resume, which may store the next wait here; clearing afterwards would wipe
  // that one. The reference w must not be used from here on.
  p.wait = {};
  h.resume();
  return h.done();
}

void NextFrame::await_suspend(Sequence::Handle h) const {
  h.promise().wait = {Sequence::Wait::Kind::Frame, ClockOf(h).frameCount, 0, {}};
}
void WaitSeconds::await_suspend(Sequence::Handle h) const {
  const Time& clock = ClockOf(h);
  h.promise().wait = {Sequence::Wait::Kind::GameTime, clock.frameCount, clock.time + seconds, {}};
}
void WaitRealSeconds::await_suspend(Sequence::Handle h) const {
  const Time& clock = ClockOf(h);
  h.promise().wait = {
      Sequence::Wait::Kind::RealTime, clock.frameCount, clock.unscaledTime + seconds, {}};
}
void WaitUntil::await_suspend(Sequence::Handle h) const {
  h.promise().wait = {Sequence::Wait::Kind::Condition, ClockOf(h).frameCount, 0, condition};
}

SequenceSlot::~SequenceSlot() {
  if (handle && !running) handle.destroy();
}

// Destroying a coroutine while it executes is undefined, so a stop from inside only sets the flag,
// and Begin() or Tick() frees the frame once control returns.
void SequenceSlot::Stop() {
  stopped = true;
  if (handle && !running) {
    handle.destroy();
    handle = {};
  }
}

void SequenceSlot::Begin() {
  if (!handle || stopped) return;
  running = true;
  handle.resume();
  running = false;
  if (stopped || handle.done()) {
    handle.destroy();
    handle = {};
  }
}

void SequenceSlot::Tick() {
  if (!handle || stopped) return;
  running = true;
  bool done = Sequence::Tick(handle);
  running = false;
  if (stopped || done) {
    handle.destroy();
    handle = {};
  }
}

}  // namespace engine
