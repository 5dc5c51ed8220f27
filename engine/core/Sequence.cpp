#include "engine/core/Sequence.h"

#include <spdlog/spdlog.h>

#include <cassert>
#include <exception>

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
}  // namespace

void Sequence::promise_type::unhandled_exception() noexcept {
  try {
    throw;
  } catch (const std::exception& e) {
    spdlog::error("timed sequence failed: {}", e.what());
  } catch (...) {
    spdlog::error("timed sequence failed");
  }
}

bool Sequence::await_suspend(Handle parent) {
  handle_.promise().engine = parent.promise().engine;
  handle_.resume();
  if (handle_.done()) return false;
  parent.promise().child = handle_;
  return true;
}

bool Sequence::Tick(Handle h) {
  auto& p = h.promise();
  if (p.child) {
    if (!Tick(p.child)) return false;
    p.child = {};
    h.resume();
    return h.done();
  }
  const Wait& w = p.wait;
  const Time& clock = ClockOf(h);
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
