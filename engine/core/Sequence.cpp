#include "engine/core/Sequence.h"

#include <spdlog/spdlog.h>

#include <exception>

#include "engine/core/Engine.h"

namespace engine {
namespace {
long CurrentFrame() {
  return Engine::Current()->time().frameCount;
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
  Engine& e = *Engine::Current();
  if (e.time().frameCount <= w.afterFrame) return false;
  switch (w.kind) {
    case Wait::Kind::None:
    case Wait::Kind::Frame:
      break;
    case Wait::Kind::GameTime:
      if (e.time().time + kClockSlack < w.until) return false;
      break;
    case Wait::Kind::RealTime:
      if (e.time().unscaledTime + kClockSlack < w.until) return false;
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
  h.promise().wait = {Sequence::Wait::Kind::Frame, CurrentFrame(), 0, {}};
}
void WaitSeconds::await_suspend(Sequence::Handle h) const {
  h.promise().wait = {
      Sequence::Wait::Kind::GameTime, CurrentFrame(), Engine::Current()->time().time + seconds, {}};
}
void WaitRealSeconds::await_suspend(Sequence::Handle h) const {
  h.promise().wait = {Sequence::Wait::Kind::RealTime,
                      CurrentFrame(),
                      Engine::Current()->time().unscaledTime + seconds,
                      {}};
}
void WaitUntil::await_suspend(Sequence::Handle h) const {
  h.promise().wait = {Sequence::Wait::Kind::Condition, CurrentFrame(), 0, condition};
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
