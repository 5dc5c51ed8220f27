// The Box2D world behind Physics2D, Rigidbody2D and the colliders.
//
// Components enter the world in OnEnable and leave it in OnDisable. Everything else that game
// code changes by plain field writes or transform moves (shape sizes, offsets, scale, layers,
// body settings, poses) is picked up by Sync, which runs before every step and before a query
// when something entered the world since the last one. Box2D callbacks only record; the
// world is never changed while it is locked.
//
// Static circles (the field's coins, gems and food: thousands of them) are not Box2D bodies of
// their own but fixtures of a few static "cell" bodies that sit at the origin, each fixture
// placed at its world position. Box2D walks its body list several times a step, so a body per
// item made every step pay for every resting item. The broadphase sees exactly the proxies,
// boxes and calls it saw with a body per item, and the world positions are worked out with
// Box2D's own arithmetic, so contacts, their order and every overlap test come out the same.
#include "engine/physics/Physics2D.h"

#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {
namespace {

constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
// Box extents below this are clamped, so no polygon degenerates.
constexpr float kMinHalfExtent = 1e-4f;
constexpr float kMinMass = 1e-4f;
// Rays longer than this are cut to it: Box2D needs a finite segment.
constexpr float kMaxRayDistance = 1e5f;
// A fixture whose body moved farther in one step than this fraction of the fixture's inner
// radius is swept for sensors it passed through without overlapping them at either end.
constexpr float kSweepFraction = 0.5f;
// Side of the square cells that group static circles onto shared bodies, in world units. A
// cell body's contact list is walked when a pair is added or a fixture leaves, and its fixture
// list when one leaves, so cells stay small; but Box2D walks every body several times a step,
// and a big arena has thousands of cells (at 1,000 fish about 1,200 of 16 units, against
// 4,800 of 8). A circle stays on the cell it entered in, wherever it moves.
constexpr float kCellSize = 16;
// Scratch lists' room from the start, and each collider state's room for its chain to a body.
constexpr std::size_t kScratchRoom = 256;
constexpr std::size_t kChainRoom = 4;

b2Vec2 ToB2(Vec2 v) {
  return {v.x, v.y};
}
Vec2 FromB2(b2Vec2 v) {
  return {v.x, v.y};
}

b2BodyType ToB2(BodyType t) {
  switch (t) {
    case BodyType::Kinematic:
      return b2_kinematicBody;
    case BodyType::Static:
      return b2_staticBody;
    case BodyType::Dynamic:
      break;
  }
  return b2_dynamicBody;
}

int LayerOf(const GameObject& o) {
  return std::clamp(o.layer(), 0, 31);
}

// Angle in radians of a rotation's x axis seen in the view plane.
float PlaneAngle(Quat q) {
  Vec3 a = q * Vec3{1, 0, 0};
  return std::atan2(a.y, a.x);
}

struct BodyPose {
  b2Vec2 position;
  float angle;
};

BodyPose PoseOf(const Transform& t) {
  return {ToB2(t.position().xy()), PlaneAngle(t.rotation())};
}

enum class ShapeKind { None, Circle, Box };

// A collider's shape in its body's frame. Circles use hx as the radius and ignore the angle.
struct Geometry {
  float cx = 0, cy = 0, angle = 0, hx = 0, hy = 0;
  bool operator==(const Geometry&) const = default;
};

std::uint64_t CellKey(b2Vec2 p) {
  auto cell = [](float v) -> std::uint32_t {
    float c = std::floor(v / kCellSize);
    if (!(c > -1e9f && c < 1e9f)) c = 0;  // far away or not a number: one cell for all
    return static_cast<std::uint32_t>(static_cast<std::int32_t>(c));
  };
  return (std::uint64_t{cell(p.x)} << 32) | cell(p.y);
}

}  // namespace

struct Rigidbody2D::State {
  Rigidbody2D* owner = nullptr;
  b2Body* body = nullptr;
  std::size_t index = 0;            // in Impl::bodies
  std::uint64_t syncedVersion = 0;  // the transform's WorldVersion the body pose matches
  bool refresh = false;             // a fixture changed shape: its broadphase proxy is stale
  bool hasMove = false;
  bool jump = false;  // the move is longer than Box2D lets a body travel in one step
  b2Vec2 moveTarget{0, 0};
  b2Vec2 savedVelocity{0, 0};
  b2Vec2 stepStart{0, 0};  // position when the current step began
  std::vector<Collider2D::State*> colliders;
};

// What a resting collider's sync reads comes first, in the first two cache lines.
struct alignas(64) Collider2D::State {
  Collider2D* owner = nullptr;
  // The owner's object and transform, which never change: read from here, the sync of a
  // resting collider waits on one less load, and the next ones can be fetched early.
  GameObject* object = nullptr;
  const Transform* transform = nullptr;
  b2Fixture* fixture = nullptr;        // nullptr: waiting for its Rigidbody2D to enter
  Rigidbody2D::State* body = nullptr;  // the body it is a fixture of, or nullptr
  b2Body* ownBody = nullptr;           // its own static body when no Rigidbody2D is above it
  b2Body* cellBody = nullptr;          // a static circle: the shared body it is a fixture of
  // Own or cell body: the WorldVersion its pose was taken at.
  std::uint64_t ownVersion = 0;
  // The shape settings its geometry was taken with, so a resting collider (a pickup of a
  // field of thousands) costs a compare per step, not a shape rebuild.
  std::array<float, 4> shapeParams{};
  ShapeKind kind = ShapeKind::None;
  int layer = 0;
  bool sensor = true;
  std::size_t index = 0;  // in Impl::colliders
  Geometry geometry;
  // Transforms from the collider's object up to its body's object, exclusive: a change means
  // the hierarchy was rearranged and the nearest body may be another one.
  std::vector<const Transform*> chain;
  // On a body: what `geometry` was worked out from besides shapeParams, so a collider riding
  // a moving body is not reshaped every step: the local versions of the chain's transforms
  // and the body's world scale.
  std::vector<std::uint64_t> chainVersions;
  Vec3 bodyScale{};
};

struct Physics2D::Impl final : b2ContactFilter, b2ContactListener {
  explicit Impl(Engine& e);
  ~Impl() override;
  Impl(const Impl&) = delete;
  Impl& operator=(const Impl&) = delete;

  // b2ContactFilter: the collision matrix on the colliders' current layers.
  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
  // b2ContactListener: records begun contacts for DispatchTriggers.
  void BeginContact(b2Contact* contact) override;

  void AddBody(Rigidbody2D& rb);
  void RemoveBody(Rigidbody2D& rb);
  void AddCollider(Collider2D& c);
  void RemoveCollider(Collider2D& c);
  // Makes the collider a fixture of its nearest body, of a static body of its own, or leaves
  // it waiting when that body is not in the world.
  void Attach(Collider2D::State& s) {
    Join(s);
    syncDue[s.index] = CheckedEverySync(s);
  }
  void Join(Collider2D::State& s);
  void Detach(Collider2D::State& s);
  void ApplySettings(Rigidbody2D::State& b);

  void Sync();
  // The collider is checked again at the next sync.
  void Due(const Collider2D::State& st) { syncDue[st.index] = 1; }
  // Whether the next sync checks the collider when nothing reported a change: one waiting for
  // its body, and a static one of another shape. A static circle and a collider on a body
  // change only through their settings, their layer or the transforms above them.
  static std::uint8_t CheckedEverySync(const Collider2D::State& st) {
    return st.cellBody || st.body ? 0 : 1;
  }
  // The transforms above a static circle or a collider on a body report, from now on, the
  // changes that reach its shape.
  static void ReportChangesAbove(const Collider2D::State& st);
  // Every collider on `o`, and on `o` and below it, is due.
  void DueOn(const GameObject& o);
  void LayerChanged(const GameObject& o);
  void DueFrom(const GameObject& o);
  std::unique_ptr<Collider2D::State> EraseCollider(std::size_t i);
  void SyncIfDirty() {
    if (dirty) Sync();
  }
  void SyncCollider(Collider2D::State& s);
  void SyncBody(Rigidbody2D::State& b);
  void Step(float dt);
  void Sweep();
  void Dispatch();

  // Fills `chain` with the transforms from `from` up to `to`, exclusive; false when `to` is
  // not `from` or one of its ancestors.
  static bool ChainTo(const Transform& from, const Transform* to,
                      std::vector<const Transform*>& chain);
  static std::array<float, 4> ShapeParams(const Collider2D& c, ShapeKind kind);
  // Whether `versions` holds the chain's local versions; if not, it is made to.
  static bool SameVersions(const std::vector<const Transform*>& chain,
                           std::vector<std::uint64_t>& versions) {
    bool same = versions.size() == chain.size();
    if (same)
      for (std::size_t i = 0; i < chain.size() && same; ++i)
        same = chain[i]->version() == versions[i];
    if (!same) {
      versions.clear();
      for (const Transform* t : chain) versions.push_back(t->version());
    }
    return same;
  }
  Geometry ShapeIn(const Collider2D::State& s, const Transform& bodyTransform,
                   const std::vector<const Transform*>& chain) const;
  b2Fixture* MakeFixture(b2Body* body, Collider2D::State& s, const Geometry& g);
  // A static circle's geometry in world space, for a fixture of a cell body: the centre Box2D
  // would compute from a body at `pose`.
  Geometry OnCell(const Geometry& g, const BodyPose& pose);
  b2Body* CellBodyAt(b2Vec2 p);
  static void Reshape(b2Fixture* f, ShapeKind kind, const Geometry& g);
  Collider2D* OverlapPointNow(Vec2 point, LayerMask mask);
  static Collider2D::State* StateOf(b2Fixture* f) {
    return reinterpret_cast<Collider2D::State*>(f->GetUserData().pointer);
  }
  static Rigidbody2D::State* StateOf(b2Body* b) {
    return reinterpret_cast<Rigidbody2D::State*>(b->GetUserData().pointer);
  }
  // The layer of a fixture's object is kept in the fixture's group (the collision matrix, not
  // Box2D's own filter, decides what touches, so Box2D never reads it), written whenever the
  // object's layer changes: a query or a pairing reads it from the fixture at hand, not from
  // two objects elsewhere in memory.
  static int LayerIn(const b2Fixture* f) { return f->GetFilterData().groupIndex; }
  static void KeepLayer(b2Fixture* f, int layer) {
    const_cast<b2Filter&>(f->GetFilterData()).groupIndex = static_cast<std::int16_t>(layer);
  }
  // On the collider object's current layer, which may have changed since the last Sync.
  static bool Layered(b2Fixture* f, LayerMask mask) { return (mask & LayerBit(LayerIn(f))) != 0; }

  Engine& engine;
  b2World world{b2Vec2(0, 0)};
  bool matrix[32][32];
  bool matrixChanged = false;
  bool dirty = false;  // something entered the world since the last Sync
  std::vector<std::unique_ptr<Rigidbody2D::State>> bodies;
  std::vector<std::unique_ptr<Collider2D::State>> colliders;
  // By place in `colliders`: whether the next sync checks it. The field's thousands of resting
  // circles and a crowd's fish are skipped until a setting, their layer or a transform above
  // them changes.
  std::vector<std::uint8_t> syncDue;
  // States of colliders and bodies that left, kept with their lists' storage for the next to
  // enter: pickups and fish leave and come back all the time, and a frame should allocate
  // nothing.
  std::vector<std::unique_ptr<Collider2D::State>> spareColliders;
  std::vector<std::unique_ptr<Rigidbody2D::State>> spareBodies;
  // Cell bodies by CellKey; kept when they empty, so a cell that fills again costs nothing.
  std::unordered_map<std::uint64_t, b2Body*> cells;
  // A body with no fixtures that only turns angles into Box2D rotations, so rotated static
  // circles are placed with the same sine and cosine as a body of their own would be.
  b2Body* poser = nullptr;
  struct Began {
    Ref<Collider2D> a, b;
  };
  std::vector<Began> began;
  std::vector<Began> dispatching;
  // Reused scratch, so a step allocates nothing once warm.
  std::vector<const Transform*> chainScratch;
  std::vector<std::size_t> dueScratch;  // places of the colliders a sync checks
  std::vector<Collider2D::State*> detachScratch;
  std::vector<Collider2D*> belowScratch;
  std::vector<b2Fixture*> sweepCandidates;
  std::vector<std::pair<const b2Fixture*, const b2Fixture*>> sweptPairs;
};

namespace {

// Takes the element at `i` out of `v`, moving the last one into its place.
template <typename T>
std::unique_ptr<T> EraseAt(std::vector<std::unique_ptr<T>>& v, std::size_t i) {
  std::unique_ptr<T> gone = std::move(v[i]);
  if (i + 1 != v.size()) {
    v[i] = std::move(v.back());
    v[i]->index = i;
  }
  v.pop_back();
  return gone;
}

}  // namespace

Physics2D::Impl::Impl(Engine& e) : engine(e) {
  for (auto& row : matrix)
    for (bool& v : row) v = true;
  world.SetContactFilter(this);
  world.SetContactListener(this);
  // Teleported bodies must see their new contacts, and sleeping bodies would not.
  world.SetAllowSleeping(false);
  // No force is ever applied (impulses and velocities only, no gravity), so there are none to
  // clear after each step: a walk over every body, the cells' included, saved.
  world.SetAutoClearForces(false);
  // Room for a busy step's contacts and sweeps from the start, so the first deaths and
  // returns of a match do not grow them.
  began.reserve(kScratchRoom);
  dispatching.reserve(kScratchRoom);
  sweepCandidates.reserve(kScratchRoom);
  sweptPairs.reserve(kScratchRoom);
}

Physics2D::Impl::~Impl() {
  // The engine removes every component before it goes; this covers any left behind.
  for (auto& c : colliders) c->owner->state_ = nullptr;
  for (auto& b : bodies) b->owner->state_ = nullptr;
}

bool Physics2D::Impl::ShouldCollide(b2Fixture* a, b2Fixture* b) {
  return matrix[LayerIn(a)][LayerIn(b)];
}

void Physics2D::Impl::BeginContact(b2Contact* contact) {
  began.push_back({StateOf(contact->GetFixtureA())->owner, StateOf(contact->GetFixtureB())->owner});
}

// ---- entering and leaving -------------------------------------------------------------

void Physics2D::Impl::AddBody(Rigidbody2D& rb) {
  if (rb.state_) return;
  std::unique_ptr<Rigidbody2D::State> owned;
  if (spareBodies.empty()) {
    owned = std::make_unique<Rigidbody2D::State>();
    // Room to keep every state there is once it leaves: a body leaving in play allocates nothing.
    if (spareBodies.capacity() < bodies.size() + 1) spareBodies.reserve(2 * (bodies.size() + 1));
  } else {
    owned = std::move(spareBodies.back());
    spareBodies.pop_back();
    std::vector<Collider2D::State*> list = std::move(owned->colliders);
    list.clear();
    *owned = Rigidbody2D::State{};
    owned->colliders = std::move(list);
  }
  Rigidbody2D::State& s = *owned;
  s.owner = &rb;
  b2BodyDef def;
  def.type = ToB2(rb.bodyType);
  BodyPose pose = PoseOf(rb.transform());
  def.position = pose.position;
  def.angle = pose.angle;
  // Game code owns the rotation; a body that Box2D turned would fight it on write-back.
  def.fixedRotation = true;
  def.allowSleep = false;
  def.linearDamping = std::max(0.0f, rb.linearDamping);
  def.userData.pointer = reinterpret_cast<std::uintptr_t>(&s);
  s.body = world.CreateBody(&def);
  s.syncedVersion = rb.transform().WorldVersion();
  ApplySettings(s);
  rb.state_ = &s;
  s.index = bodies.size();
  bodies.push_back(std::move(owned));
  dirty = true;

  // Colliders already in the world whose nearest body this is move onto it.
  std::vector<Collider2D*>& below = belowScratch;
  below.clear();
  rb.gameObject().GetComponentsInChildren(below);
  for (Collider2D* c : below) {
    Collider2D::State* cs = c->state_;
    if (!cs || cs->body == &s || c->attachedRigidbody() != &rb) continue;
    Detach(*cs);
    Attach(*cs);
  }
}

void Physics2D::Impl::RemoveBody(Rigidbody2D& rb) {
  Rigidbody2D::State* s = rb.state_;
  if (!s) return;
  std::vector<Collider2D::State*>& attached = detachScratch;
  attached.assign(s->colliders.begin(), s->colliders.end());
  for (Collider2D::State* c : attached) {
    c->fixture = nullptr;  // destroyed with the body
    c->body = nullptr;
  }
  world.DestroyBody(s->body);
  rb.state_ = nullptr;
  spareBodies.push_back(EraseAt(bodies, s->index));
  // While the body is merely disabled its colliders wait for it; when it is being destroyed,
  // Sync finds them another body on its next pass. (Attaching never leaves a body.)
  for (Collider2D::State* c : attached) Attach(*c);
  if (!attached.empty()) dirty = true;
}

void Physics2D::Impl::AddCollider(Collider2D& c) {
  if (c.state_) return;
  ShapeKind kind = ShapeKind::None;
  if (dynamic_cast<CircleCollider2D*>(&c))
    kind = ShapeKind::Circle;
  else if (dynamic_cast<BoxCollider2D*>(&c))
    kind = ShapeKind::Box;
  if (kind == ShapeKind::None) return;  // a bare Collider2D has no shape
  std::unique_ptr<Collider2D::State> owned;
  if (spareColliders.empty()) {
    owned = std::make_unique<Collider2D::State>();
    // Room for the chain to a body a few objects up: states go from collider to collider, and
    // one that comes back into play under a body must not grow it then.
    owned->chain.reserve(kChainRoom);
    owned->chainVersions.reserve(kChainRoom);
    // Room to keep every state there is once it leaves: a collider leaving in play allocates
    // nothing.
    if (spareColliders.capacity() < colliders.size() + 1)
      spareColliders.reserve(2 * (colliders.size() + 1));
  } else {
    owned = std::move(spareColliders.back());
    spareColliders.pop_back();
    // A fresh state, on the storage of the old one's lists.
    std::vector<const Transform*> chain = std::move(owned->chain);
    std::vector<std::uint64_t> versions = std::move(owned->chainVersions);
    chain.clear();
    versions.clear();
    *owned = Collider2D::State{};
    owned->chain = std::move(chain);
    owned->chainVersions = std::move(versions);
  }
  Collider2D::State& s = *owned;
  s.owner = &c;
  s.object = &c.gameObject();
  s.transform = &s.object->transform();
  s.kind = kind;
  c.state_ = &s;
  s.index = colliders.size();
  colliders.push_back(std::move(owned));
  syncDue.push_back(1);
  if (dueScratch.capacity() < colliders.size()) dueScratch.reserve(2 * colliders.size());
  Attach(s);
  dirty = true;
}

void Physics2D::Impl::RemoveCollider(Collider2D& c) {
  Collider2D::State* s = c.state_;
  if (!s) return;
  Detach(*s);
  c.state_ = nullptr;
  spareColliders.push_back(EraseCollider(s->index));
}

std::unique_ptr<Collider2D::State> Physics2D::Impl::EraseCollider(std::size_t i) {
  syncDue[i] = syncDue.back();
  syncDue.pop_back();
  return EraseAt(colliders, i);
}

void Physics2D::Impl::ReportChangesAbove(const Collider2D::State& st) {
  // A static circle lies where its transform's world pose puts it: every change above it
  // counts. A collider on a body has its shape in the body's frame: every change between it
  // and the body counts, and from the body up only scales (the body's world scale) and new
  // parents; the body's own moves are the sync's of bodies. Up to the root every time: a
  // parent that reported already may have been moved under one that does not.
  const Transform* bodyAt = st.body ? &st.body->owner->transform() : nullptr;
  std::uint8_t kinds = Transform::kAnyChange;
  for (Transform* t = &st.object->transform(); t; t = t->parent()) {
    if (t == bodyAt) kinds = Transform::kScaled | Transform::kReparented;
    t->ReportChanges(kinds);
  }
}

void Physics2D::Impl::LayerChanged(const GameObject& o) {
  // The fixtures take the layer at once; the contacts are filtered again at the next sync.
  for (const auto& c : o.components())
    if (auto* collider = dynamic_cast<Collider2D*>(c.get()); collider && collider->state_) {
      Collider2D::State& st = *collider->state_;
      if (st.fixture) KeepLayer(st.fixture, LayerOf(o));
      Due(st);
    }
}

void Physics2D::Impl::DueOn(const GameObject& o) {
  for (const auto& c : o.components())
    if (auto* collider = dynamic_cast<Collider2D*>(c.get()); collider && collider->state_)
      Due(*collider->state_);
}

void Physics2D::Impl::DueFrom(const GameObject& o) {
  DueOn(o);
  for (const auto& child : o.children()) DueFrom(*child);
}

void Physics2D::Impl::Join(Collider2D::State& s) {
  Collider2D& c = *s.owner;
  s.layer = LayerOf(c.gameObject());
  s.sensor = c.isTrigger_;
  Rigidbody2D* rb = c.attachedRigidbody();
  if (rb) {
    Rigidbody2D::State* b = rb->state_;
    if (!b) return;  // rejoins when the body enters
    if (!ChainTo(c.transform(), &rb->transform(), s.chain)) return;
    s.body = b;
    b->colliders.push_back(&s);
    s.shapeParams = ShapeParams(c, s.kind);
    SameVersions(s.chain, s.chainVersions);
    s.bodyScale = rb->transform().lossyScale();
    s.geometry = ShapeIn(s, rb->transform(), s.chain);
    s.fixture = MakeFixture(b->body, s, s.geometry);
    ReportChangesAbove(s);
    return;
  }
  const Transform& t = c.transform();
  BodyPose pose = PoseOf(t);
  s.ownVersion = t.WorldVersion();
  s.chain.clear();
  s.shapeParams = ShapeParams(c, s.kind);
  s.geometry = ShapeIn(s, t, s.chain);
  if (s.kind == ShapeKind::Circle) {
    Geometry w = OnCell(s.geometry, pose);
    s.cellBody = CellBodyAt(b2Vec2(w.cx, w.cy));
    s.fixture = MakeFixture(s.cellBody, s, w);
    ReportChangesAbove(s);
    return;
  }
  b2BodyDef def;
  def.type = b2_staticBody;
  def.position = pose.position;
  def.angle = pose.angle;
  s.ownBody = world.CreateBody(&def);
  s.fixture = MakeFixture(s.ownBody, s, s.geometry);
}

Geometry Physics2D::Impl::OnCell(const Geometry& g, const BodyPose& pose) {
  b2Rot q;
  if (pose.angle == 0) {
    q.SetIdentity();
  } else {
    if (!poser) {
      b2BodyDef def;
      def.type = b2_staticBody;
      poser = world.CreateBody(&def);
    }
    // Setting a body's transform flags the world for new contacts, which every caller of
    // this is about to do anyway with a new or moved fixture.
    poser->SetTransform(poser->GetPosition(), pose.angle);
    q = poser->GetTransform().q;
  }
  // As Box2D places a circle of a body: position + rotation * centre.
  b2Vec2 c = pose.position + b2Mul(q, b2Vec2(g.cx, g.cy));
  Geometry w;
  w.cx = c.x;
  w.cy = c.y;
  w.hx = w.hy = g.hx;
  return w;
}

b2Body* Physics2D::Impl::CellBodyAt(b2Vec2 p) {
  b2Body*& body = cells[CellKey(p)];
  if (!body) {
    b2BodyDef def;
    def.type = b2_staticBody;
    body = world.CreateBody(&def);
  }
  return body;
}

void Physics2D::Impl::Detach(Collider2D::State& s) {
  if (s.body) {
    auto& list = s.body->colliders;
    list.erase(std::remove(list.begin(), list.end(), &s), list.end());
    if (s.fixture) s.body->body->DestroyFixture(s.fixture);
    // Destroying a fixture resets the body's mass.
    ApplySettings(*s.body);
  }
  if (s.ownBody) world.DestroyBody(s.ownBody);
  // The same proxies and contacts go as with a body of its own.
  if (s.cellBody && s.fixture) s.cellBody->DestroyFixture(s.fixture);
  s.body = nullptr;
  s.ownBody = nullptr;
  s.cellBody = nullptr;
  s.fixture = nullptr;
  syncDue[s.index] = 1;
}

void Physics2D::Impl::ApplySettings(Rigidbody2D::State& b) {
  const Rigidbody2D& rb = *b.owner;
  b2Body* body = b.body;
  b2BodyType type = ToB2(rb.bodyType);
  if (body->GetType() != type) body->SetType(type);
  float damping = std::max(0.0f, rb.linearDamping);
  if (body->GetLinearDamping() != damping) body->SetLinearDamping(damping);
  float mass = std::max(kMinMass, rb.mass);
  if (type == b2_dynamicBody && body->GetMass() != mass) {
    b2MassData md;
    md.mass = mass;
    md.center.SetZero();
    md.I = 0;
    body->SetMassData(&md);
  }
}

// ---- shapes ---------------------------------------------------------------------------

bool Physics2D::Impl::ChainTo(const Transform& from, const Transform* to,
                              std::vector<const Transform*>& chain) {
  chain.clear();
  const Transform* t = &from;
  for (; t && t != to; t = t->parent()) chain.push_back(t);
  return t != nullptr;
}

std::array<float, 4> Physics2D::Impl::ShapeParams(const Collider2D& c, ShapeKind kind) {
  if (kind == ShapeKind::Circle)
    return {static_cast<const CircleCollider2D&>(c).radius_, 0, c.offset_.x, c.offset_.y};
  const Vec2 size = static_cast<const BoxCollider2D&>(c).size_;
  return {size.x, size.y, c.offset_.x, c.offset_.y};
}

Geometry Physics2D::Impl::ShapeIn(const Collider2D::State& s, const Transform& bodyTransform,
                                  const std::vector<const Transform*>& chain) const {
  // Composed down from the body's object with the engine's own rules (world point of a
  // local point = position + rotation * (lossyScale x point)), in the body's frame, so the
  // result does not depend on where the body is and only changes when the shape does.
  Vec3 pos{};
  Quat rot{};
  Vec3 lossy = bodyTransform.lossyScale();
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    const Transform& t = **it;
    pos = pos + rot * Vec3::Scale(lossy, t.localPosition());
    rot = rot * t.localRotation();
    lossy = Vec3::Scale(lossy, t.localScale());
  }
  const Collider2D& c = *s.owner;
  Vec3 center = pos + rot * Vec3::Scale(lossy, Vec3{c.offset_.x, c.offset_.y, 0});
  Geometry g;
  g.cx = center.x;
  g.cy = center.y;
  if (s.kind == ShapeKind::Circle) {
    float r = std::max(0.0f, static_cast<const CircleCollider2D&>(c).radius_);
    g.hx = g.hy = r * std::max(std::fabs(lossy.x), std::fabs(lossy.y));
  } else {
    Vec2 size = static_cast<const BoxCollider2D&>(c).size_;
    g.angle = PlaneAngle(rot);
    g.hx = std::max(kMinHalfExtent, 0.5f * std::fabs(size.x * lossy.x));
    g.hy = std::max(kMinHalfExtent, 0.5f * std::fabs(size.y * lossy.y));
  }
  return g;
}

b2Fixture* Physics2D::Impl::MakeFixture(b2Body* body, Collider2D::State& s, const Geometry& g) {
  b2CircleShape circle;
  b2PolygonShape box;
  b2FixtureDef def;
  if (s.kind == ShapeKind::Circle) {
    circle.m_p.Set(g.cx, g.cy);
    circle.m_radius = g.hx;
    def.shape = &circle;
  } else {
    box.SetAsBox(g.hx, g.hy, b2Vec2(g.cx, g.cy), g.angle);
    def.shape = &box;
  }
  // Mass comes from Rigidbody2D::mass, not from the shapes.
  def.density = 0;
  def.isSensor = s.sensor;
  def.filter.groupIndex = static_cast<std::int16_t>(LayerOf(*s.object));
  def.userData.pointer = reinterpret_cast<std::uintptr_t>(&s);
  return body->CreateFixture(&def);
}

void Physics2D::Impl::Reshape(b2Fixture* f, ShapeKind kind, const Geometry& g) {
  // In place, so the fixture keeps its contacts: a fish that grows while touching something
  // does not touch it again. The caller re-syncs the body's proxies.
  if (kind == ShapeKind::Circle) {
    auto* circle = static_cast<b2CircleShape*>(f->GetShape());
    circle->m_p.Set(g.cx, g.cy);
    circle->m_radius = g.hx;
  } else {
    static_cast<b2PolygonShape*>(f->GetShape())->SetAsBox(g.hx, g.hy, b2Vec2(g.cx, g.cy), g.angle);
  }
}

// ---- sync -----------------------------------------------------------------------------

void Physics2D::Impl::Sync() {
  dirty = false;
  if (matrixChanged) {
    matrixChanged = false;
    for (auto& c : colliders)
      if (c->fixture) c->fixture->Refilter();
  }
  // A collider nothing changed for is not due and costs a byte's read. The due ones are each
  // a few loads from memory far apart: listed first, the states further on, and then what
  // they point to, are fetched ahead. A sync changes nothing in the collider list, so the
  // places stay right.
  dueScratch.clear();
  for (std::size_t i = 0; i < colliders.size(); ++i)
    if (syncDue[i]) dueScratch.push_back(i);
  constexpr std::size_t kStateAhead = 16, kPartsAhead = 8, kBodyAhead = 4;
  const std::size_t due = dueScratch.size();
  for (std::size_t k = 0; k < due; ++k) {
    if (k + kStateAhead < due) {
      const char* ahead =
          reinterpret_cast<const char*>(colliders[dueScratch[k + kStateAhead]].get());
      __builtin_prefetch(ahead);
      __builtin_prefetch(ahead + 64);
    }
    if (k + kPartsAhead < due) {
      const Collider2D::State& next = *colliders[dueScratch[k + kPartsAhead]];
      // The collider's settings and shape, its transform with the object's layer and parent
      // just before it, and its body's state.
      __builtin_prefetch(next.owner);
      __builtin_prefetch(reinterpret_cast<const char*>(next.owner) + sizeof(Collider2D));
      __builtin_prefetch(next.transform);
      __builtin_prefetch(reinterpret_cast<const char*>(next.transform) - 32);
      if (next.body) __builtin_prefetch(next.body);
    }
    if (k + kBodyAhead < due) {
      // The body's transform, reached through its component.
      const Collider2D::State& next = *colliders[dueScratch[k + kBodyAhead]];
      if (next.body) __builtin_prefetch(&next.body->owner->transform());
    }
    Collider2D::State& st = *colliders[dueScratch[k]];
    SyncCollider(st);
    syncDue[dueScratch[k]] = CheckedEverySync(st);
  }
  for (auto& b : bodies) SyncBody(*b);
}

void Physics2D::Impl::SyncCollider(Collider2D::State& s) {
  Collider2D& c = *s.owner;
  if (!s.fixture) {
    // Waiting: its body is disabled, or gone and another one (or none) is nearest now.
    Attach(s);
    return;
  }
  const Transform& t = *s.transform;
  if (s.body) {
    const Transform& bt = s.body->owner->transform();
    bool rearranged = false;
    if (!ChainTo(t, &bt, chainScratch) || chainScratch != s.chain) {
      if (c.attachedRigidbody() != s.body->owner) {
        Detach(s);
        Attach(s);
        return;
      }
      s.chain = chainScratch;
      rearranged = true;
      ReportChangesAbove(s);
    }
    // The shape in the body's frame depends only on these; the body's own moves leave it.
    const std::array<float, 4> params = ShapeParams(c, s.kind);
    const Vec3 scale = bt.lossyScale();
    const bool sameVersions = SameVersions(s.chain, s.chainVersions);
    if (rearranged || !sameVersions || params != s.shapeParams || !(scale == s.bodyScale)) {
      s.shapeParams = params;
      s.bodyScale = scale;
      Geometry g = ShapeIn(s, bt, s.chain);
      if (g != s.geometry) {
        s.geometry = g;
        Reshape(s.fixture, s.kind, g);
        s.body->refresh = true;
      }
    }
  } else {
    std::uint64_t v = t.WorldVersion();
    bool moved = v != s.ownVersion;
    if (moved) {
      // Moved or rearranged: it may have come under a body.
      if (c.attachedRigidbody()) {
        Detach(s);
        Attach(s);
        return;
      }
      s.ownVersion = v;
      // Rearranged, it may have new parents to hear from.
      if (s.cellBody) ReportChangesAbove(s);
    }
    const std::array<float, 4> params = ShapeParams(c, s.kind);
    bool reshaped = false;
    if (moved || params != s.shapeParams) {
      s.shapeParams = params;
      Geometry g = ShapeIn(s, t, s.chain);
      reshaped = g != s.geometry;
      if (reshaped) {
        s.geometry = g;
        Reshape(s.fixture, s.kind, g);
      }
    }
    if (s.cellBody) {
      if (moved || reshaped) {
        Geometry w = OnCell(s.geometry, PoseOf(t));
        auto* circle = static_cast<b2CircleShape*>(s.fixture->GetShape());
        circle->m_p.Set(w.cx, w.cy);
        circle->m_radius = w.hx;
        // Re-synchronises the cell's proxies: only this one has a new box, the others stay
        // where they are in the broadphase.
        s.cellBody->SetTransform(s.cellBody->GetPosition(), s.cellBody->GetAngle());
      }
    } else if (moved) {
      BodyPose pose = PoseOf(t);
      s.ownBody->SetTransform(pose.position, pose.angle);
    } else if (reshaped) {
      s.ownBody->SetTransform(s.ownBody->GetPosition(), s.ownBody->GetAngle());
    }
  }
  if (c.isTrigger_ != s.sensor) {
    s.sensor = c.isTrigger_;
    s.fixture->SetSensor(s.sensor);
  }
  int layer = LayerOf(*s.object);
  if (layer != s.layer) {
    s.layer = layer;
    s.fixture->Refilter();
  }
}

void Physics2D::Impl::SyncBody(Rigidbody2D::State& b) {
  ApplySettings(b);
  const Transform& t = b.owner->transform();
  std::uint64_t v = t.WorldVersion();
  if (v != b.syncedVersion) {
    // Game code moved it: teleport.
    BodyPose pose = PoseOf(t);
    b.body->SetTransform(pose.position, pose.angle);
    b.syncedVersion = v;
  } else if (b.refresh) {
    b.body->SetTransform(b.body->GetPosition(), b.body->GetAngle());
  }
  b.refresh = false;
}

// ---- the step -------------------------------------------------------------------------

void Physics2D::Impl::Step(float dt) {
  Sync();
  if (dt <= 0) return;
  for (auto& bp : bodies) {
    Rigidbody2D::State& b = *bp;
    b2Body* body = b.body;
    b.stepStart = body->GetPosition();
    b.jump = false;
    if (!b.hasMove) continue;
    b2Vec2 d = b.moveTarget - body->GetPosition();
    if (body->GetType() == b2_staticBody) {
      body->SetTransform(b.moveTarget, body->GetAngle());
      continue;
    }
    b.savedVelocity = body->GetLinearVelocity();
    b2Vec2 v = (1.0f / dt) * d;
    // Box2D damps the velocity before moving the body by it.
    if (body->GetType() == b2_dynamicBody) v *= 1.0f + dt * body->GetLinearDamping();
    body->SetLinearVelocity(v);
    b.jump = d.LengthSquared() > b2_maxTranslationSquared;
  }

  world.Step(dt, kVelocityIterations, kPositionIterations);

  bool jumped = false;
  for (auto& bp : bodies) {
    Rigidbody2D::State& b = *bp;
    // Box2D caps a step's travel; the rest of a longer move is a jump.
    if (b.jump && b.body->GetType() != b2_staticBody) {
      b.body->SetTransform(b.moveTarget, b.body->GetAngle());
      jumped = true;
    }
  }
  Sweep();
  // Contacts are evaluated at the start of a Box2D step; this evaluates them at the poses the
  // step ended with, so what this step's movement began is reported after this step. The step
  // has just looked for new pairs and left nothing behind; a jump moved proxies since, and
  // only then does a zero-length step have more to do than update the contacts (it pairs the
  // moved proxies first and clears the world's note that it must).
  if (jumped)
    world.Step(0, kVelocityIterations, kPositionIterations);
  else
    const_cast<b2ContactManager&>(world.GetContactManager()).Collide();

  for (auto& bp : bodies) {
    Rigidbody2D::State& b = *bp;
    b2Body* body = b.body;
    if (b.hasMove && body->GetType() != b2_staticBody) body->SetLinearVelocity(b.savedVelocity);
    bool moved = b.hasMove;
    b.hasMove = false;
    if (body->GetType() == b2_staticBody && !moved) continue;
    Transform& t = b.owner->transform();
    b2Vec2 p = body->GetPosition();
    Vec3 now = t.position();
    if (now.x != p.x || now.y != p.y) t.SetPosition({p.x, p.y, now.z});
    b.syncedVersion = t.WorldVersion();
  }
}

void Physics2D::Impl::Sweep() {
  sweptPairs.clear();
  for (auto& bp : bodies) {
    Rigidbody2D::State& b = *bp;
    b2Body* body = b.body;
    b2Vec2 d = body->GetPosition() - b.stepStart;
    float travel = d.Length();
    if (travel == 0) continue;
    b2Transform end = body->GetTransform();
    b2Transform start(b.stepStart, end.q);
    for (Collider2D::State* fs : b.colliders) {
      b2Fixture* f = fs->fixture;
      float inner = fs->kind == ShapeKind::Circle ? fs->geometry.hx
                                                  : std::min(fs->geometry.hx, fs->geometry.hy);
      if (travel <= kSweepFraction * inner) continue;
      b2AABB a0, a1;
      f->GetShape()->ComputeAABB(&a0, start, 0);
      f->GetShape()->ComputeAABB(&a1, end, 0);
      a0.Combine(a1);
      sweepCandidates.clear();
      struct Collect final : b2QueryCallback {
        std::vector<b2Fixture*>* out;
        bool ReportFixture(b2Fixture* g) override {
          out->push_back(g);
          return true;
        }
      } collect;
      collect.out = &sweepCandidates;
      world.QueryAABB(&collect, a0);
      for (b2Fixture* g : sweepCandidates) {
        b2Body* other = g->GetBody();
        if (other == body || (!f->IsSensor() && !g->IsSensor())) continue;
        if (body->GetType() != b2_dynamicBody && other->GetType() != b2_dynamicBody) continue;
        if (!ShouldCollide(f, g)) continue;
        bool seen = false;
        for (auto& pr : sweptPairs)
          if ((pr.first == f && pr.second == g) || (pr.first == g && pr.second == f)) seen = true;
        if (seen) continue;
        b2Vec2 dOther(0, 0);
        if (Rigidbody2D::State* os = StateOf(other)) dOther = other->GetPosition() - os->stepStart;
        b2Transform otherEnd = other->GetTransform();
        b2Transform otherStart(otherEnd.p - dOther, otherEnd.q);
        // Touching at either end is Box2D's own contact, reported (or not new) already.
        if (b2TestOverlap(f->GetShape(), 0, g->GetShape(), 0, start, otherStart)) continue;
        if (b2TestOverlap(f->GetShape(), 0, g->GetShape(), 0, end, otherEnd)) continue;
        b2ShapeCastInput in;
        in.proxyA.Set(g->GetShape(), 0);
        in.proxyB.Set(f->GetShape(), 0);
        in.transformA = otherStart;
        in.transformB = start;
        in.translationB = d - dOther;
        b2ShapeCastOutput out;
        if (!b2ShapeCast(&out, &in) || out.lambda > 1) continue;
        sweptPairs.emplace_back(f, g);
        began.push_back({fs->owner, StateOf(g)->owner});
      }
    }
  }
}

void Physics2D::Impl::Dispatch() {
  dispatching.swap(began);
  // A side is skipped when its collider has left the world meanwhile (its object went
  // inactive, or it was disabled or destroyed), checked just before each call because the
  // first call may take the other side out.
  auto inWorld = [](Collider2D* c) {
    return c && c->state_ && c->state_->fixture && c->gameObject().activeInHierarchy();
  };
  for (auto& p : dispatching) {
    Collider2D* a = p.a.get();
    Collider2D* b = p.b.get();
    if (inWorld(a) && b) engine.SendTriggerEnter(a->gameObject(), *b);
    a = p.a.get();
    b = p.b.get();
    if (inWorld(b) && a) engine.SendTriggerEnter(b->gameObject(), *a);
  }
  dispatching.clear();
}

// ---- queries --------------------------------------------------------------------------

Collider2D* Physics2D::Impl::OverlapPointNow(Vec2 point, LayerMask mask) {
  struct Find final : b2QueryCallback {
    const Impl* impl;
    b2Vec2 p;
    LayerMask mask;
    Collider2D* hit = nullptr;
    bool ReportFixture(b2Fixture* f) override {
      if (!impl->Layered(f, mask) || !f->TestPoint(p)) return true;
      hit = StateOf(f)->owner;
      return false;
    }
  } find;
  find.impl = this;
  find.p = ToB2(point);
  find.mask = mask;
  b2AABB box;
  box.lowerBound = find.p;
  box.upperBound = find.p;
  world.QueryAABB(&find, box);
  return find.hit;
}

// ---- Box2D's profile timers ------------------------------------------------------------

}  // namespace engine

// Box2D times its steps, islands and contact work for b2World::GetProfile, which this game
// never reads: a clock read per phase of every island, so with every fish an island of its
// own, hundreds of clock reads a step. The library calls these through its dynamic symbols,
// so the program's own definitions take their place, and the profile reads zero.
// Not in the browser build (until this replacement goes): there Box2D is linked statically, so
// its own definitions are already in the program, and its timer has no such members.
#ifndef __EMSCRIPTEN__
b2Timer::b2Timer() : m_start_sec(0), m_start_usec(0) {}
void b2Timer::Reset() {}
float b2Timer::GetMilliseconds() const {
  return 0;
}
#endif  // __EMSCRIPTEN__

namespace engine {

// ---- Physics2D ------------------------------------------------------------------------

Physics2D::Physics2D(Engine& engine) : impl_(std::make_unique<Impl>(engine)) {}
Physics2D::~Physics2D() = default;

void Physics2D::SetLayerCollision(int layerA, int layerB, bool collide) {
  layerA = std::clamp(layerA, 0, 31);
  layerB = std::clamp(layerB, 0, 31);
  if (impl_->matrix[layerA][layerB] == collide) return;
  impl_->matrix[layerA][layerB] = impl_->matrix[layerB][layerA] = collide;
  impl_->matrixChanged = true;
}

bool Physics2D::GetLayerCollision(int layerA, int layerB) const {
  return impl_->matrix[std::clamp(layerA, 0, 31)][std::clamp(layerB, 0, 31)];
}

int Physics2D::OverlapCircle(Vec2 center, float radius, std::span<Collider2D*> results,
                             LayerMask mask) {
  Impl& im = *impl_;
  im.SyncIfDirty();
  if (results.empty()) return 0;
  struct Collect final : b2QueryCallback {
    const Impl* impl;
    b2CircleShape circle;
    b2Transform xf;
    LayerMask mask;
    std::span<Collider2D*> out;
    std::size_t count = 0;
    bool ReportFixture(b2Fixture* f) override {
      if (!impl->Layered(f, mask)) return true;
      if (!b2TestOverlap(&circle, 0, f->GetShape(), 0, xf, f->GetBody()->GetTransform()))
        return true;
      out[count++] = Impl::StateOf(f)->owner;
      return count < out.size();
    }
  } collect;
  collect.impl = &im;
  collect.circle.m_radius = std::max(0.0f, radius);
  collect.xf.Set(ToB2(center), 0);
  collect.mask = mask;
  collect.out = results;
  b2AABB box;
  box.lowerBound = ToB2(center) - b2Vec2(collect.circle.m_radius, collect.circle.m_radius);
  box.upperBound = ToB2(center) + b2Vec2(collect.circle.m_radius, collect.circle.m_radius);
  im.world.QueryAABB(&collect, box);
  return static_cast<int>(collect.count);
}

Collider2D* Physics2D::OverlapPoint(Vec2 point, LayerMask mask) {
  impl_->SyncIfDirty();
  return impl_->OverlapPointNow(point, mask);
}

RaycastHit2D Physics2D::Raycast(Vec2 origin, Vec2 direction, float distance, LayerMask mask) {
  Impl& im = *impl_;
  im.SyncIfDirty();
  if (!(distance >= 0)) return {};
  if (Collider2D* inside = im.OverlapPointNow(origin, mask)) return {inside, origin, 0};
  Vec2 dir = direction.Normalized();
  distance = std::min(distance, kMaxRayDistance);
  if (dir == Vec2{} || distance == 0) return {};
  struct Closest final : b2RayCastCallback {
    const Impl* impl;
    LayerMask mask;
    b2Fixture* hit = nullptr;
    b2Vec2 point{0, 0};
    float fraction = 2;
    float ReportFixture(b2Fixture* f, const b2Vec2& p, const b2Vec2&, float frac) override {
      if (!impl->Layered(f, mask)) return -1;
      if (frac < fraction) {
        hit = f;
        point = p;
        fraction = frac;
      }
      return frac;
    }
  } closest;
  closest.impl = &im;
  closest.mask = mask;
  b2Vec2 p1 = ToB2(origin);
  b2Vec2 p2 = ToB2(origin + dir * distance);
  im.world.RayCast(&closest, p1, p2);
  if (!closest.hit) return {};
  return {Impl::StateOf(closest.hit)->owner, FromB2(closest.point), closest.fraction * distance};
}

RaycastHit2D Physics2D::Linecast(Vec2 a, Vec2 b, LayerMask mask) {
  return Raycast(a, b - a, (b - a).Length(), mask);
}

void Physics2D::SyncTransforms() {
  impl_->Sync();
}
void Physics2D::Step(float dt) {
  impl_->Step(dt);
}
void Physics2D::PoseChanged(const Transform& t) {
  impl_->DueFrom(t.gameObject());
}
void Physics2D::LayerChanged(const GameObject& o) {
  impl_->LayerChanged(o);
}
void Physics2D::DispatchTriggers() {
  impl_->Dispatch();
}
void Physics2D::Add(Rigidbody2D& body) {
  impl_->AddBody(body);
}
void Physics2D::Remove(Rigidbody2D& body) {
  impl_->RemoveBody(body);
}
void Physics2D::Add(Collider2D& collider) {
  impl_->AddCollider(collider);
}
void Physics2D::Remove(Collider2D& collider) {
  impl_->RemoveCollider(collider);
}

// ---- components -----------------------------------------------------------------------

void Rigidbody2D::MovePosition(Vec2 p) {
  if (!state_) {
    transform().SetPosition({p.x, p.y, transform().position().z});
    return;
  }
  state_->hasMove = true;
  state_->moveTarget = ToB2(p);
}

void Rigidbody2D::AddImpulse(Vec2 impulse) {
  if (!state_) return;
  // The mass may have been set since the last step.
  engine().physics().impl().ApplySettings(*state_);
  state_->body->ApplyLinearImpulseToCenter(ToB2(impulse), true);
}

Vec2 Rigidbody2D::velocity() const {
  return state_ ? FromB2(state_->body->GetLinearVelocity()) : Vec2{};
}

void Rigidbody2D::SetVelocity(Vec2 v) {
  if (state_) state_->body->SetLinearVelocity(ToB2(v));
}

Vec2 Rigidbody2D::position() const {
  return state_ ? FromB2(state_->body->GetPosition()) : transform().position().xy();
}

void Rigidbody2D::OnEnable() {
  engine().physics().Add(*this);
}
void Rigidbody2D::OnDisable() {
  engine().physics().Remove(*this);
}

void Collider2D::Changed() {
  if (state_) engine().physics().impl().Due(*state_);
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
  return GetComponentInParent<Rigidbody2D>();
}

bool Collider2D::OverlapPoint(Vec2 point) const {
  engine().physics().impl().SyncIfDirty();
  return state_ && state_->fixture && state_->fixture->TestPoint(ToB2(point));
}

void Collider2D::OnEnable() {
  engine().physics().Add(*this);
}
void Collider2D::OnDisable() {
  engine().physics().Remove(*this);
}

}  // namespace engine
