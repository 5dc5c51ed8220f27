#include "engine/core/Engine.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>

#include "engine/audio/Audio.h"
#include "engine/core/EngineStatic.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/ParticleField.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/store/ProfileStore.h"
#include "engine/ui/Ui.h"

namespace engine {
namespace {
// Every engine alive, oldest first, and the one static game helpers reach: the latest one
// created or stepped. It never points at a destroyed engine.
std::vector<Engine*> liveEngines;
Engine* current = nullptr;

// The list `list` copied onto the end of `stack` for one walk, taken off again when the walk
// ends. Elements are reached by index: walks started by hooks meanwhile may grow the stack.
template <typename T>
class ListWalk {
 public:
  ListWalk(std::vector<std::shared_ptr<T>>& stack, const std::vector<std::shared_ptr<T>>& list)
      : stack_(stack), base_(stack.size()) {
    stack_.insert(stack_.end(), list.begin(), list.end());
    size_ = list.size();
  }
  ~ListWalk() { stack_.erase(stack_.begin() + static_cast<std::ptrdiff_t>(base_), stack_.end()); }
  ListWalk(const ListWalk&) = delete;
  ListWalk& operator=(const ListWalk&) = delete;
  std::size_t size() const { return size_; }
  T* operator[](std::size_t i) const { return stack_[base_ + i].get(); }

 private:
  std::vector<std::shared_ptr<T>>& stack_;
  std::size_t base_;
  std::size_t size_;
};

}  // namespace

Engine* Engine::Current() {
  return current;
}

namespace detail {
std::size_t NextStaticIndex() {
  static std::size_t next = 0;
  return next++;
}
}  // namespace detail

StaticSlot* Engine::AdoptStaticSlot(std::size_t index, std::unique_ptr<StaticSlot> slot) {
  if (index >= statics_.size()) statics_.resize(index + 1);
  statics_[index] = std::move(slot);
  return statics_[index].get();
}

std::size_t Engine::staticsHeld() const {
  return static_cast<std::size_t>(
      std::count_if(statics_.begin(), statics_.end(), [](const auto& s) { return s != nullptr; }));
}

void Engine::ResetStatics() {
  // A value's teardown may reach other statics of this engine: those come back fresh and are
  // dropped in the next round.
  while (!statics_.empty()) {
    auto dropped = std::move(statics_);
    statics_.clear();
  }
}

Engine::Engine() : Engine(Options{}) {}

Engine::Engine(Options options)
    : random_(options.seed),
      headless_(options.headless),
      presentEveryFrame_(options.presentEveryFrame),
      store_(std::move(options.store)),
      platform_(std::move(options.platform)) {
  if (headless_) platform_.audio = std::make_shared<SilentAudio>();
  platform_.FillWithFakes();
  liveEngines.push_back(this);
  current = this;
  if (!store_) store_ = ProfileStore::InMemory();
  physics_ = std::make_unique<Physics2D>(*this);
  input_ = std::make_unique<Input>();
  render_ = std::make_unique<RenderWorld>(*this);
  particles_ = std::make_unique<ParticleField>();
  ui_ = std::make_unique<UiInput>(*this);
  // Room for a busy frame from the start, so the first such frames need not grow the lists.
  constexpr std::size_t kFrameListRoom = 256;
  for (auto* list : {&pendingDestroyObjects_, &destroyingObjects_}) list->reserve(kFrameListRoom);
  for (auto* list : {&pendingDestroyComponents_, &destroyingComponents_})
    list->reserve(kFrameListRoom);
  for (auto* list : {&startQueue_, &startsRunning_}) list->reserve(kFrameListRoom);
  timedActions_.reserve(kFrameListRoom);
  dueActions_.reserve(kFrameListRoom);
  componentWalks_.reserve(kFrameListRoom);
  childWalks_.reserve(kFrameListRoom);
}

Engine::~Engine() {
  // Hooks run during the teardown reach this engine; the one reached before comes back after.
  Engine* const before = current;
  current = this;
  // Tear down every object with its hooks, so behaviours can unsubscribe cleanly.
  auto roots = roots_;
  for (auto& r : roots)
    if (!r->destroyed()) DestroyNow(*r);
  roots_.clear();
  FlushStore();
  ui_.reset();
  particles_.reset();
  render_.reset();
  physics_.reset();
  ResetStatics();
  std::erase(liveEngines, this);
  if (before && before != this)
    current = before;
  else
    current = liveEngines.empty() ? nullptr : liveEngines.back();
}

// ---- objects --------------------------------------------------------------------------

GameObject* Engine::CreateObject(std::string name, GameObject* parent) {
  auto o = std::make_shared<GameObject>(*this, std::move(name));
  GameObject* raw = o.get();
  NameTaken(raw->name_);
  if (parent) {
    o->parent_ = parent;
    o->transform_.parent_ = &parent->transform_;
    parent->children_.push_back(std::move(o));
  } else {
    o->scene_ = activeSceneHandle_;
    roots_.push_back(std::move(o));
  }
  return raw;
}

GameObject* Engine::Instantiate(const Template& t, GameObject* parent) {
  return Build(t, parent, nullptr, nullptr);
}

GameObject* Engine::Instantiate(const Template& t, Vec3 position, Quat rotation,
                                GameObject* parent) {
  return Build(t, parent, &position, &rotation);
}

GameObject* Engine::Build(const Template& t, GameObject* parent, const Vec3* position,
                          const Quat* rotation) {
  if (!t) {
    spdlog::error("instantiate: missing template");
    return nullptr;
  }
  ConstructionScope scope(*this);
  GameObject* o = CreateObject(t->name, nullptr);
  o->template_ = t;
  if (t->build) t->build(*o);
  // Without a pose given, the template's own pose is local to the parent.
  if (parent) Reparent(*o, parent);
  if (position) o->transform().SetPosition(*position);
  if (rotation) o->transform().SetRotation(*rotation);
  return o;
}

std::shared_ptr<GameObject> Engine::DetachFromParent(GameObject& o) {
  auto& list = o.parent_ ? o.parent_->children_ : roots_;
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (it->get() == &o) {
      auto keep = *it;
      list.erase(it);
      return keep;
    }
  }
  return nullptr;
}

void Engine::PoseTouched(Transform& t) {
  if (physics_) physics_->PoseChanged(t);
}

void Engine::LayerChanged(GameObject& o) {
  if (physics_) physics_->LayerChanged(o);
}

void Engine::VisibilityHeard(GameObject& o) {
  for (const auto& c : o.components())
    if (auto* r = dynamic_cast<SpriteRenderer*>(c.get())) render_->Watch(*r);
}

void Engine::Reparent(GameObject& o, GameObject* newParent) {
  bool wasActive = o.activeInHierarchy();
  int scene = o.sceneHandle();
  auto keep = DetachFromParent(o);
  if (!keep) return;
  o.parent_ = newParent;
  o.transform_.parent_ = newParent ? &newParent->transform_ : nullptr;
  o.RenewStructureStamp();
  if (newParent) {
    newParent->children_.push_back(std::move(keep));
  } else {
    o.scene_ = scene;
    roots_.push_back(std::move(keep));
  }
  bool nowActive = o.activeInHierarchy();
  if (wasActive && !nowActive) Deactivate(o);
  if (!wasActive && nowActive) Activate(o);
}

void Engine::DontDestroyOnLoad(GameObject* o) {
  if (!o) return;
  while (o->parent_) o = o->parent_;
  o->scene_ = 0;
}

GameObject* Engine::FindFirst(const std::function<bool(const GameObject&)>& match) const {
  // Depth first in sibling order, skipping inactive subtrees; recursive, so a search made every
  // frame allocates nothing.
  for (const auto& r : roots_)
    if (GameObject* found = FindFirstBelow(*r, match)) return found;
  return nullptr;
}

GameObject* Engine::FindFirstBelow(GameObject& o,
                                   const std::function<bool(const GameObject&)>& match) const {
  if (o.destroyed() || !o.activeSelf_) return nullptr;
  if (match(o)) return &o;
  for (const auto& child : o.children_)
    if (GameObject* found = FindFirstBelow(*child, match)) return found;
  return nullptr;
}

GameObject* Engine::FindWithTag(const std::string& tag) const {
  return FindFirst([&](const GameObject& o) { return o.tag_ == tag; });
}

void Engine::NameLeft(const std::string& name) {
  // Names keep their entry at 0: objects of the same names come and go all the time.
  if (auto it = namedObjects_.find(name); it != namedObjects_.end() && it->second > 0) --it->second;
}

GameObject* Engine::Find(const std::string& name) const {
  if (auto it = namedObjects_.find(name); it == namedObjects_.end() || it->second <= 0)
    return nullptr;
  return FindFirst([&](const GameObject& o) { return o.name_ == name; });
}

// ---- hooks ----------------------------------------------------------------------------

Engine::ConstructionScope::ConstructionScope(Engine& e) : engine_(e) {
  ++engine_.constructionDepth_;
}
Engine::ConstructionScope::~ConstructionScope() {
  if (--engine_.constructionDepth_ == 0) engine_.EndConstruction();
}

void Engine::EndConstruction() {
  // Hooks may build more objects; those run their hooks at once (depth is 0 again).
  auto built = std::move(constructed_);
  constructed_.clear();
  for (auto& r : built) {
    Behaviour* b = r.get();
    if (!b) continue;
    b->pendingConstruction_ = false;
  }
  for (auto& r : built) {
    Behaviour* b = r.get();
    if (!b || !b->gameObject().activeInHierarchy()) continue;
    AwakeAndEnable(*b);
  }
}

void Engine::OnComponentAttached(GameObject& o, Component& c) {
  auto* b = dynamic_cast<Behaviour*>(&c);
  if (!b) return;
  b->registryIndex_ = behaviours_.size();
  behaviours_.push_back(b);
  for (Hook h : {kFixedUpdateHook, kUpdateHook, kLateUpdateHook})
    hooks_[h].push_back({b, b->registryIndex_});
  if (b->presents_) hooks_[kPresentHook].push_back({b, b->registryIndex_});
  // A new behaviour goes last; one that must run earlier is moved at the end of the frame.
  // (Against the highest order in the list, not the entry before: that may be a hole.)
  if (behaviours_.size() > 1 && b->executionOrder_ < highestOrder_) tailOutOfOrder_ = true;
  highestOrder_ = std::max(highestOrder_, b->executionOrder_);
  if (constructionDepth_ > 0) {
    b->pendingConstruction_ = true;
    constructed_.emplace_back(b);
    return;
  }
  if (o.activeInHierarchy()) AwakeAndEnable(*b);
}

void Engine::AwakeAndEnable(Behaviour& b) {
  if (b.destroyed() || b.pendingConstruction_) return;
  GameObject& o = b.gameObject();
  if (!b.awoken_) {
    b.awoken_ = true;
    b.Awake();
    if (b.destroyed() || !o.activeInHierarchy()) return;
  }
  if (b.enabled_ && !b.enableNotified_) {
    b.enableNotified_ = true;
    b.OnEnable();
    if (!b.started_ && !b.startQueued_ && !b.destroyed()) {
      b.startQueued_ = true;
      startQueue_.emplace_back(&b);
    }
  }
}

void Engine::RearmStart(Behaviour& b) {
  if (b.destroyed()) return;
  b.started_ = false;
  if (b.enableNotified_ && !b.startQueued_) {
    b.startQueued_ = true;
    startQueue_.emplace_back(&b);
  }
}

void Engine::DisableBehaviour(Behaviour& b) {
  if (!b.enableNotified_) return;
  b.enableNotified_ = false;
  b.OnDisable();
}

void Engine::Activate(GameObject& o) {
  if (o.destroyed() || !o.activeInHierarchy()) return;
  {
    const ListWalk<Component> comps(componentWalks_, o.components_);  // hooks may change it
    for (std::size_t i = 0; i < comps.size(); ++i) {
      if (auto* b = dynamic_cast<Behaviour*>(comps[i])) {
        if (!o.activeInHierarchy()) return;
        AwakeAndEnable(*b);
      }
    }
  }
  const ListWalk<GameObject> kids(childWalks_, o.children_);
  for (std::size_t i = 0; i < kids.size(); ++i) {
    GameObject* ch = kids[i];
    if (ch->activeSelf_ && !ch->destroyed() && ch->parent_ == &o) Activate(*ch);
  }
}

void Engine::Deactivate(GameObject& o) {
  {
    const ListWalk<Component> comps(componentWalks_, o.components_);
    for (std::size_t i = 0; i < comps.size(); ++i) {
      if (auto* b = dynamic_cast<Behaviour*>(comps[i])) {
        if (b->pendingConstruction_) continue;
        DisableBehaviour(*b);
        b->StopAllSequences();
      }
    }
  }
  const ListWalk<GameObject> kids(childWalks_, o.children_);
  for (std::size_t i = 0; i < kids.size(); ++i) {
    GameObject* ch = kids[i];
    if (ch->activeSelf_ && !ch->destroyed() && ch->parent_ == &o) Deactivate(*ch);
  }
}

// ---- destruction ----------------------------------------------------------------------

void Engine::Destroy(GameObject* o) {
  if (o && !o->destroyed()) pendingDestroyObjects_.emplace_back(o);
}

void Engine::Destroy(Component* c) {
  if (c && !c->destroyed()) pendingDestroyComponents_.emplace_back(c);
}

void Engine::DestroyImmediate(GameObject* o) {
  if (o && !o->destroyed()) DestroyNow(*o);
}

void Engine::DestroyImmediate(Component* c) {
  if (c && !c->destroyed()) DestroyComponentNow(*c);
}

void Engine::CallOnDestroy(GameObject& o) {
  {
    const ListWalk<Component> comps(componentWalks_, o.components_);
    for (std::size_t i = 0; i < comps.size(); ++i) {
      Component* c = comps[i];
      if (auto* b = dynamic_cast<Behaviour*>(c)) {
        b->StopAllSequences();
        if (b->awoken_ && !b->destroyed()) b->OnDestroy();
        Unregister(*b);
      }
      *c->alive_ = false;
    }
    o.RenewStructureStamp();
  }
  const ListWalk<GameObject> kids(childWalks_, o.children_);
  for (std::size_t i = 0; i < kids.size(); ++i)
    if (!kids[i]->destroyed()) CallOnDestroy(*kids[i]);
  if (!o.destroyed()) NameLeft(o.name_);
  *o.alive_ = false;
}

void Engine::DestroyNow(GameObject& o) {
  if (o.destroyed()) return;
  if (o.activeInHierarchy()) {
    o.activeSelf_ = false;
    Deactivate(o);
  }
  CallOnDestroy(o);
  auto keep = DetachFromParent(o);
  // `keep` frees the object and its subtree here, unless a running sequence holds on to it.
}

void Engine::DestroyComponentNow(Component& c) {
  if (c.destroyed()) return;
  if (auto* b = dynamic_cast<Behaviour*>(&c)) {
    if (!b->pendingConstruction_) DisableBehaviour(*b);
    b->StopAllSequences();
    if (b->awoken_) b->OnDestroy();
    Unregister(*b);
  }
  *c.alive_ = false;
  c.owner_->RenewStructureStamp();
  auto& list = c.owner_->components_;
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (it->get() == &c) {
      auto keep = *it;
      list.erase(it);
      break;
    }
  }
}

void Engine::Unregister(Behaviour& b) {
  if (b.registryIndex_ < behaviours_.size() && behaviours_[b.registryIndex_] == &b) {
    behaviours_[b.registryIndex_] = nullptr;
    behaviourHoles_ = true;
    ++holeCount_;
    for (auto& list : hooks_) {
      auto [from, to] = std::equal_range(
          list.begin(), list.end(), HookEntry{nullptr, b.registryIndex_},
          [](const HookEntry& x, const HookEntry& y) { return x.order < y.order; });
      for (auto it = from; it != to; ++it)
        if (it->b == &b) it->b = nullptr;
    }
    b.inSequenceWalk_ = false;
    hookHoles_ = true;
  }
}

void Engine::ReserveSequenceHolders(std::size_t n) {
  auto& list = hooks_[kSequenceHook];
  list.reserve(list.size() + n);
}

void Engine::HoldSequences(Behaviour& b) {
  if (b.registryIndex_ >= behaviours_.size() || behaviours_[b.registryIndex_] != &b) return;
  auto& list = hooks_[kSequenceHook];
  const HookEntry entry{&b, b.registryIndex_};
  auto at =
      std::upper_bound(list.begin(), list.end(), entry,
                       [](const HookEntry& x, const HookEntry& y) { return x.order < y.order; });
  const auto place = static_cast<std::size_t>(at - list.begin());
  list.insert(at, entry);
  b.inSequenceWalk_ = true;
  // A behaviour the walk has passed waits for the next frame, as in behaviours_ order.
  if (sequenceWalkAt_ != kNoWalk && place <= sequenceWalkAt_) ++sequenceWalkAt_;
}

template <typename Call>
void Engine::RunHook(Hook hook, bool Behaviour::*skip, Call call) {
  auto& list = hooks_[hook];
  // Behaviours made meanwhile go to the end and wait for the next walk.
  const std::size_t n = list.size();
  for (std::size_t i = 0; i < n; ++i) {
    Behaviour* b = list[i].b;
    if (!b || !b->started_ || !b->enableNotified_) continue;
    call(*b);
    // The base hook ran: the class does not use it. (A behaviour destroyed by its own hook
    // has left the list already.)
    if (list[i].b == b && b->*skip) {
      list[i].b = nullptr;
      hookHoles_ = true;
    }
  }
}

void Engine::RunSequences() {
  auto& list = hooks_[kSequenceHook];
  sequenceWalkEnd_ = behaviours_.size();
  for (sequenceWalkAt_ = 0;
       sequenceWalkAt_ < list.size() && list[sequenceWalkAt_].order < sequenceWalkEnd_;
       ++sequenceWalkAt_) {
    Behaviour* b = list[sequenceWalkAt_].b;
    if (!b) continue;
    if (!b->sequences_.empty()) b->TickSequences();
    if (list[sequenceWalkAt_].b == b && b->sequences_.empty()) {
      list[sequenceWalkAt_].b = nullptr;
      b->inSequenceWalk_ = false;
      hookHoles_ = true;
    }
  }
  sequenceWalkAt_ = kNoWalk;
}

void Engine::OrderBehaviours() {
  // Holes alone are left until they are a quarter of the list: every place stays right, and
  // a frame in which a few fish die does not walk every behaviour.
  const bool manyHoles = behaviourHoles_ && holeCount_ * 4 > behaviours_.size();
  if (tailOutOfOrder_ && !orderChanged_ && !manyHoles) {
    MergeTail();
  } else if (manyHoles || orderChanged_ || tailOutOfOrder_) {
    const bool reordered = orderChanged_ || tailOutOfOrder_;
    std::erase(behaviours_, nullptr);
    // Creation order within an execution order: the list is kept in creation order, and a
    // stable sort keeps it so inside each number.
    const auto byOrder = [](const Behaviour* a, const Behaviour* b) {
      return a->executionOrder_ < b->executionOrder_;
    };
    if (orderChanged_) {
      std::stable_sort(behaviours_.begin(), behaviours_.end(), byOrder);
    } else if (tailOutOfOrder_) {
      // The same as sorting it all: the older ones are in order, and a stable merge puts them
      // first within a number.
      const auto tail = std::partition_point(
          behaviours_.begin(), behaviours_.end(),
          [this](const Behaviour* b) { return b->registryIndex_ < sortedCount_; });
      std::stable_sort(tail, behaviours_.end(), byOrder);
      std::inplace_merge(behaviours_.begin(), tail, behaviours_.end(), byOrder);
    }
    for (std::size_t i = 0; i < behaviours_.size(); ++i) behaviours_[i]->registryIndex_ = i;
    highestOrder_ =
        behaviours_.empty() ? std::numeric_limits<int>::min() : behaviours_.back()->executionOrder_;
    behaviourHoles_ = false;
    holeCount_ = 0;
    orderChanged_ = false;
    tailOutOfOrder_ = false;
    CompactHooks(true, reordered);
  } else if (hookHoles_) {
    CompactHooks(false, false);
  }
  sortedCount_ = behaviours_.size();
}

void Engine::MergeTail() {
  // The behaviours made since the list was last in order are at its end, from sortedCount_.
  // Merged into the rest they leave every older one of an order no higher than theirs where it
  // is, so only the places from the first one that moves are renewed (in a crowded arena the
  // new fish go in just before the few that run late, not at the front of thousands).
  const auto byOrder = [](const Behaviour* a, const Behaviour* b) {
    return a->executionOrder_ < b->executionOrder_;
  };
  const auto at = [this](std::size_t i) {
    return behaviours_.begin() + static_cast<std::ptrdiff_t>(i);
  };
  const std::size_t oldCount = sortedCount_;
  auto tailEnd = std::remove(at(oldCount), behaviours_.end(), nullptr);
  holeCount_ -= static_cast<std::size_t>(behaviours_.end() - tailEnd);
  behaviours_.erase(tailEnd, behaviours_.end());
  tailOutOfOrder_ = false;
  if (behaviours_.size() > oldCount) {
    std::stable_sort(at(oldCount), behaviours_.end(), byOrder);
    const int lowest = behaviours_[oldCount]->executionOrder_;
    std::size_t from = oldCount;
    while (from > 0 && (!behaviours_[from - 1] || behaviours_[from - 1]->executionOrder_ > lowest))
      --from;
    // The holes among the older ones that move are closed; those before stay holes.
    auto oldEnd = std::remove(at(from), at(oldCount), nullptr);
    const auto closed = static_cast<std::size_t>(at(oldCount) - oldEnd);
    if (closed > 0) {
      behaviours_.erase(std::move(at(oldCount), behaviours_.end(), oldEnd), behaviours_.end());
      holeCount_ -= closed;
    }
    std::inplace_merge(at(from), at(oldCount - closed), behaviours_.end(), byOrder);
    for (std::size_t i = from; i < behaviours_.size(); ++i) behaviours_[i]->registryIndex_ = i;
    highestOrder_ = behaviours_.back()->executionOrder_;
    // Each hook list is in order of the old places: the entries from `from` on take their new
    // ones and are sorted by them.
    for (auto& list : hooks_) {
      std::erase_if(list, [](const HookEntry& h) { return h.b == nullptr; });
      auto moved =
          std::lower_bound(list.begin(), list.end(), from,
                           [](const HookEntry& h, std::size_t place) { return h.order < place; });
      for (auto it = moved; it != list.end(); ++it) it->order = it->b->registryIndex_;
      std::sort(moved, list.end(),
                [](const HookEntry& x, const HookEntry& y) { return x.order < y.order; });
    }
    hookHoles_ = false;
  }
  behaviourHoles_ = holeCount_ > 0;
  if (hookHoles_) CompactHooks(false, false);
}

void Engine::CompactHooks(bool reindexed, bool reordered) {
  for (auto& list : hooks_) {
    std::erase_if(list, [](const HookEntry& h) { return h.b == nullptr; });
    if (!reindexed) continue;
    // Each list keeps the order of behaviours_: sorting it by the new places does that.
    if (reordered)
      std::sort(list.begin(), list.end(), [](const HookEntry& x, const HookEntry& y) {
        return x.b->registryIndex_ < y.b->registryIndex_;
      });
    for (HookEntry& h : list) h.order = h.b->registryIndex_;
  }
  hookHoles_ = false;
}

void Engine::RunPendingDestroys() {
  // Destroys requested by OnDestroy handlers run in the same pass.
  // The lists being destroyed keep their storage for the next frame.
  while (!pendingDestroyObjects_.empty() || !pendingDestroyComponents_.empty()) {
    std::vector<Ref<Component>> comps = std::move(destroyingComponents_);
    comps.clear();
    comps.swap(pendingDestroyComponents_);
    for (auto& r : comps)
      if (auto* c = r.get()) DestroyComponentNow(*c);
    comps.clear();
    destroyingComponents_ = std::move(comps);
    std::vector<Ref<GameObject>> objs = std::move(destroyingObjects_);
    objs.clear();
    objs.swap(pendingDestroyObjects_);
    for (auto& r : objs)
      if (auto* o = r.get()) DestroyNow(*o);
    objs.clear();
    destroyingObjects_ = std::move(objs);
  }
}

// ---- scenes ---------------------------------------------------------------------------

void Engine::RegisterScene(std::string name, std::function<void(Engine&)> build) {
  scenes_.push_back({std::move(name), std::move(build)});
}

int Engine::SceneIndex(const std::string& name) const {
  for (std::size_t i = 0; i < scenes_.size(); ++i)
    if (scenes_[i].name == name) return static_cast<int>(i);
  return -1;
}

void Engine::LoadScene(const std::string& name) {
  int i = SceneIndex(name);
  if (i < 0) {
    spdlog::error("load scene: no scene named '{}'", name);
    return;
  }
  pendingSceneLoad_ = i;
}

void Engine::LoadScene(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= sceneCount()) {
    spdlog::error("load scene: no scene with build index {}", buildIndex);
    return;
  }
  pendingSceneLoad_ = buildIndex;
}

bool Engine::LoadSceneNow(const std::string& name) {
  int i = SceneIndex(name);
  if (i < 0) {
    spdlog::error("load scene: no scene named '{}'", name);
    return false;
  }
  DoSceneLoad(i);
  return true;
}

void Engine::DoSceneLoad(int index) {
  auto roots = roots_;
  for (auto& r : roots)
    if (r->scene_ != 0 && !r->destroyed()) DestroyNow(*r);
  RunPendingDestroys();
  ++activeSceneHandle_;
  activeSceneIndex_ = index;
  activeSceneName_ = scenes_[static_cast<std::size_t>(index)].name;
  spdlog::info("scene {} loaded", activeSceneName_);
  ConstructionScope scope(*this);
  if (scenes_[static_cast<std::size_t>(index)].build)
    scenes_[static_cast<std::size_t>(index)].build(*this);
}

void Engine::SendTriggerEnter(GameObject& o, Collider2D& other) {
  const ListWalk<Component> comps(componentWalks_, o.components_);
  for (std::size_t i = 0; i < comps.size(); ++i) {
    if (!o.activeInHierarchy()) return;
    if (auto* b = dynamic_cast<Behaviour*>(comps[i]); b && b->enableNotified_ && !b->destroyed())
      b->OnTriggerEnter(other);
  }
}

void Engine::SendVisibility(GameObject& o, bool visible) {
  const ListWalk<Component> comps(componentWalks_, o.components_);
  for (std::size_t i = 0; i < comps.size(); ++i) {
    if (auto* b = dynamic_cast<Behaviour*>(comps[i]); b && b->enableNotified_ && !b->destroyed()) {
      if (visible)
        b->OnBecameVisible();
      else
        b->OnBecameInvisible();
    }
  }
}

// ---- focus and quit -------------------------------------------------------------------

void Engine::SetFocus(bool windowHasFocus) {
  const bool had = hasFocus();
  windowFocus_ = windowHasFocus;
  FocusChanged(had);
}

void Engine::SetFocusTaken(bool taken) {
  const bool had = hasFocus();
  focusTaken_ = taken;
  FocusChanged(had);
}

void Engine::FocusChanged(bool hadFocus) {
  const bool now = hasFocus();
  if (now == hadFocus) return;
  if (!now) FlushStore();
  const std::size_t n = behaviours_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Behaviour* b = behaviours_[i];
    if (b && b->enableNotified_) b->OnApplicationFocus(now);
  }
}

void Engine::Quit() {
  quitRequested_ = true;
  FlushStore();
}

void Engine::AtGameTime(double due, Lifetime owner, std::function<void()> action) {
  timedActions_.push_back({due, std::move(owner), std::move(action)});
}

void Engine::RunTimedActions() {
  if (timedActions_.empty()) return;
  // The due ones leave the list first: actions they post wait for a later frame. A walk
  // started by an action (it stepped the engine) finds the list of the walk it is in empty.
  std::vector<TimedAction> due = std::move(dueActions_);
  due.clear();
  std::size_t kept = 0;
  for (std::size_t i = 0; i < timedActions_.size(); ++i) {
    TimedAction& a = timedActions_[i];
    if (!a.owner.Alive()) continue;
    if (time_.time + 1e-6 >= a.due)
      due.push_back(std::move(a));
    else if (kept++ != i)
      timedActions_[kept - 1] = std::move(a);
  }
  timedActions_.erase(timedActions_.begin() + static_cast<std::ptrdiff_t>(kept),
                      timedActions_.end());
  for (TimedAction& a : due)
    if (a.owner.Alive() && a.action) a.action();
  due.clear();
  dueActions_ = std::move(due);
}

void Engine::FlushStore() {
  if (store_ && store_->Dirty()) store_->Flush();
}

// ---- the frame ------------------------------------------------------------------------

void Engine::RunStarts() {
  // Starts queued by these Starts wait for the next frame; both lists keep their storage.
  std::vector<Ref<Behaviour>> queue = std::move(startsRunning_);
  queue.clear();
  queue.swap(startQueue_);
  for (auto& r : queue) {
    Behaviour* b = r.get();
    if (!b) continue;
    b->startQueued_ = false;
    if (b->started_) continue;
    if (!b->enableNotified_) continue;  // runs when it is next enabled
    b->started_ = true;
    b->Start();
  }
  queue.clear();
  startsRunning_ = std::move(queue);
}

void Engine::RunFixedSteps() {
  fixedAccumulator_ += time_.deltaTime;
  const double step = time_.fixedDeltaTime;
  // As many steps as the longest frame counted needs at time scale 1, so such a frame runs all
  // of its physics. A frame that needs more (a time scale above 1) runs this many, and the
  // game's clock keeps to them: timers and sequences never run ahead of physics.
  const int cap = std::max(1, static_cast<int>(std::ceil(time_.maximumDeltaTime / step - 1e-6)));
  int steps = 0;
  float frameDelta = time_.deltaTime;
  while (fixedAccumulator_ + 1e-7 >= step && steps < cap) {
    fixedAccumulator_ -= step;
    ++steps;
    time_.deltaTime = time_.fixedDeltaTime;
    RunHook(kFixedUpdateHook, &Behaviour::skipFixedUpdate_, [](Behaviour& b) { b.FixedUpdate(); });
    physics_->Step(time_.fixedDeltaTime);
    physics_->DispatchTriggers();
  }
  if (steps == cap && fixedAccumulator_ + 1e-7 >= step) {
    // The whole steps this frame could not run are dropped from the frame; the part of a step
    // left over carries to the next frame as usual.
    const double dropped = std::floor((fixedAccumulator_ + 1e-7) / step) * step;
    fixedAccumulator_ -= dropped;
    frameDelta = std::max(0.0f, frameDelta - static_cast<float>(dropped));
    time_.time -= dropped;
  }
  time_.deltaTime = frameDelta;
}

void Engine::Present() {
  if (presentedFrame_ == time_.frameCount - 1) {
    // The frame's own deltas, to the bit: the clocks are sums of them.
    presentDeltaTime_ = time_.deltaTime;
    presentUnscaledDeltaTime_ = time_.unscaledDeltaTime;
  } else {
    presentDeltaTime_ = static_cast<float>(time_.time - presentedTime_);
    presentUnscaledDeltaTime_ = static_cast<float>(time_.unscaledTime - presentedUnscaledTime_);
  }
  const bool again = presentedFrame_ == time_.frameCount;
  presentedFrame_ = time_.frameCount;
  presentedTime_ = time_.time;
  presentedUnscaledTime_ = time_.unscaledTime;
  RunHook(kPresentHook, &Behaviour::skipPresentUpdate_, [](Behaviour& b) { b.PresentUpdate(); });
  // A second look in the same frame moves no particle (not even the fraction of one owed).
  if (!again) particles_->Step(presentDeltaTime_);
  render_->UpdateVisibility();
}

void Engine::Step(float unscaledSeconds) {
  current = this;
  input_->BeginFrame();
  if (frameTap_) frameTap_(unscaledSeconds);
  float dt = std::clamp(unscaledSeconds, 0.0f, time_.maximumDeltaTime);
  ++time_.frameCount;
  time_.unscaledDeltaTime = dt;
  // Out of focus the game stands still, whatever the time scale: the scale is the game's own
  // switch, so coming back never undoes a pause.
  time_.deltaTime = hasFocus() ? dt * std::max(0.0f, time_.timeScale) : 0.0f;
  time_.unscaledTime += dt;
  time_.time += time_.deltaTime;

  ui_->Process();
  RunStarts();
  RunFixedSteps();

  RunHook(kUpdateHook, &Behaviour::skipUpdate_, [](Behaviour& b) { b.Update(); });
  RunSequences();
  RunHook(kLateUpdateHook, &Behaviour::skipLateUpdate_, [](Behaviour& b) { b.LateUpdate(); });
  if (frameDrawn())
    Present();
  else
    particles_->Idle(time_.deltaTime);
  queue_.RunDue(time_.unscaledTime);
  RunTimedActions();
  if (frameRenderer_) frameRenderer_();

  RunPendingDestroys();
  if (pendingSceneLoad_ >= 0) {
    int index = pendingSceneLoad_;
    pendingSceneLoad_ = -1;
    DoSceneLoad(index);
  }
  OrderBehaviours();
  FlushStore();
  input_->EndFrame();
}

}  // namespace engine
