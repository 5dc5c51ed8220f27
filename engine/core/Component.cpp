/*
 * Forwards a component's lookups to its owning object and keeps a behaviour's enabled state,
 * execution order and timed sequences. An order change only raises a flag, which the engine acts
 * on at the end of its step. A started sequence joins sequences_, and the engine's sequence walk
 * calls TickSequences each frame until that list is empty.
 */
#include "engine/core/Component.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {

Component::~Component() {
  *alive_ = false;
}

Transform& Component::transform() const {
  return owner_->transform();
}
Engine& Component::engine() const {
  return owner_->engine();
}
const std::string& Component::tag() const {
  return owner_->tag();
}

void Behaviour::SetEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  // The new value is kept even when no hook may run yet: AwakeAndEnable reads it when construction
  // ends or the object is activated.
  if (destroyed() || pendingConstruction_ || !gameObject().activeInHierarchy()) return;
  if (on)
    engine().AwakeAndEnable(*this);
  else
    engine().DisableBehaviour(*this);
}

bool Behaviour::isActiveAndEnabled() const {
  return enableNotified_;
}

void Behaviour::SetExecutionOrder(int order) {
  if (order == executionOrder_) return;
  executionOrder_ = order;
  // One made since the list was last in order (as most are, set in Awake) is sorted with the
  // other new ones and merged in; any other change sorts the whole list.
  Engine& e = engine();
  if (registryIndex_ >= e.sortedCount_ && registryIndex_ < e.behaviours_.size() &&
      e.behaviours_[registryIndex_] == this)
    e.tailOutOfOrder_ = true;
  else
    e.orderChanged_ = true;
}

std::uint64_t Behaviour::StartSequence(Sequence sequence) {
  static std::uint64_t lastId = 0;
  // Ids start at 1, so 0 can mean that nothing was started.
  if (!sequence.Valid()) return 0;
  auto slot = std::allocate_shared<SequenceSlot>(SequenceAllocator<SequenceSlot>());
  slot->id = ++lastId;
  slot->handle = sequence.Release();
  slot->handle.promise().engine = &engine();
  if (destroyed() || !gameObject().activeInHierarchy()) {
    // An inactive object cannot run sequences.
    slot->Stop();
    return 0;
  }
  sequences_.push_back(slot);
  if (!inSequenceWalk_) engine().HoldSequences(*this);
  slot->Begin();
  return slot->id;
}

void Behaviour::StopSequence(std::uint64_t id) {
  for (auto& s : sequences_)
    if (s->id == id) s->Stop();
}

void Behaviour::StopAllSequences() {
  for (auto& s : sequences_) s->Stop();
}

bool Behaviour::IsSequenceRunning(std::uint64_t id) const {
  for (auto& s : sequences_)
    if (s->id == id) return !s->Finished();
  return false;
}

std::size_t Behaviour::RunningSequenceCount() const {
  std::size_t n = 0;
  for (auto& s : sequences_) n += !s->Finished();
  return n;
}

void Behaviour::TickSequences() {
  // This copy keeps the flag readable after a sequence frees the behaviour.
  std::shared_ptr<bool> alive = Component::alive_;
  // By index, since a sequence may start another and grow the vector; the new one is ticked in
  // this same pass.
  for (std::size_t i = 0; i < sequences_.size(); ++i) {
    std::shared_ptr<SequenceSlot> slot = sequences_[i];
    slot->Tick();
    if (!*alive) return;  // the sequence destroyed its own behaviour
  }
  // Finished slots leave only after the loop, so its indexes stay right.
  std::erase_if(sequences_, [](const std::shared_ptr<SequenceSlot>& s) { return s->Finished(); });
}

}  // namespace engine
