// The Box2D world behind Physics2D, Rigidbody2D and the colliders.
//
// Components enter the world in OnEnable and leave it in OnDisable. What game code changes in
// between reaches the world through Sync, which runs before every step. It checks the
// colliders marked due: by their setters (Collider2D::Changed), by a layer change, or by a
// change that a transform above them reports (Transform::ReportChanges asks for it); besides
// them only the colliders waiting for a body and the static boxes, and then every body, whose
// fields and pose are compared with its component and transform. A query syncs everything
// first when something entered the world since the last sync, and otherwise the colliders
// whose settings changed, with their bodies (SyncSettings); other transform moves by game
// code wait for the step.
// Box2D callbacks only record; the world is never changed while it is locked.
//
// Every fixture and body gets a placement stamp, newer than all before, when it enters the
// world and when a sync finds that game code placed it elsewhere. A contact keeps both
// colliders' stamps from when it was found, and is delivered only while they hold and the
// transforms have not been placed elsewhere since the last sync (Dispatch).
//
// Static trigger circles (the field's coins, gems and food: tens of thousands of them) are not
// in Box2D at all but in a grid of our own (FieldGrid): sharing Box2D's one broadphase tree with
// the fish, they made every moving proxy's pairing walk a tree of the whole field. After each
// step, every collider of a dynamic body whose layer touches a layer of the field looks up the
// grid around it; the circles it overlaps are compared with those it overlapped after the last
// step, and each new one begins a contact, delivered after Box2D's own, by body, collider and
// then the circle's slot. A circle that leaves the world and comes back is a new contact, as a
// new fixture would be. Game code may move such a circle (a magnet's pull): it moves in the
// grid. A solid static circle is a Box2D fixture on a static body of its own, as a box is.
#include "engine/physics/Physics2D.h"

#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <spdlog/spdlog.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/ContactBegins.h"
#include "engine/physics/FieldGrid.h"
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
// Side of the field's grid cells, in world units: about a small fish's food sensor across, so
// a sensor looks at a few cells of a couple of circles each.
constexpr float kFieldCell = 4;
// Scratch lists' room from the start, each collider state's room for its chain to a body, and
// for the field circles it overlaps.
constexpr std::size_t kScratchRoom = 256;
constexpr std::size_t kChainRoom = 4;
constexpr std::size_t kTouchRoom = 32;
// How many bodies ahead a walk over them fetches their states.
constexpr std::size_t kBodyWalkAhead = 8;
// Box2D's tolerance for two shapes to overlap (b2TestOverlap): circles this close touch.
constexpr float kOverlapSlop = 10.0f * b2_epsilon;
// Game code that moves a collider or body farther than this (units) places it elsewhere: the
// contacts the step found for it are not delivered. A shorter move is the rounding of a pose
// read back through a parent, or no move.
constexpr float kPlacedDistance = 1e-3f;

b2Vec2 ToB2(Vec2 v) {
  return {v.x, v.y};
}
Vec2 FromB2(b2Vec2 v) {
  return {v.x, v.y};
}

bool Placed(b2Vec2 from, b2Vec2 to) {
  return (to - from).LengthSquared() > kPlacedDistance * kPlacedDistance;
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

// Whether two circles overlap as b2TestOverlap finds it.
bool CirclesMeet(b2Vec2 a, float ra, b2Vec2 b, float rb) {
  const float reach = ra + rb + kOverlapSlop;
  return (a - b).LengthSquared() < reach * reach;
}

// A field circle as a Box2D shape at its place, for Box2D's own tests against other shapes.
struct FieldShape {
  b2CircleShape circle;
  b2Transform xf;
  FieldShape(const FieldGrid& field, FieldGrid::Slot k) {
    circle.m_radius = field.Radius(k);
    xf.Set(ToB2(field.Centre(k)), 0);
  }
};

// A field circle's contact key: its slot and its entry into the field.
std::uint64_t TouchKey(const FieldGrid& field, FieldGrid::Slot k) {
  return (std::uint64_t{k} << 32) | field.Entry(k);
}
FieldGrid::Slot SlotOf(std::uint64_t key) {
  return static_cast<FieldGrid::Slot>(key >> 32);
}

}  // namespace

struct Rigidbody2D::State {
  Rigidbody2D* owner = nullptr;
  b2Body* body = nullptr;
  std::size_t index = 0;            // in Impl::bodies
  std::uint64_t syncedVersion = 0;  // the transform's WorldVersion the body pose matches
  bool refresh = false;             // a fixture changed shape: its broadphase proxy is stale
  // The travel in a step beyond which one of its colliders is swept (Sweep), worked out again
  // when a collider joins, leaves or changes shape: most steps of most bodies end at it.
  float sweepFrom = 0;
  bool sweepFromDue = true;
  bool hasMove = false;
  bool jump = false;  // the move is longer than Box2D lets a body travel in one step
  b2Vec2 moveTarget{0, 0};
  b2Vec2 savedVelocity{0, 0};
  b2Vec2 stepStart{0, 0};  // position when the current step began
  // The placement stamp of its entry or of the last time game code placed it elsewhere.
  std::uint64_t placed = 0;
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
  bool inField = false;                // a static trigger circle: in the field's grid
  // Static: the WorldVersion its pose was taken at.
  std::uint64_t ownVersion = 0;
  // The shape settings its geometry was taken with, so a resting collider (a pickup of a
  // field of thousands) costs a compare per step, not a shape rebuild.
  std::array<float, 4> shapeParams{};
  ShapeKind kind = ShapeKind::None;
  int layer = 0;
  bool sensor = true;
  // `touching` below is not empty: read here, with the layer, by the many colliders that never
  // touch the field.
  bool touchesField = false;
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
  // The placement stamp of its fixture's making or, without a body, of the last time game code
  // placed it elsewhere; and then, without a body, where its transform was at that sync.
  std::uint64_t placed = 0;
  b2Vec2 placedAt{0, 0};
  // Listed in Impl::settingsDue: a setting changed since the last sync.
  bool settingsDue = false;
  // On a dynamic body: the field circles it overlapped after the last step (TouchKey, sorted).
  std::vector<std::uint64_t> touching;
};

struct Physics2D::Impl final : b2ContactFilter {
  explicit Impl(Engine& e);
  ~Impl() override;
  Impl(const Impl&) = delete;
  Impl& operator=(const Impl&) = delete;

  // b2ContactFilter: the collision matrix on the colliders' current layers.
  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
  // Box2D's listener (through `begins`): records begun contacts for DispatchTriggers.
  void BeginContact(b2Contact* contact);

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
  // A setting of the collider changed: it is checked again at the next sync or query.
  void SettingsChanged(Collider2D::State& st) {
    Due(st);
    if (st.settingsDue) return;
    st.settingsDue = true;
    settingsDue.push_back(&st);
  }
  // Whether the next sync checks the collider when nothing reported a change: one waiting for
  // its body, and a static one of another shape. A static circle and a collider on a body
  // change only through their settings, their layer or the transforms above them.
  static std::uint8_t CheckedEverySync(const Collider2D::State& st) {
    return st.inField || st.body ? 0 : 1;
  }
  // The transforms above a static circle or a collider on a body report, from now on, the
  // changes that reach its shape.
  static void ReportChangesAbove(const Collider2D::State& st);
  // Every collider on `o`, and on `o` and below it, is due.
  void DueOn(const GameObject& o);
  void LayerChanged(const GameObject& o);
  void DueFrom(const GameObject& o);
  std::unique_ptr<Collider2D::State> EraseCollider(std::size_t i);
  // Before a query: everything when something entered the world since the last sync, else
  // the colliders whose settings changed, with their bodies (other transforms moved by game
  // code wait for the step).
  void SyncForQuery() {
    if (dirty)
      Sync();
    else if (!settingsDue.empty())
      SyncSettings();
  }
  void SyncSettings();
  void SyncCollider(Collider2D::State& s);
  // Inlined into Sync's walk over every body, also with a second caller.
  [[gnu::always_inline]] inline void SyncBody(Rigidbody2D::State& b);
  void Step(float dt);
  // In a walk over the bodies at `i`: the state `ahead` bodies on, the component and Box2D
  // body of those half as far, and the transform (found through the component, which is in by
  // then) of those a quarter as far, are fetched ahead.
  void PrefetchBodies(std::size_t i, std::size_t ahead) const {
    if (i + ahead < bodies.size()) __builtin_prefetch(bodies[i + ahead].get());
    if (i + ahead / 2 < bodies.size()) {
      const Rigidbody2D::State& next = *bodies[i + ahead / 2];
      __builtin_prefetch(next.owner);
      __builtin_prefetch(next.body);
    }
    if (i + ahead / 4 < bodies.size())
      __builtin_prefetch(&bodies[i + ahead / 4]->owner->transform());
  }
  void Sweep();
  // The travel in a step beyond which the collider is swept: a fraction of its inner radius.
  static float SweepFrom(const Collider2D::State& s) {
    const float inner =
        s.kind == ShapeKind::Circle ? s.geometry.hx : std::min(s.geometry.hx, s.geometry.hy);
    return kSweepFraction * inner;
  }
  // Finds the field contacts that began with the step's end poses.
  void TouchField();
  void Dispatch();
  // Whether the collider is in the world: a fixture, or a circle of the field.
  static bool InWorld(const Collider2D::State& s) { return s.fixture || s.inField; }
  Collider2D::State& FieldState(FieldGrid::Slot k) const {
    return *static_cast<Collider2D::State*>(field.Owner(k));
  }
  // A static circle in the field again where its transform puts it now.
  void PlaceInField(Collider2D::State& s, const BodyPose& pose);
  // Layers that colliders on `layer` touch.
  LayerMask Touches(int layer) const { return rows[layer]; }
  // A placement stamp, newer than every one given before.
  std::uint64_t NewPlacement() { return ++placements; }
  // The newest placement of the collider's fixture and of its body: a contact recorded with
  // it is stale once it changes.
  static std::uint64_t Stamp(const Collider2D::State& s) {
    return std::max(s.placed, s.body ? s.body->placed : 0);
  }
  // Whether the collider is still in the world where it was when `stamp` was taken: not left,
  // not entered again, not placed elsewhere (synced, or moved by game code and not yet synced).
  static bool InPlace(const Collider2D* c, std::uint64_t stamp);
  int Validate();
  int ValidateCollider(const Collider2D::State& s);
  int ValidateFieldCircle(const Collider2D::State& s);
  int ValidateBody(const Rigidbody2D::State& b);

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
  // A static circle's geometry in world space: the centre Box2D would compute from a body at
  // `pose`.
  static Geometry InWorldSpace(const Geometry& g, const BodyPose& pose);
  static void Reshape(b2Fixture* f, ShapeKind kind, const Geometry& g);
  Collider2D* OverlapPointNow(Vec2 point, LayerMask mask);
  void MakeShapeStale(Collider2D& c, Vec2 shift, float grow);
  static Collider2D::State* StateOf(b2Fixture* f) {
    return reinterpret_cast<Collider2D::State*>(f->GetUserData().pointer);
  }
  static Rigidbody2D::State* StateOf(b2Body* b) {
    return reinterpret_cast<Rigidbody2D::State*>(b->GetUserData().pointer);
  }
  // The layer a fixture was last synced with is kept in its group (the collision matrix, not
  // Box2D's own filter, decides what touches, so Box2D never reads it): a pairing, which only
  // happens in a step, after the sync, reads it from the fixture at hand, not from two objects
  // elsewhere in memory. Set through the filter, which also has the fixture's contacts
  // filtered again and its proxies paired again at the next step.
  static int LayerIn(const b2Fixture* f) { return f->GetFilterData().groupIndex; }
  static void SyncLayer(b2Fixture* f, int layer) {
    b2Filter filter = f->GetFilterData();
    filter.groupIndex = static_cast<std::int16_t>(layer);
    f->SetFilterData(filter);
  }
  // On the collider object's current layer, which may have changed since the last Sync.
  static bool Layered(b2Fixture* f, LayerMask mask) {
    return (mask & LayerBit(StateOf(f)->layer)) != 0;
  }

  Engine& engine;
  ContactBegins begins{[](void* impl, b2Contact* c) { static_cast<Impl*>(impl)->BeginContact(c); },
                       this};
  b2World world{b2Vec2(0, 0)};
  bool matrix[32][32];
  LayerMask rows[32];  // the matrix by rows: bit b of rows[a] is matrix[a][b]
  bool matrixChanged = false;
  bool dirty = false;            // something entered the world since the last Sync
  std::uint64_t placements = 0;  // the last placement stamp given
  std::vector<std::unique_ptr<Rigidbody2D::State>> bodies;
  std::vector<std::unique_ptr<Collider2D::State>> colliders;
  // By place in `colliders`: whether the next sync checks it. The field's thousands of resting
  // circles and a crowd's fish are skipped until a setting, their layer or a transform above
  // them changes.
  std::vector<std::uint8_t> syncDue;
  // Colliders whose settings changed since the last sync, for the next query to take up.
  std::vector<Collider2D::State*> settingsDue;
  // States of colliders and bodies that left, kept with their lists' storage for the next to
  // enter: pickups and fish leave and come back all the time, and a frame should allocate
  // nothing.
  std::vector<std::unique_ptr<Collider2D::State>> spareColliders;
  std::vector<std::unique_ptr<Rigidbody2D::State>> spareBodies;
  FieldGrid field{kFieldCell};
  struct Began {
    Ref<Collider2D> a, b;
    std::uint64_t stampA = 0, stampB = 0;  // their stamps when it was found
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
  std::vector<std::uint64_t> touchScratch;
  std::vector<FieldGrid::Slot> sweptField;
  // A collider that may touch the field, with its shape where the step ended (TouchField).
  struct Probe {
    Collider2D::State* collider = nullptr;
    const b2Shape* shape = nullptr;
    b2Transform xf;
    FieldGrid::Cells cells;  // around its box
    b2Vec2 centre{0, 0};
    float radius = 0;
    bool circle = false;
    LayerMask reach = 0;
  };
  std::vector<Probe> probes;
  std::vector<const Transform*> validateChain;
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
  for (LayerMask& r : rows) r = kAllLayers;
  world.SetContactFilter(this);
  world.SetContactListener(&begins);
  // Teleported bodies must see their new contacts, and sleeping bodies would not.
  world.SetAllowSleeping(false);
  // No force is ever applied (impulses and velocities only, no gravity), so there are none to
  // clear after each step: a walk over every body saved.
  world.SetAutoClearForces(false);
  // Room for a busy step's contacts and sweeps from the start, so the first deaths and
  // returns of a match do not grow them.
  began.reserve(kScratchRoom);
  dispatching.reserve(kScratchRoom);
  sweepCandidates.reserve(kScratchRoom);
  sweptPairs.reserve(kScratchRoom);
  touchScratch.reserve(kScratchRoom);
  probes.reserve(kScratchRoom);
  sweptField.reserve(kScratchRoom);
  settingsDue.reserve(kScratchRoom);
  validateChain.reserve(kScratchRoom);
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
  const Collider2D::State& a = *StateOf(contact->GetFixtureA());
  const Collider2D::State& b = *StateOf(contact->GetFixtureB());
  began.push_back({a.owner, b.owner, Stamp(a), Stamp(b)});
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
  s.placed = NewPlacement();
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
    owned->touching.reserve(kTouchRoom);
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
    std::vector<std::uint64_t> touching = std::move(owned->touching);
    chain.clear();
    versions.clear();
    touching.clear();
    *owned = Collider2D::State{};
    owned->chain = std::move(chain);
    owned->chainVersions = std::move(versions);
    owned->touching = std::move(touching);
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
  if (s->settingsDue) std::erase(settingsDue, s);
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
  // Queries take the layer at once; the fixtures and their contacts at the next sync.
  for (const auto& c : o.components())
    if (auto* collider = dynamic_cast<Collider2D*>(c.get()); collider && collider->state_) {
      Collider2D::State& st = *collider->state_;
      st.layer = LayerOf(o);
      if (st.inField) field.SetLayer(collider->fieldSlot_, st.layer);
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
    s.touching.clear();  // a new fixture: every overlap is a new contact
    s.touchesField = false;
    s.shapeParams = ShapeParams(c, s.kind);
    SameVersions(s.chain, s.chainVersions);
    s.bodyScale = rb->transform().lossyScale();
    s.geometry = ShapeIn(s, rb->transform(), s.chain);
    b->sweepFromDue = true;
    s.fixture = MakeFixture(b->body, s, s.geometry);
    s.placed = NewPlacement();
    ReportChangesAbove(s);
    return;
  }
  const Transform& t = c.transform();
  BodyPose pose = PoseOf(t);
  s.ownVersion = t.WorldVersion();
  s.placed = NewPlacement();
  s.placedAt = pose.position;
  s.chain.clear();
  s.shapeParams = ShapeParams(c, s.kind);
  s.geometry = ShapeIn(s, t, s.chain);
  if (s.kind == ShapeKind::Circle && s.sensor) {
    PlaceInField(s, pose);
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

Geometry Physics2D::Impl::InWorldSpace(const Geometry& g, const BodyPose& pose) {
  // As Box2D places a circle of a body: position + rotation * centre, the rotation's sine and
  // cosine as b2Body::SetTransform takes them.
  b2Rot q;
  if (pose.angle == 0)
    q.SetIdentity();
  else
    q.Set(pose.angle);
  b2Vec2 c = pose.position + b2Mul(q, b2Vec2(g.cx, g.cy));
  Geometry w;
  w.cx = c.x;
  w.cy = c.y;
  w.hx = w.hy = g.hx;
  return w;
}

void Physics2D::Impl::PlaceInField(Collider2D::State& s, const BodyPose& pose) {
  const Geometry w = InWorldSpace(s.geometry, pose);
  Collider2D& c = *s.owner;
  if (!s.inField) {
    c.fieldSlot_ = field.Enter(c.fieldSlot_, {w.cx, w.cy}, w.hx, s.layer, &s);
    s.inField = true;
  } else {
    field.Place(c.fieldSlot_, {w.cx, w.cy}, w.hx);
  }
}

void Physics2D::Impl::Detach(Collider2D::State& s) {
  if (s.body) {
    s.body->sweepFromDue = true;
    auto& list = s.body->colliders;
    list.erase(std::remove(list.begin(), list.end(), &s), list.end());
    if (s.fixture) s.body->body->DestroyFixture(s.fixture);
    // Destroying a fixture resets the body's mass.
    ApplySettings(*s.body);
  }
  if (s.ownBody) world.DestroyBody(s.ownBody);
  // Out of the field, keeping its slot for its return.
  if (s.inField) field.Leave(s.owner->fieldSlot_);
  s.body = nullptr;
  s.ownBody = nullptr;
  s.inField = false;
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
  // Due as well: checked below with the rest.
  for (Collider2D::State* st : settingsDue) st->settingsDue = false;
  settingsDue.clear();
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
  // Each body's state, component, Box2D body and transform lie far apart: fetched ahead.
  const std::size_t n = bodies.size();
  for (std::size_t i = 0; i < n; ++i) {
    PrefetchBodies(i, kBodyWalkAhead);
    SyncBody(*bodies[i]);
  }
}

void Physics2D::Impl::SyncSettings() {
  // A sync changes nothing in the collider list, so the states stay where they are.
  for (Collider2D::State* st : settingsDue) {
    st->settingsDue = false;
    SyncCollider(*st);
    syncDue[st->index] = CheckedEverySync(*st);
    // Its body too: its broadphase boxes hold the new shape, and the collider is where its
    // transform is, as a static one is after its own sync.
    if (st->body) SyncBody(*st->body);
  }
  settingsDue.clear();
}

void Physics2D::Impl::SyncCollider(Collider2D::State& s) {
  Collider2D& c = *s.owner;
  if (!InWorld(s)) {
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
        s.body->sweepFromDue = true;
      }
    }
  } else {
    // A static circle that became a trigger, or a field circle that became solid, is kept
    // elsewhere now.
    if (s.kind == ShapeKind::Circle && c.isTrigger_ != s.inField) {
      Detach(s);
      Attach(s);
      return;
    }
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
      if (s.inField) ReportChangesAbove(s);
      const b2Vec2 at = ToB2(t.position().xy());
      if (Placed(s.placedAt, at)) s.placed = NewPlacement();
      s.placedAt = at;
    }
    const std::array<float, 4> params = ShapeParams(c, s.kind);
    bool reshaped = false;
    if (moved || params != s.shapeParams) {
      s.shapeParams = params;
      Geometry g = ShapeIn(s, t, s.chain);
      reshaped = g != s.geometry;
      if (reshaped) {
        s.geometry = g;
        if (s.fixture) Reshape(s.fixture, s.kind, g);
      }
    }
    if (s.inField) {
      if (moved || reshaped) PlaceInField(s, PoseOf(t));
      s.layer = LayerOf(*s.object);
      field.SetLayer(c.fieldSlot_, s.layer);
      return;
    }
    if (moved) {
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
  s.layer = LayerOf(*s.object);
  if (s.layer != LayerIn(s.fixture)) SyncLayer(s.fixture, s.layer);
}

inline void Physics2D::Impl::SyncBody(Rigidbody2D::State& b) {
  ApplySettings(b);
  const Transform& t = b.owner->transform();
  std::uint64_t v = t.WorldVersion();
  if (v != b.syncedVersion) {
    // Game code moved it: teleport.
    BodyPose pose = PoseOf(t);
    if (Placed(b.body->GetPosition(), pose.position)) b.placed = NewPlacement();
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
  for (std::size_t i = 0; i < bodies.size(); ++i) {
    PrefetchBodies(i, kBodyWalkAhead);
    Rigidbody2D::State& b = *bodies[i];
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

  // Box2D reads the clock for its profile (b2World::GetProfile, unread here) about six times
  // per island, and every fish is an island of its own: counted, some 270 reads a frame in an
  // IO match (6 us of a frame of about 55 us, which the IO benchmark shows) and 5,900 in a
  // crowd of 1,000 (135 us of about 2.2 ms). Only a definition of Box2D's own timer could
  // spare them, and a static Box2D rejects that.
  world.Step(dt, kVelocityIterations, kPositionIterations);

  for (auto& bp : bodies) {
    Rigidbody2D::State& b = *bp;
    // Box2D caps a step's travel; the rest of a longer move is a jump.
    if (b.jump && b.body->GetType() != b2_staticBody)
      b.body->SetTransform(b.moveTarget, b.body->GetAngle());
  }
  Sweep();
  // Contacts are evaluated at the start of a Box2D step; a step of no time evaluates them at
  // the poses this one ended with, so what this step's movement began is reported after this
  // step. It moves nothing: it pairs the proxies that moved since the step looked for new
  // pairs (only a jump moves any) and updates the contacts.
  world.Step(0, kVelocityIterations, kPositionIterations);
  TouchField();

  for (std::size_t i = 0; i < bodies.size(); ++i) {
    PrefetchBodies(i, kBodyWalkAhead);
    Rigidbody2D::State& b = *bodies[i];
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
    if (b.sweepFromDue) {
      b.sweepFromDue = false;
      b.sweepFrom = std::numeric_limits<float>::infinity();
      for (const Collider2D::State* fs : b.colliders) {
        // A shape that is not a number is swept on any travel, as the test below has it.
        const float from = SweepFrom(*fs);
        b.sweepFrom = from >= 0 ? std::min(b.sweepFrom, from) : 0;
      }
    }
    float travel = d.Length();
    // The least of its colliders' own limits below: none of them is swept.
    if (travel == 0 || travel <= b.sweepFrom) continue;
    b2Transform end = body->GetTransform();
    b2Transform start(b.stepStart, end.q);
    for (Collider2D::State* fs : b.colliders) {
      b2Fixture* f = fs->fixture;
      if (travel <= SweepFrom(*fs)) continue;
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
        began.push_back({fs->owner, StateOf(g)->owner, Stamp(*fs), Stamp(*StateOf(g))});
      }
      // The field's circles it passed through, in the order of their slots.
      const LayerMask reach =
          body->GetType() == b2_dynamicBody ? Touches(fs->layer) & field.Layers() : 0;
      if (!reach) continue;
      sweptField.clear();
      field.Near(FromB2(a0.lowerBound), FromB2(a0.upperBound), [&](FieldGrid::Slot k) {
        if (!(reach & LayerBit(field.Layer(k)))) return;
        const FieldShape item(field, k);
        if (b2TestOverlap(f->GetShape(), 0, &item.circle, 0, start, item.xf)) return;
        if (b2TestOverlap(f->GetShape(), 0, &item.circle, 0, end, item.xf)) return;
        b2ShapeCastInput in;
        in.proxyA.Set(&item.circle, 0);
        in.proxyB.Set(f->GetShape(), 0);
        in.transformA = item.xf;
        in.transformB = start;
        in.translationB = d;
        b2ShapeCastOutput out;
        if (b2ShapeCast(&out, &in) && out.lambda <= 1) sweptField.push_back(k);
      });
      std::sort(sweptField.begin(), sweptField.end());
      for (FieldGrid::Slot k : sweptField) {
        const Collider2D::State& item = FieldState(k);
        began.push_back({fs->owner, item.owner, Stamp(*fs), Stamp(item)});
      }
    }
  }
}

void Physics2D::Impl::TouchField() {
  const LayerMask fieldLayers = field.Layers();
  if (fieldLayers == 0) return;
  // First the colliders that may touch the field, with their shapes where the step ended.
  // Each fish is a chain of loads from memory far apart (its state, its Box2D body and
  // collider list, each collider's state, fixture and shape): fetched ahead, a link a few fish
  // before it is needed.
  probes.clear();
  constexpr std::size_t kStateAhead = 8, kListAhead = 4, kColliderAhead = 2, kShapeAhead = 1;
  const std::size_t n = bodies.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (i + kStateAhead < n) __builtin_prefetch(bodies[i + kStateAhead].get());
    if (i + kListAhead < n) {
      const Rigidbody2D::State& ahead = *bodies[i + kListAhead];
      __builtin_prefetch(ahead.body);
      __builtin_prefetch(ahead.colliders.data());
    }
    if (i + kColliderAhead < n)
      for (const Collider2D::State* cs : bodies[i + kColliderAhead]->colliders) {
        __builtin_prefetch(cs);
        __builtin_prefetch(cs->fixture);
      }
    if (i + kShapeAhead < n)
      for (const Collider2D::State* cs : bodies[i + kShapeAhead]->colliders)
        if (cs->fixture) __builtin_prefetch(cs->fixture->GetShape());
    Rigidbody2D::State& b = *bodies[i];
    const bool dynamic = b.body->GetType() == b2_dynamicBody;
    const b2Transform& xf = b.body->GetTransform();
    for (Collider2D::State* cs : b.colliders) {
      const LayerMask reach = dynamic ? Touches(cs->layer) & fieldLayers : 0;
      if (!reach) {
        if (cs->touchesField) cs->touching.clear();
        cs->touchesField = false;
        continue;
      }
      Probe& p = probes.emplace_back();
      p.collider = cs;
      p.shape = cs->fixture->GetShape();
      p.xf = xf;
      p.reach = reach;
      b2AABB box;
      p.shape->ComputeAABB(&box, xf, 0);
      p.cells = field.CellsNear(FromB2(box.lowerBound), FromB2(box.upperBound));
      if (cs->kind == ShapeKind::Circle) {
        const auto* circle = static_cast<const b2CircleShape*>(p.shape);
        p.centre = b2Mul(xf, circle->m_p);
        p.radius = circle->m_radius;
        p.circle = true;
      }
    }
  }
  // Then the grid around each of them: the cells' first circles a few colliders ahead, the
  // circles they lead to and the collider's last overlaps nearer.
  constexpr std::size_t kCellsAhead = 4, kItemsAhead = 2;
  const std::size_t m = probes.size();
  for (std::size_t k = 0; k < m; ++k) {
    if (k + kCellsAhead < m) field.PrefetchCells(probes[k + kCellsAhead].cells);
    if (k + kItemsAhead < m) {
      const Probe& ahead = probes[k + kItemsAhead];
      field.PrefetchFirstCircles(ahead.cells);
      __builtin_prefetch(&ahead.collider->touching);
    }
    if (k + 1 < m) __builtin_prefetch(probes[k + 1].collider->touching.data());
    const Probe& p = probes[k];
    Collider2D::State& cs = *p.collider;
    touchScratch.clear();
    auto add = [&](FieldGrid::Slot slot) { touchScratch.push_back(TouchKey(field, slot)); };
    if (p.circle) {
      field.Near(p.cells, [&](FieldGrid::Slot slot) {
        // The layer last: it lies apart from the places, and few circles near meet the shape.
        if (CirclesMeet(p.centre, p.radius, ToB2(field.Centre(slot)), field.Radius(slot)) &&
            (p.reach & LayerBit(field.Layer(slot))))
          add(slot);
      });
    } else {
      field.Near(p.cells, [&](FieldGrid::Slot slot) {
        if (!(p.reach & LayerBit(field.Layer(slot)))) return;
        const FieldShape item(field, slot);
        if (b2TestOverlap(p.shape, 0, &item.circle, 0, p.xf, item.xf)) add(slot);
      });
    }
    std::sort(touchScratch.begin(), touchScratch.end());
    // Those it did not overlap after the last step, or did in an earlier entry, begin now.
    auto before = cs.touching.begin();
    for (std::uint64_t key : touchScratch) {
      while (before != cs.touching.end() && *before < key) ++before;
      if (before != cs.touching.end() && *before == key) continue;
      const Collider2D::State& item = FieldState(SlotOf(key));
      began.push_back({cs.owner, item.owner, Stamp(cs), Stamp(item)});
    }
    cs.touching.assign(touchScratch.begin(), touchScratch.end());
    cs.touchesField = !touchScratch.empty();
  }
}

bool Physics2D::Impl::InPlace(const Collider2D* c, std::uint64_t stamp) {
  if (!c || !c->state_ || !InWorld(*c->state_) || !c->gameObject().activeInHierarchy())
    return false;
  const Collider2D::State& s = *c->state_;
  if (Stamp(s) != stamp) return false;
  // Moved by game code since the last sync: the transform is no longer where the world has it.
  if (s.body) {
    const Rigidbody2D::State& b = *s.body;
    const Transform& t = b.owner->transform();
    return t.WorldVersion() == b.syncedVersion ||
           !Placed(b.body->GetPosition(), ToB2(t.position().xy()));
  }
  return s.transform->WorldVersion() == s.ownVersion ||
         !Placed(s.placedAt, ToB2(s.transform->position().xy()));
}

void Physics2D::Impl::Dispatch() {
  dispatching.swap(began);
  // Both colliders are checked before the first call: an earlier contact's call may have taken
  // either out, brought it back or placed it elsewhere (a death, a piece eaten and placed
  // again). Before the second call only the second side's own collider is: the first call may
  // have taken the first side's collider out (a fish that loses dies from its own side of the
  // contact), and the second side still hears of the contact (the winner eats it).
  for (auto& p : dispatching) {
    Collider2D* a = p.a.get();
    Collider2D* b = p.b.get();
    if (!InPlace(a, p.stampA) || !InPlace(b, p.stampB)) continue;
    engine.SendTriggerEnter(a->gameObject(), *b);
    a = p.a.get();
    b = p.b.get();
    if (a && InPlace(b, p.stampB)) engine.SendTriggerEnter(b->gameObject(), *a);
  }
  dispatching.clear();
}

// ---- validation -----------------------------------------------------------------------

namespace {

// Equal, or both not a number (a fish of a strange level has a strange shape, the same way in
// the world as worked out afresh). Box2D's own sums may turn -0 into 0.
bool Same(float a, float b) {
  return a == b || (std::isnan(a) && std::isnan(b));
}
bool Same(b2Vec2 a, b2Vec2 b) {
  return Same(a.x, b.x) && Same(a.y, b.y);
}
bool Same(const Geometry& a, const Geometry& b) {
  return Same(a.cx, b.cx) && Same(a.cy, b.cy) && Same(a.angle, b.angle) && Same(a.hx, b.hx) &&
         Same(a.hy, b.hy);
}

// Whether the fixture's shape is the one MakeFixture or Reshape make of `g`.
bool ShapeIs(const b2Fixture& f, ShapeKind kind, const Geometry& g) {
  const b2Shape* shape = f.GetShape();
  if (kind == ShapeKind::Circle) {
    if (shape->GetType() != b2Shape::e_circle) return false;
    const auto* circle = static_cast<const b2CircleShape*>(shape);
    return Same(circle->m_p, b2Vec2(g.cx, g.cy)) && Same(circle->m_radius, g.hx);
  }
  if (shape->GetType() != b2Shape::e_polygon) return false;
  const auto* box = static_cast<const b2PolygonShape*>(shape);
  b2PolygonShape want;
  want.SetAsBox(g.hx, g.hy, b2Vec2(g.cx, g.cy), g.angle);
  if (box->m_count != want.m_count || !Same(box->m_radius, want.m_radius) ||
      !Same(box->m_centroid, want.m_centroid))
    return false;
  for (int i = 0; i < want.m_count; ++i)
    if (!Same(box->m_vertices[i], want.m_vertices[i]) ||
        !Same(box->m_normals[i], want.m_normals[i]))
      return false;
  return true;
}

// Whether the fixture's broadphase box holds its shape where its body is now. A shape without
// finite bounds has no box to hold it.
bool BoxHoldsShape(const b2Fixture& f) {
  b2AABB tight;
  f.GetShape()->ComputeAABB(&tight, f.GetBody()->GetTransform(), 0);
  return !tight.IsValid() || f.GetAABB(0).Contains(tight);
}

}  // namespace

int Physics2D::Impl::ValidateCollider(const Collider2D::State& s) {
  const Collider2D& c = *s.owner;
  const GameObject& o = *s.object;
  auto fail = [&](const char* what) {
    spdlog::error("physics check: collider on '{}': {}", o.name(), what);
    return 1;
  };
  if (c.state_ != &s || &c.gameObject() != &o || s.transform != &o.transform())
    return fail("its state belongs to another");
  if (!c.isActiveAndEnabled()) return fail("in the world while inactive or disabled");
  const Rigidbody2D* rb = c.attachedRigidbody();
  if (s.inField) return ValidateFieldCircle(s);
  if (!s.fixture) {
    // Every sync tries to attach a waiting collider.
    if (!rb || rb->state_) return fail("waits for no body, or for one in the world");
    return 0;
  }
  if (s.kind == ShapeKind::Circle && !s.body && c.isTrigger_)
    return fail("a static trigger circle out of the field");
  const b2Fixture& f = *s.fixture;
  if (StateOf(s.fixture) != &s) return fail("its fixture belongs to another");
  const int layer = LayerOf(o);
  if (LayerIn(&f) != layer || s.layer != layer) return fail("not on its object's layer");
  if (f.IsSensor() != c.isTrigger_ || s.sensor != c.isTrigger_)
    return fail("a trigger that is solid, or the other way round");
  const Transform& t = *s.transform;
  validateChain.clear();
  Geometry fresh;
  if (s.body) {
    const Transform& bt = s.body->owner->transform();
    if (rb != s.body->owner || rb->state_ != s.body || f.GetBody() != s.body->body)
      return fail("a fixture of a body that is not its nearest");
    if (!ChainTo(t, &bt, validateChain) || validateChain != s.chain)
      return fail("its chain to its body is not the hierarchy's");
    fresh = ShapeIn(s, bt, validateChain);
  } else {
    if (rb) return fail("static, with a body above it");
    if (!s.chain.empty()) return fail("static, with a chain to a body");
    fresh = ShapeIn(s, t, validateChain);
  }
  if (!Same(fresh, s.geometry)) return fail("its kept shape is not the one its settings give");
  const BodyPose pose = PoseOf(t);
  if (!ShapeIs(f, s.kind, s.geometry)) return fail("its fixture's shape is not its kept one");
  if (s.ownBody) {
    if (f.GetBody() != s.ownBody) return fail("not on its own static body");
    if (!Same(s.ownBody->GetPosition(), pose.position) || !Same(s.ownBody->GetAngle(), pose.angle))
      return fail("its static body is not where its transform is");
  } else if (!s.body) {
    return fail("on no body");
  }
  if (!BoxHoldsShape(f)) return fail("its broadphase box does not hold its shape");
  return 0;
}

int Physics2D::Impl::ValidateFieldCircle(const Collider2D::State& s) {
  const Collider2D& c = *s.owner;
  auto fail = [&](const char* what) {
    spdlog::error("physics check: field circle on '{}': {}", s.object->name(), what);
    return 1;
  };
  if (s.kind != ShapeKind::Circle || s.fixture || s.body || s.ownBody || !c.isTrigger_)
    return fail("not a static trigger circle alone in the field");
  if (c.attachedRigidbody()) return fail("static, with a body above it");
  if (!s.chain.empty()) return fail("static, with a chain to a body");
  const FieldGrid::Slot k = c.fieldSlot_;
  if (!field.In(k) || field.Owner(k) != &s) return fail("its slot is not in the field as its own");
  const int layer = LayerOf(*s.object);
  if (field.Layer(k) != layer || s.layer != layer) return fail("not on its object's layer");
  validateChain.clear();
  const Geometry fresh = ShapeIn(s, *s.transform, validateChain);
  if (!Same(fresh, s.geometry)) return fail("its kept shape is not the one its settings give");
  const Geometry w = InWorldSpace(fresh, PoseOf(*s.transform));
  if (!Same(field.Centre(k).x, w.cx) || !Same(field.Centre(k).y, w.cy) ||
      !Same(field.Radius(k), w.hx))
    return fail("its circle is not where its transform puts it");
  if (!field.LinkedWhereItIs(k)) return fail("not in the cell its place is in");
  return 0;
}

int Physics2D::Impl::ValidateBody(const Rigidbody2D::State& b) {
  const Rigidbody2D& rb = *b.owner;
  auto fail = [&](const char* what) {
    spdlog::error("physics check: body on '{}': {}", rb.gameObject().name(), what);
    return 1;
  };
  if (rb.state_ != &b || StateOf(b.body) != &b) return fail("its state belongs to another");
  if (!rb.isActiveAndEnabled()) return fail("in the world while inactive or disabled");
  const b2Body& body = *b.body;
  if (body.GetType() != ToB2(rb.bodyType) ||
      !Same(body.GetLinearDamping(), std::max(0.0f, rb.linearDamping)) ||
      (body.GetType() == b2_dynamicBody && !Same(body.GetMass(), std::max(kMinMass, rb.mass))))
    return fail("its type, damping or mass is not its component's");
  const Transform& t = rb.transform();
  if (t.WorldVersion() != b.syncedVersion) return fail("its transform moved since its sync");
  // A pose written back under a parent reads back rounded.
  const b2Vec2 p = body.GetPosition();
  const b2Vec2 at = ToB2(t.position().xy());
  const float slack = t.parent() ? 1e-5f * (1 + std::fabs(p.x) + std::fabs(p.y)) : 0;
  auto near = [slack](float u, float w) { return Same(u, w) || std::fabs(u - w) <= slack; };
  if (!near(p.x, at.x) || !near(p.y, at.y) || !Same(body.GetAngle(), PlaneAngle(t.rotation())))
    return fail("not where its transform is");
  for (const Collider2D::State* c : b.colliders)
    if (c->body != &b || c->fixture == nullptr) return fail("lists a collider that is not its");
  return 0;
}

int Physics2D::Impl::Validate() {
  int wrong = 0;
  int fixtures = 0;
  int ownBodies = 0;
  std::size_t inField = 0;
  for (std::size_t i = 0; i < colliders.size(); ++i) {
    const Collider2D::State& s = *colliders[i];
    if (s.index != i) {
      spdlog::error("physics check: collider on '{}' not at its place", s.object->name());
      ++wrong;
      continue;
    }
    wrong += ValidateCollider(s);
    if (s.fixture) ++fixtures;
    if (s.ownBody) ++ownBodies;
    if (s.inField) ++inField;
  }
  for (std::size_t i = 0; i < bodies.size(); ++i) {
    if (bodies[i]->index != i) {
      spdlog::error("physics check: a body not at its place");
      ++wrong;
      continue;
    }
    wrong += ValidateBody(*bodies[i]);
  }
  // Nothing in the world that no component stands for.
  int worldFixtures = 0;
  for (const b2Body* b = world.GetBodyList(); b; b = b->GetNext())
    for (const b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) ++worldFixtures;
  const std::size_t worldBodies = bodies.size() + static_cast<std::size_t>(ownBodies);
  if (worldFixtures != fixtures || static_cast<std::size_t>(world.GetBodyCount()) != worldBodies) {
    spdlog::error(
        "physics check: the world holds {} fixtures and {} bodies, the components {} and {}",
        worldFixtures, world.GetBodyCount(), fixtures, worldBodies);
    ++wrong;
  }
  if (field.InCount() != inField) {
    spdlog::error("physics check: the field holds {} circles, the components {}", field.InCount(),
                  inField);
    ++wrong;
  }
  return wrong;
}

void Physics2D::Impl::MakeShapeStale(Collider2D& c, Vec2 shift, float grow) {
  Collider2D::State* s = c.state_;
  if (s && s->inField) {
    field.Place(c.fieldSlot_, field.Centre(c.fieldSlot_) + shift,
                field.Radius(c.fieldSlot_) + grow);
    return;
  }
  if (!s || !s->fixture) return;
  b2Shape* shape = s->fixture->GetShape();
  if (s->kind == ShapeKind::Circle) {
    auto* circle = static_cast<b2CircleShape*>(shape);
    circle->m_p += ToB2(shift);
    circle->m_radius += grow;
    return;
  }
  Geometry g = s->geometry;
  g.cx += shift.x;
  g.cy += shift.y;
  g.hx += grow;
  g.hy += grow;
  Reshape(s->fixture, s->kind, g);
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
  if (find.hit || !(mask & field.Layers())) return find.hit;
  // As b2CircleShape::TestPoint: on the rim counts.
  Collider2D* hit = nullptr;
  field.Near(point, point, [&](FieldGrid::Slot k) {
    if (hit || !(mask & LayerBit(field.Layer(k)))) return;
    const float r = field.Radius(k);
    if ((field.Centre(k) - point).SqrLength() <= r * r) hit = FieldState(k).owner;
  });
  return hit;
}

// ---- Physics2D ------------------------------------------------------------------------

Physics2D::Physics2D(Engine& engine) : impl_(std::make_unique<Impl>(engine)) {}
Physics2D::~Physics2D() = default;

void Physics2D::SetLayerCollision(int layerA, int layerB, bool collide) {
  layerA = std::clamp(layerA, 0, 31);
  layerB = std::clamp(layerB, 0, 31);
  if (impl_->matrix[layerA][layerB] == collide) return;
  impl_->matrix[layerA][layerB] = impl_->matrix[layerB][layerA] = collide;
  for (auto [a, b] : {std::pair{layerA, layerB}, std::pair{layerB, layerA}}) {
    if (collide)
      impl_->rows[a] |= LayerBit(b);
    else
      impl_->rows[a] &= ~LayerBit(b);
  }
  impl_->matrixChanged = true;
}

bool Physics2D::GetLayerCollision(int layerA, int layerB) const {
  return impl_->matrix[std::clamp(layerA, 0, 31)][std::clamp(layerB, 0, 31)];
}

int Physics2D::OverlapCircle(Vec2 center, float radius, std::span<Collider2D*> results,
                             LayerMask mask) {
  Impl& im = *impl_;
  im.SyncForQuery();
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
  // Then the field's, by cell.
  if (collect.count < results.size() && (mask & im.field.Layers())) {
    const float r = collect.circle.m_radius;
    const b2Vec2 c = ToB2(center);
    im.field.Near(FromB2(box.lowerBound), FromB2(box.upperBound), [&](FieldGrid::Slot k) {
      if (collect.count == results.size()) return;
      if (CirclesMeet(c, r, ToB2(im.field.Centre(k)), im.field.Radius(k)) &&
          (mask & LayerBit(im.field.Layer(k))))
        results[collect.count++] = im.FieldState(k).owner;
    });
  }
  return static_cast<int>(collect.count);
}

Collider2D* Physics2D::OverlapPoint(Vec2 point, LayerMask mask) {
  impl_->SyncForQuery();
  return impl_->OverlapPointNow(point, mask);
}

RaycastHit2D Physics2D::Raycast(Vec2 origin, Vec2 direction, float distance, LayerMask mask) {
  Impl& im = *impl_;
  im.SyncForQuery();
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
  Collider2D* hit = closest.hit ? Impl::StateOf(closest.hit)->owner : nullptr;
  if (mask & im.field.Layers()) {
    // The field's circles, with Box2D's own test; a nearer one wins, a tie stays with the world.
    b2RayCastInput in;
    in.p1 = p1;
    in.p2 = p2;
    in.maxFraction = 1;
    im.field.Near(FromB2(b2Min(p1, p2)), FromB2(b2Max(p1, p2)), [&](FieldGrid::Slot k) {
      if (!(mask & LayerBit(im.field.Layer(k)))) return;
      const FieldShape item(im.field, k);
      b2RayCastOutput out;
      if (!item.circle.RayCast(&out, in, item.xf, 0) || out.fraction >= closest.fraction) return;
      hit = im.FieldState(k).owner;
      closest.fraction = out.fraction;
      closest.point = p1 + out.fraction * (p2 - p1);
    });
  }
  if (!hit) return {};
  return {hit, FromB2(closest.point), closest.fraction * distance};
}

RaycastHit2D Physics2D::Linecast(Vec2 a, Vec2 b, LayerMask mask) {
  return Raycast(a, b - a, (b - a).Length(), mask);
}

void Physics2D::SyncTransforms() {
  impl_->Sync();
}
void Physics2D::Step(float dt) {
  impl_->Step(dt);
#ifdef DEEPFIN_VALIDATE_PHYSICS
  if (impl_->Validate() != 0) {
    spdlog::critical("physics check: the world no longer matches the transforms and settings");
    std::abort();
  }
#endif
}
int Physics2D::Validate() {
  return impl_->Validate();
}
bool Physics2D::ValidatesEveryStep() {
#ifdef DEEPFIN_VALIDATE_PHYSICS
  return true;
#else
  return false;
#endif
}
void Physics2D::MakeShapeStaleForTest(Collider2D& collider, Vec2 shift, float grow) {
  impl_->MakeShapeStale(collider, shift, grow);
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
  if (state_) engine().physics().impl().SettingsChanged(*state_);
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
  return GetComponentInParent<Rigidbody2D>();
}

bool Collider2D::OverlapPoint(Vec2 point) const {
  Physics2D::Impl& im = engine().physics().impl();
  im.SyncForQuery();
  if (state_ && state_->inField) {
    const float r = im.field.Radius(fieldSlot_);
    return (im.field.Centre(fieldSlot_) - point).SqrLength() <= r * r;
  }
  return state_ && state_->fixture && state_->fixture->TestPoint(ToB2(point));
}

void Collider2D::OnEnable() {
  engine().physics().Add(*this);
}
void Collider2D::OnDisable() {
  engine().physics().Remove(*this);
}

void Collider2D::OnDestroy() {
  if (fieldSlot_ == FieldGrid::kNoSlot) return;
  engine().physics().impl().field.Release(fieldSlot_);
  fieldSlot_ = FieldGrid::kNoSlot;
}

}  // namespace engine
