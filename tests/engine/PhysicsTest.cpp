// The Box2D world behind the components: trigger contacts on both sides, layers, activation
// cycles, pose sync, shapes that follow scale and hierarchy, and queries.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <functional>
#include <set>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"

using engine::BodyType;
using engine::BoxCollider2D;
using engine::CircleCollider2D;
using engine::Collider2D;
using engine::Engine;
using engine::GameObject;
using engine::LayerBit;
using engine::Quat;
using engine::Rigidbody2D;
using engine::Vec2;
using engine::Vec3;

namespace {

using Log = std::vector<std::string>;

// Logs "receiver<other" for every trigger enter, then runs `react`.
class Toucher : public engine::Behaviour {
 public:
  // Not owned and may stay null, in which case nothing is logged. Whatever it points at has to
  // outlive the component's last contact callback.
  Log* log = nullptr;
  std::function<void(Collider2D&)> react;

 protected:
  // The entry is logged before `react` runs, so a reaction that disables or destroys the other
  // object still leaves the receiver's entry in the log. The other object's name has to be read
  // first for the same reason: after `react`, `other` may be gone.
  void OnTriggerEnter(Collider2D& other) override {
    if (log) log->push_back(gameObject().name() + "<" + other.gameObject().name());
    if (react) react(other);
  }
};

// Each test gets a fresh engine and one log shared by the objects made through the helpers. A
// contact between two such objects therefore shows up as two entries, one per receiver, which is
// why the tests count in twos.
class Physics : public ::testing::Test {
 protected:
  // Position and layer are set before the callers add a body or collider, so the physics
  // components start at their final place and on their final layer.
  GameObject* Object(const std::string& name, Vec2 at, int layer) {
    GameObject* o = e.CreateObject(name);
    o->transform().SetPosition(at);
    o->SetLayer(layer);
    o->AddComponent<Toucher>()->log = &log;
    return o;
  }
  // A dynamic body on the root with a trigger circle.
  GameObject* Fish(const std::string& name, Vec2 at, float radius = 0.5f, int layer = 0) {
    // The body type is left at its default, and the tests that expect a fish to touch static
    // pickups rely on that default being dynamic.
    GameObject* o = Object(name, at, layer);
    o->AddComponent<Rigidbody2D>();
    o->AddComponent<CircleCollider2D>()->SetRadius(radius);
    return o;
  }
  // A trigger circle without a body: static.
  GameObject* Pickup(const std::string& name, Vec2 at, float radius = 0.25f, int layer = 0) {
    GameObject* o = Object(name, at, layer);
    o->AddComponent<CircleCollider2D>()->SetRadius(radius);
    return o;
  }
  void Frame() { e.Step(0.02f); }
  // Empties the log as it returns it, so each call sees just the contacts since the previous one.
  Log Take() { return std::exchange(log, {}); }
  engine::Physics2D& physics() { return e.physics(); }

  Engine e;
  Log log;
};

TEST_F(Physics, TriggerEnterReachesBothSidesOnceAfterTheStep) {
  Fish("fish", {0, 0});
  // The centres are 0.6 apart and the radii add up to 0.5 + 0.25 = 0.75, so these two overlap,
  // while "far" at 5 is out of reach.
  Pickup("pickup", {0.6f, 0});
  Pickup("far", {5, 0});
  EXPECT_TRUE(log.empty());
  Frame();
  Log got = Take();
  // Sorted because this test does not care which of the two sides is told first.
  std::sort(got.begin(), got.end());
  EXPECT_EQ(got, (Log{"fish<pickup", "pickup<fish"}));
  Frame();
  EXPECT_TRUE(log.empty()) << "still touching is not a new contact";
}

TEST_F(Physics, WhichBodiesTouch) {
  // A marker for "add no Rigidbody2D", kept apart from the real body types that share the same int
  // field.
  constexpr int kNoBody = -1;
  struct Case {
    const char* name;
    int bodyA, bodyB;  // a BodyType, or kNoBody for a static collider
    bool triggerA, triggerB;
    bool touches;
  };
  const int dyn = static_cast<int>(BodyType::Dynamic);
  const int kin = static_cast<int>(BodyType::Kinematic);
  const int sta = static_cast<int>(BodyType::Static);
  // The pattern in the table: a pair reports when at least one side is a dynamic body, whether its
  // colliders are triggers or solid. Pairs made up of kinematic and static sides stay silent even
  // when they overlap.
  const Case cases[] = {
      {"dynamic and static collider", dyn, kNoBody, true, true, true},
      {"dynamic and kinematic", dyn, kin, true, true, true},
      {"dynamic and static body", dyn, sta, true, false, true},
      {"two solid dynamic bodies report too", dyn, dyn, false, false, true},
      {"kinematic and static collider", kin, kNoBody, true, true, false},
      {"two kinematic", kin, kin, true, true, false},
      {"two static colliders", kNoBody, kNoBody, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new world per case, so no contact or body from one row can affect the next.
    Engine local;
    Log got;
    auto make = [&](const char* name, int body, bool trigger, Vec2 at) {
      GameObject* o = local.CreateObject(name);
      o->transform().SetPosition(at);
      o->AddComponent<Toucher>()->log = &got;
      if (body != kNoBody) o->AddComponent<Rigidbody2D>()->bodyType = static_cast<BodyType>(body);
      o->AddComponent<CircleCollider2D>()->SetTrigger(trigger);
    };
    make("a", c.bodyA, c.triggerA, {0, 0});
    // At 0.8 apart the circles overlap only if the default radius is above 0.4, so this test leans
    // on that default.
    make("b", c.bodyB, c.triggerB, {0.8f, 0});
    local.Step(0.02f);
    // Two entries mean one call to each side; a touching pair that told only one side would fail
    // here as well.
    EXPECT_EQ(got.size(), c.touches ? 2u : 0u);
  }
}

TEST_F(Physics, CollisionMatrix) {
  struct Case {
    const char* name;
    int layerA, layerB;
    int forbidA, forbidB;  // a pair set not to collide; -1: none
    bool touches;
  };
  // The forbidden pair is given as (4, 3) while the objects are on layers 3 and 4, so the row
  // passes only if the matrix is symmetric. The row forbidding 3 with 5 checks that the rest of
  // layer 3's pairs are untouched.
  const Case cases[] = {
      {"all pairs touch by default", 3, 4, -1, -1, true},
      {"forbidden pair", 3, 4, 4, 3, false},
      {"another pair forbidden", 3, 4, 3, 5, true},
      {"a layer with itself", 6, 6, 6, 6, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine local;
    if (c.forbidA >= 0) local.physics().SetLayerCollision(c.forbidA, c.forbidB, false);
    // Asked in both orders, and before any object exists, so the matrix itself is checked
    // separately from its effect on contacts.
    EXPECT_EQ(local.physics().GetLayerCollision(c.layerA, c.layerB), c.touches);
    EXPECT_EQ(local.physics().GetLayerCollision(c.layerB, c.layerA), c.touches);
    Log got;
    GameObject* a = local.CreateObject("a");
    a->SetLayer(c.layerA);
    a->AddComponent<Toucher>()->log = &got;
    a->AddComponent<Rigidbody2D>();
    a->AddComponent<CircleCollider2D>();
    GameObject* b = local.CreateObject("b");
    b->SetLayer(c.layerB);
    b->transform().SetPosition(Vec3{0.5f, 0});
    b->AddComponent<Toucher>()->log = &got;
    b->AddComponent<CircleCollider2D>();
    local.Step(0.02f);
    EXPECT_EQ(got.size(), c.touches ? 2u : 0u);
  }
}

// Nothing moves in this test: the fish overlaps both pickups from the start, so each new contact
// can only come from a change to the matrix or to a layer.
TEST_F(Physics, MatrixAndLayerChangesTakeEffectWhileOverlapping) {
  physics().SetLayerCollision(1, 2, false);
  physics().SetLayerCollision(1, 3, false);
  Fish("fish", {0, 0}, 0.5f, 1);
  Pickup("two", {0.5f, 0}, 0.25f, 2);
  GameObject* three = Pickup("three", {-0.5f, 0}, 0.25f, 3);
  Frame();
  EXPECT_TRUE(Take().empty());

  physics().SetLayerCollision(1, 2, true);
  Frame();
  // Layer 3 is still forbidden, so the two entries come from "two" and the fish.
  EXPECT_EQ(Take().size(), 2u);

  // Layer 2 is allowed by now, so the move to it opens a contact for "three". "two" has been
  // touching since the previous frame and must not report again.
  three->SetLayer(2);
  Frame();
  Log got = Take();
  std::sort(got.begin(), got.end());
  EXPECT_EQ(got, (Log{"fish<three", "three<fish"}));

  // Forbidding a touching pair ends the contact; allowing it again is a new one.
  physics().SetLayerCollision(1, 2, false);
  // A step runs while the pair is forbidden, so the contacts really end before the pair is allowed
  // again.
  Frame();
  physics().SetLayerCollision(1, 2, true);
  Frame();
  // Both pickups are on layer 2 by now, so two pairs begin anew and each tells both sides: 2 x 2 =
  // 4.
  EXPECT_EQ(Take().size(), 4u);
}

// A resting collider is looked at again only when something reports a change to it, so the
// trigger switch must report one: a solid fish pushed against a static circle stops at its
// edge once the circle has turned solid, and goes into it once the circle is a trigger again.
TEST_F(Physics, TheTriggerSwitchReachesAColliderAtRest) {
  GameObject* wall = Pickup("wall", {2, 0}, 0.5f);
  auto* wallShape = wall->GetComponent<CircleCollider2D>();
  GameObject* fish = Fish("fish", {0, 0});
  fish->GetComponent<CircleCollider2D>()->SetTrigger(false);
  auto* body = fish->GetComponent<Rigidbody2D>();
  Frame();
  Frame();  // the wall rests
  auto pushTo = [&](float x) {
    for (int i = 0; i < 20; ++i) {
      body->MovePosition({x, 0});
      Frame();
    }
    return fish->transform().position().x;
  };
  wallShape->SetTrigger(false);
  EXPECT_LT(pushTo(1.6f), 1.01f) << "stopped where the two circles meet";
  wallShape->SetTrigger(true);
  EXPECT_FLOAT_EQ(pushTo(1.6f), 1.6f) << "a trigger lets it in";
}

// Both objects carry the same reaction, so the result does not depend on which one is called
// first: the first logs its entry and takes the other out, and the second call must then be
// dropped. Without the drop there would be two entries, or a call on a destroyed object.
TEST_F(Physics, FirstHandlerTakingTheOtherSideOutSkipsItsCall) {
  struct Case {
    const char* name;
    std::function<void(Engine&, Collider2D&)> takeOut;
  };
  const Case cases[] = {
      {"deactivate", [](Engine&, Collider2D& other) { other.gameObject().SetActive(false); }},
      {"destroy at once",
       [](Engine& en, Collider2D& other) { en.DestroyImmediate(&other.gameObject()); }},
      {"disable the collider", [](Engine&, Collider2D& other) { other.SetEnabled(false); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine local;
    Log got;
    for (Vec2 at : {Vec2{0, 0}, Vec2{0.6f, 0}}) {
      GameObject* o = local.CreateObject(at.x == 0 ? "fish" : "other");
      o->transform().SetPosition(at);
      auto* t = o->AddComponent<Toucher>();
      t->log = &got;
      // The captured references stay valid because the engine is stepped within the same loop pass
      // that owns `local` and `c`.
      t->react = [&local, &c](Collider2D& other) { c.takeOut(local, other); };
      o->AddComponent<Rigidbody2D>();
      o->AddComponent<CircleCollider2D>();
    }
    local.Step(0.02f);
    EXPECT_EQ(got.size(), 1u);
  }
}

// Takes a fish out of the world in three ways and puts it back, in both component orders, because
// body and collider each have to cope with the other one not being there yet or being off.
TEST_F(Physics, ActivationCyclesLeaveAndReenterTheWorld) {
  enum class Toggle { Object, Body, Collider };
  struct Case {
    const char* name;
    Toggle toggle;
    bool colliderFirst;  // the collider component comes before the body
  };
  const Case cases[] = {
      {"object", Toggle::Object, false},
      {"object, collider added first", Toggle::Object, true},
      {"body only", Toggle::Body, false},
      {"body only, collider added first", Toggle::Body, true},
      {"collider only", Toggle::Collider, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine local;
    Log got;
    GameObject* fish = local.CreateObject("fish");
    fish->AddComponent<Toucher>()->log = &got;
    Collider2D* col = nullptr;
    Rigidbody2D* rb = nullptr;
    if (c.colliderFirst) col = fish->AddComponent<CircleCollider2D>();
    rb = fish->AddComponent<Rigidbody2D>();
    if (!c.colliderFirst) col = fish->AddComponent<CircleCollider2D>();
    // The pickup has no Toucher, so a contact here gives one entry, the fish's, and not two.
    GameObject* pickup = local.CreateObject("pickup");
    pickup->transform().SetPosition(Vec3{0.5f, 0});
    pickup->AddComponent<CircleCollider2D>();
    auto set = [&](bool on) {
      if (c.toggle == Toggle::Object) fish->SetActive(on);
      // Switching off just the body must also take its collider out of the world. The checks below
      // are the same for all three toggles, so a collider left behind as a static shape would fail
      // them.
      if (c.toggle == Toggle::Body) rb->SetEnabled(on);
      if (c.toggle == Toggle::Collider) col->SetEnabled(on);
    };
    auto& phys = local.physics();
    local.Step(0.02f);
    EXPECT_EQ(std::exchange(got, {}).size(), 1u);

    set(false);
    local.Step(0.02f);
    // The point lies inside the fish's circle but to the left of the pickup at 0.5, so a hit here
    // could only be the fish.
    EXPECT_EQ(phys.OverlapPoint({-0.4f, 0}), nullptr) << "left the world";
    EXPECT_FALSE(col->OverlapPoint({0, 0}));

    // Back elsewhere: nothing there; moved back: a new contact.
    fish->transform().SetPosition(Vec3{10, 0});
    set(true);
    local.Step(0.02f);
    EXPECT_TRUE(got.empty());
    // The fish was moved while it was out of the world, so it has to come back at its transform's
    // position and not where it left.
    EXPECT_EQ(phys.OverlapPoint({10.4f, 0}), col);
    fish->transform().SetPosition(Vec3{0, 0});
    local.Step(0.02f);
    EXPECT_EQ(std::exchange(got, {}).size(), 1u);

    // Off and on within one frame, in place: fresh fixtures, a new contact.
    set(false);
    set(true);
    // No step runs between off and on, yet the contact has to be reported once more although the
    // fish never moved away.
    local.Step(0.02f);
    EXPECT_EQ(std::exchange(got, {}).size(), 1u);

    // Still a fixture of its body: it moves with it.
    rb->MovePosition({3, 0});
    // Moving the body by 3 puts the point 3.4 inside the circle only if the collider was attached
    // to the body again. A static shape left at the origin would not reach it.
    local.Step(0.02f);
    EXPECT_EQ(phys.OverlapPoint({3.4f, 0}), col);
  }
}

// Covers both ways out: destroying the whole object, and destroying just the collider while its
// object lives on.
TEST_F(Physics, DestroyedCollidersLeaveTheWorld) {
  GameObject* a = Pickup("a", {0, 0});
  GameObject* b = Pickup("b", {2, 0});
  e.Destroy(a);
  e.Destroy(b->GetComponent<CircleCollider2D>());
  // Destroy is deferred, so queries made in the same frame still find the collider; it is gone
  // after the step.
  EXPECT_NE(physics().OverlapPoint({0, 0}), nullptr) << "only at the end of the frame";
  Frame();
  EXPECT_EQ(physics().OverlapPoint({0, 0}), nullptr);
  EXPECT_EQ(physics().OverlapPoint({2, 0}), nullptr);
}

TEST_F(Physics, CollidersMoveOntoABodyAddedLaterAndBackWhenItGoes) {
  GameObject* root = Object("root", {0, 0}, 0);
  auto* circle = root->AddComponent<CircleCollider2D>();
  GameObject* child = e.CreateObject("child", root);
  child->transform().SetLocalPosition({2, 0});
  auto* box = child->AddComponent<BoxCollider2D>();
  Pickup("pickup", {0.6f, 0});
  Frame();
  EXPECT_TRUE(Take().empty()) << "static colliders do not touch each other";

  auto* rb = root->AddComponent<Rigidbody2D>();
  // The child's box finds the body on its parent as soon as the body is added, without a step in
  // between.
  EXPECT_EQ(box->attachedRigidbody(), rb);
  Frame();
  // The root and the pickup each carry a Toucher, which gives the two entries. The child has none
  // and is out of reach anyway.
  EXPECT_EQ(Take().size(), 2u) << "on a dynamic body now";

  rb->MovePosition({10, 0});
  Frame();
  EXPECT_EQ(physics().OverlapPoint({10, 0}), circle);
  EXPECT_EQ(physics().OverlapPoint({12, 0}), box);
  // The pickup covers x from 0.35 to 0.85, so it cannot answer at the origin; a hit there would be
  // the root's circle left behind.
  EXPECT_EQ(physics().OverlapPoint({0, 0}), nullptr);

  e.DestroyImmediate(rb);
  Frame();
  // With the body gone the colliders become static ones again, at the places the body had carried
  // them to, with the child still 2 to the right.
  EXPECT_EQ(physics().OverlapPoint({10, 0}), circle);
  EXPECT_EQ(physics().OverlapPoint({12, 0}), box);
}

TEST_F(Physics, ReparentedColliderFollowsItsNewBody) {
  GameObject* fish = Fish("fish", {0, 0}, 0.1f);
  GameObject* hat = Pickup("hat", {5, 5});
  auto* hatCollider = hat->GetComponent<CircleCollider2D>();
  Frame();
  hat->transform().SetParent(&fish->transform(), false);
  Frame();
  EXPECT_EQ(hatCollider->attachedRigidbody(), fish->GetComponent<Rigidbody2D>());
  fish->GetComponent<Rigidbody2D>()->MovePosition({-3, 0});
  Frame();
  // The hat sits 5 right and 5 up from the fish, so a fish at (-3, 0) puts it at (2, 5).
  EXPECT_EQ(physics().OverlapPoint({2, 5}), hatCollider);
  EXPECT_EQ(physics().OverlapPoint({5, 5}), nullptr);

  // Under a nearer body inside the same fish.
  GameObject* mount = e.CreateObject("mount", fish);
  auto* mountBody = mount->AddComponent<Rigidbody2D>();
  mountBody->bodyType = BodyType::Kinematic;
  // From here the hat's nearest body upwards is the mount's and no longer the fish's, so it has to
  // change bodies although the fish is still above it.
  hat->transform().SetParent(&mount->transform());
  Frame();
  mountBody->MovePosition({-3, -5});
  Frame();
  // The mount went from (-3, 0) to (-3, -5), and carries the hat down by the same 5, from (2, 5)
  // to (2, 0).
  EXPECT_EQ(physics().OverlapPoint({2, 0}), hatCollider);

  hat->transform().SetParent(nullptr);
  // Moves the old body by (3, 5) after the hat has been detached. A hat still bound to it would be
  // dragged along and leave (2, 0).
  mountBody->MovePosition({0, 0});
  Frame();
  EXPECT_EQ(physics().OverlapPoint({2, 0}), hatCollider) << "static again, left in place";
}

TEST_F(Physics, QueriesSeeCollidersSetUpThisFrame) {
  // Steps once before anything exists, so the queries below run against a world that has already
  // been stepped and must still pick up colliders added since, with no further step.
  Frame();
  GameObject* rock = Pickup("rock", {10, 0}, 2);
  auto* box = rock->AddComponent<BoxCollider2D>();
  box->SetSize({1, 8});
  // The circle reaches 2 from the centre and the box is 1 wide and 8 high. (11.5, 0) is therefore
  // in the circle alone, and (10, 3.5) in the box alone.
  EXPECT_EQ(physics().OverlapPoint({11.5f, 0}), rock->GetComponent<CircleCollider2D>());
  EXPECT_EQ(physics().OverlapPoint({10, 3.5f}), box);
  EXPECT_TRUE(box->OverlapPoint({10, -3.5f}));
}

TEST_F(Physics, MovePositionArrivesAtTheNextStepAndKeepsTheVelocity) {
  struct Case {
    const char* name;
    BodyType type;
    float damping;
  };
  const Case cases[] = {
      {"dynamic", BodyType::Dynamic, 0},
      {"dynamic with damping", BodyType::Dynamic, 5},
      {"kinematic", BodyType::Kinematic, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine local;
    GameObject* fish = local.CreateObject("fish");
    // The depth of 2 and the turn of 30 degrees have no part in the 2D move; they are set so that
    // the checks after the step can show that both survive it.
    fish->transform().SetPosition({0, 0, 2});
    fish->transform().SetRotation(Quat::AroundZ(30));
    auto* rb = fish->AddComponent<Rigidbody2D>();
    rb->bodyType = c.type;
    rb->linearDamping = c.damping;
    fish->AddComponent<CircleCollider2D>();
    local.Step(0.02f);
    rb->SetVelocity({0.5f, 0});

    rb->MovePosition({1, 0});
    rb->MovePosition({0.3f, 0.4f});  // the last call wins
    // The move is pending until the next step: neither the transform nor the body may show it
    // before then.
    EXPECT_EQ(fish->transform().position(), (Vec3{0, 0, 2}));
    EXPECT_EQ(rb->position(), (Vec2{0, 0}));
    local.Step(0.02f);
    Vec3 p = fish->transform().position();
    EXPECT_NEAR(p.x, 0.3f, 1e-4f);
    EXPECT_NEAR(p.y, 0.4f, 1e-4f);
    EXPECT_EQ(p.z, 2);
    EXPECT_NEAR(fish->transform().eulerAngles().z, 30, 1e-3f);
    // The jump must not turn into velocity, and the 0.5 set earlier comes through unchanged, even
    // for the damped body.
    EXPECT_NEAR(rb->velocity().x, 0.5f, 1e-5f);

    local.Step(0.02f);
    // The step after the move integrates as usual, and damping divides the velocity by 1 + dt x
    // damping. With a damping of 5 that is 0.5 / 1.1 = 0.4545, so the body advances about 0.0091.
    // A kinematic body ignores damping and advances 0.01.
    float damped = 0.5f / (1 + 0.02f * (c.type == BodyType::Dynamic ? c.damping : 0));
    EXPECT_NEAR(fish->transform().position().x, 0.3f + 0.02f * damped, 1e-4f);
  }
}

// The radii are 0.25 and 0.1, so the fish touches the pickup at the origin when its centre passes
// within 0.35. The path at y = 0.5 misses, and the starting points at x = -0.6 and beyond are
// clear of it.
TEST_F(Physics, FastMovesThroughTriggersBeginContacts) {
  struct Case {
    const char* name;
    Vec2 from, to;
    bool forbidden;
    bool touches;
  };
  const Case cases[] = {
      {"through in one step", {-0.75f, 0}, {0.75f, 0}, false, true},
      {"farther than a step may travel", {-3, 0}, {3, 0}, false, true},
      {"ending on it", {-0.6f, 0}, {-0.2f, 0}, false, true},
      {"ending on it from far away", {-20, 0}, {0.1f, 0}, false, true},
      {"passing beside it", {-0.75f, 0.5f}, {0.75f, 0.5f}, false, false},
      {"through a forbidden layer", {-0.75f, 0}, {0.75f, 0}, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine local;
    if (c.forbidden) local.physics().SetLayerCollision(1, 2, false);
    Log got;
    GameObject* fish = local.CreateObject("fish");
    fish->SetLayer(1);
    fish->transform().SetPosition(c.from);
    fish->AddComponent<Toucher>()->log = &got;
    auto* rb = fish->AddComponent<Rigidbody2D>();
    fish->AddComponent<CircleCollider2D>()->SetRadius(0.25f);
    GameObject* pickup = local.CreateObject("pickup");
    pickup->SetLayer(2);
    pickup->AddComponent<Toucher>()->log = &got;
    pickup->AddComponent<CircleCollider2D>()->SetRadius(0.1f);
    // Puts both objects into the world and shows that they do not touch yet, so a later entry has
    // to come from the move.
    local.Step(0.02f);
    ASSERT_TRUE(got.empty());

    rb->MovePosition(c.to);
    local.Step(0.02f);
    // A fish that passes right through still reports once to each side, although the two do not
    // overlap at the end of the step.
    EXPECT_EQ(got.size(), c.touches ? 2u : 0u);
    EXPECT_NEAR(fish->transform().position().x, c.to.x, 1e-4f);
  }
}

TEST_F(Physics, TeleportedObjectsTouchAtTheirNewPlace) {
  GameObject* fish = Fish("fish", {0, 0});
  GameObject* pickup = Pickup("pickup", {5, 0});
  Frame();
  pickup->transform().SetPosition(Vec3{0.5f, 0});  // a static collider follows its object
  Frame();
  // The fish has not moved. The static collider has been brought to within 0.5 of it, inside the
  // combined reach of 0.75.
  EXPECT_EQ(Take().size(), 2u);
  fish->transform().SetPosition(Vec3{-5, 0});
  // The step with the fish 5.5 away from the pickup ends the first contact; without it the next
  // overlap would not count as new.
  Frame();
  fish->transform().SetPosition(Vec3{0.2f, 0});  // a body is teleported to its transform
  Frame();
  EXPECT_EQ(Take().size(), 2u);
}

TEST_F(Physics, ChildColliderFollowsTheRootsScaleWithoutTouchingAgain) {
  GameObject* fish = e.CreateObject("fish");
  fish->AddComponent<Rigidbody2D>();
  // The Toucher and the collider are on the child while the body is on the parent, so the contact
  // is reported to the collider's own object.
  GameObject* gfx = Object("gfx", {0, 0}, 0);
  gfx->transform().SetParent(&fish->transform());
  auto* circle = gfx->AddComponent<CircleCollider2D>();
  Pickup("pickup", {1.2f, 0}, 0.1f);
  Frame();
  EXPECT_TRUE(Take().empty());

  fish->transform().SetLocalScale({3, 3, 1});
  Frame();
  // With a local radius of 0.5 the scaled circle reaches 1.5, past the pickup's near edge at 1.1;
  // unscaled it stopped short of it.
  EXPECT_EQ(Take().size(), 2u);
  EXPECT_EQ(physics().OverlapPoint({-1.4f, 0}), circle);

  fish->transform().SetLocalScale({4, 4, 1});
  Frame();
  EXPECT_TRUE(Take().empty()) << "growing while touching is the same contact";

  // Moving the child within its body moves the shape.
  gfx->transform().SetLocalPosition({-1, 0});
  Frame();
  // The child's local -1 is scaled by 4 to a world x of -4, where a circle of radius 2 covers -6
  // to -2. The old shape around the origin would still have covered 1.9.
  EXPECT_EQ(physics().OverlapPoint({-5.9f, 0}), circle);
  EXPECT_EQ(physics().OverlapPoint({1.9f, 0}), nullptr);
}

TEST_F(Physics, BoxShapeMatchesTheTransformOfItsObject) {
  GameObject* fish = e.CreateObject("fish");
  fish->transform().SetPosition(Vec3{1, 2});
  fish->transform().SetRotation(Quat::AroundZ(20));
  fish->transform().SetLocalScale({2, 1, 1});
  fish->AddComponent<Rigidbody2D>();
  GameObject* sword = e.CreateObject("sword", fish);
  sword->transform().SetLocalPosition({0.5f, 0});
  // A quarter turn under an uneven scale keeps the box a rectangle: its x side takes the parent's
  // y scale and its y side the parent's x scale. The world size is thus 1 x 1 x 1 = 1 by 0.5 x 1.5
  // x 2 = 1.5.
  sword->transform().SetLocalRotation(Quat::AroundZ(90));
  sword->transform().SetLocalScale({1, -1.5f, 1});  // mirrored, as a flipped fish body
  auto* box = sword->AddComponent<BoxCollider2D>();
  box->SetSize({1, 0.5f});
  box->SetOffset({0.2f, 0.1f});
  const engine::Transform& t = sword->transform();
  Frame();
  for (Vec2 corner :
       {Vec2{0.5f, 0.25f}, Vec2{-0.5f, 0.25f}, Vec2{0.5f, -0.25f}, Vec2{-0.5f, -0.25f}}) {
    // The expected place comes from the transform itself. Points at 0.9 and 1.1 of the way from
    // the box's centre to each corner have to fall on either side of the outline, which catches a
    // wrong size, turn, offset or mirroring.
    Vec2 inside = t.TransformPoint(box->offset() + corner * 0.9f).xy();
    Vec2 outside = t.TransformPoint(box->offset() + corner * 1.1f).xy();
    EXPECT_TRUE(box->OverlapPoint(inside)) << corner.x << "," << corner.y;
    EXPECT_FALSE(box->OverlapPoint(outside)) << corner.x << "," << corner.y;
  }
}

TEST_F(Physics, OverlapCircleFillsAtMostTheBuffer) {
  for (int i = 0; i < 5; ++i) {
    std::string name = "p";
    name += std::to_string(i);  // GCC 12 at -O2 misreads "p" + to_string(i) in this loop
    // The five pickups stand at x = 0 to 1.2, all within reach of the query around 0.6, and
    // alternate between layers 0 and 1: three on the first, two on the second.
    Pickup(name, {0.3f * i, 0}, 0.1f, i % 2);
  }
  Pickup("out of reach", {4, 0}, 0.1f);
  // Near enough to be found, so it shows that an inactive object is left out and not merely out of
  // range.
  Pickup("inactive", {0, 0.2f}, 0.1f)->SetActive(false);
  Frame();
  for (int size : {0, 1, 4, 5, 8}) {
    SCOPED_TRACE(size);
    // One slot more than the largest span, so the check of the slot behind the last result stays
    // inside the array for every size.
    std::array<Collider2D*, 9> buffer;
    buffer.fill(nullptr);
    std::span<Collider2D*> results(buffer.data(), static_cast<std::size_t>(size));
    int n = physics().OverlapCircle({0.6f, 0}, 1.0f, results);
    EXPECT_EQ(n, std::min(size, 5));
    for (int i = 0; i < n; ++i) {
      ASSERT_NE(buffer[i], nullptr);
      EXPECT_EQ(buffer[i]->gameObject().name()[0], 'p');
      // No collider may appear twice in the results.
      for (int j = 0; j < i; ++j) EXPECT_NE(buffer[i], buffer[j]);
    }
    EXPECT_EQ(buffer[static_cast<std::size_t>(n)], nullptr) << "nothing written past the count";
    std::array<Collider2D*, 9> again{};
    physics().OverlapCircle({0.6f, 0}, 1.0f, std::span<Collider2D*>(again.data(), results.size()));
    EXPECT_EQ(again, buffer) << "same order every call";
  }
  std::array<Collider2D*, 8> buffer{};
  // Layer 1 holds the two odd-numbered pickups. Both layers together give all five, and a mask for
  // an empty layer gives none.
  EXPECT_EQ(physics().OverlapCircle({0.6f, 0}, 1.0f, buffer, LayerBit(1)), 2);
  EXPECT_EQ(physics().OverlapCircle({0.6f, 0}, 1.0f, buffer, LayerBit(0) | LayerBit(1)), 5);
  EXPECT_EQ(physics().OverlapCircle({0.6f, 0}, 1.0f, buffer, LayerBit(5)), 0);
}

TEST_F(Physics, RaysAndLinesHitTheNearestColliderOnTheMask) {
  // The walls are created in both orders, so that a query returning the first collider it comes
  // across, and not the nearest, fails in one of them.
  for (bool nearFirst : {true, false}) {
    SCOPED_TRACE(nearFirst ? "near one made first" : "far one made first");
    Engine local;
    auto wall = [&](const char* name, float x, int layer) {
      GameObject* o = local.CreateObject(name);
      o->SetLayer(layer);
      o->transform().SetPosition(Vec3{x, 0});
      return o->AddComponent<BoxCollider2D>();
    };
    BoxCollider2D* near = nullptr;
    BoxCollider2D* far = nullptr;
    if (nearFirst) near = wall("near", 2, 1);
    far = wall("far", 5, 2);
    if (!nearFirst) near = wall("near", 2, 1);
    auto& phys = local.physics();

    struct Case {
      const char* name;
      Vec2 a, b;
      engine::LayerMask mask;
      Collider2D* hit;
      float distance;
    };
    // The default box is 1 wide, so the walls' faces are at 1.5 and 2.5 and at 4.5 and 5.5. From x
    // = 10 the far wall is hit at 10 - 5.5 = 4.5. A start inside a collider counts as a hit at
    // distance 0, and a miss also gives distance 0, so the collider tells the two apart.
    const Case cases[] = {
        {"line through both", {0, 0}, {10, 0}, engine::kAllLayers, near, 1.5f},
        {"line from the other side", {10, 0}, {0, 0}, engine::kAllLayers, far, 4.5f},
        {"near one masked out", {0, 0}, {10, 0}, LayerBit(2), far, 4.5f},
        {"starting inside", {2.2f, 0.1f}, {10, 0}, engine::kAllLayers, near, 0},
        {"short of both", {0, 0}, {1, 0}, engine::kAllLayers, nullptr, 0},
        {"beside both", {0, 1}, {10, 1}, engine::kAllLayers, nullptr, 0},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      engine::RaycastHit2D line = phys.Linecast(c.a, c.b, c.mask);
      EXPECT_EQ(line.collider, c.hit);
      EXPECT_NEAR(line.distance, c.distance, 0.02f);
      // The direction is deliberately seven times too long: the reach is set by the separate
      // length argument, and the distance must come back in world units whatever the direction's
      // length.
      engine::RaycastHit2D ray = phys.Raycast(c.a, (c.b - c.a) * 7, (c.b - c.a).Length(), c.mask);
      EXPECT_EQ(ray.collider, c.hit);
      if (c.hit) {
        EXPECT_NEAR(ray.distance, c.distance, 0.02f);
        Vec2 along = (c.b - c.a).Normalized() * c.distance;
        EXPECT_NEAR(ray.point.x, c.a.x + along.x, 0.02f);
        EXPECT_NEAR(ray.point.y, c.a.y + along.y, 0.02f);
      }
    }
  }
}

TEST_F(Physics, ImpulseMovesADynamicBody) {
  struct Case {
    float mass, damping;
    Vec2 impulse;
  };
  for (const Case& c : {Case{1, 0, {2, 0}}, Case{4, 0, {0, 2}}, Case{1, 10, {2, 0}}}) {
    SCOPED_TRACE(c.mass);
    Engine local;
    GameObject* fish = local.CreateObject("fish");
    auto* rb = fish->AddComponent<Rigidbody2D>();
    fish->AddComponent<CircleCollider2D>();
    rb->mass = c.mass;
    rb->linearDamping = c.damping;
    rb->AddImpulse(c.impulse);
    // An impulse changes the velocity by impulse / mass at once, before any step and undamped: 2
    // on a mass of 4 gives 0.5. The mass is set after the components were added, so it has to be
    // in effect by then.
    Vec2 v = c.impulse / c.mass;
    EXPECT_NEAR(rb->velocity().x, v.x, 1e-5f);
    EXPECT_NEAR(rb->velocity().y, v.y, 1e-5f);
    local.Step(0.02f);
    // The first step already damps: with a damping of 10 the move is 2 x 0.02 / 1.2, about 0.033,
    // and without damping 2 x 0.02 = 0.04.
    Vec2 moved = v * (0.02f / (1 + 0.02f * c.damping));
    EXPECT_NEAR(fish->transform().position().x, moved.x, 1e-5f);
    EXPECT_NEAR(fish->transform().position().y, moved.y, 1e-5f);
  }
}

}  // namespace

// A field of resting pickups crossed by fish that eat what they touch, with pickups coming
// back elsewhere and some pulled along as a magnet would: the trigger log of each frame. Run with
// plain static colliders (the world's field) and again with each pickup on a static body of its own
// (Box2D's own contacts); some pickups are turned and scaled, with an offset collider. `placed`
// gets the pickups game code put back or moved.
std::vector<Log> RunField(bool bodyPerPickup, std::set<std::string>* placed = nullptr) {
  Engine local;
  Log got;
  std::vector<Log> frames;
  std::vector<GameObject*> pickups;
  std::vector<std::pair<GameObject*, int>> eaten;  // and the frame it comes back in
  int frame = 0;
  auto make = [&](const std::string& name, Vec2 at) {
    GameObject* o = local.CreateObject(name);
    o->transform().SetPosition(at);
    o->AddComponent<Toucher>()->log = &got;
    return o;
  };
  for (int row = 0; row < 8; ++row) {
    for (int col = 0; col < 16; ++col) {
      const int i = row * 16 + col;
      GameObject* p = make("p" + std::to_string(i), {col * 0.7f - 5, row * 0.6f - 2});
      if (i % 3 == 0) {
        p->transform().SetRotation(Quat::AroundZ(17.0f * static_cast<float>(i)));
        p->transform().SetLocalScale({1.3f, 0.9f, 1});
      }
      if (bodyPerPickup) p->AddComponent<Rigidbody2D>()->bodyType = BodyType::Static;
      auto* c = p->AddComponent<CircleCollider2D>();
      c->SetRadius(0.2f);
      if (i % 3 == 0) c->SetOffset({0.15f, -0.05f});
      pickups.push_back(p);
    }
  }
  for (int k = 0; k < 5; ++k) {
    GameObject* fish = make("fish" + std::to_string(k), {-7.0f + k * 0.3f, -2.2f + k * 1.1f});
    fish->AddComponent<Rigidbody2D>()->SetVelocity({3.0f + 0.4f * k, 0.5f - 0.25f * k});
    fish->AddComponent<CircleCollider2D>()->SetRadius(0.35f);
    // Each pickup is eaten by one fish only, so what the others touch does not hang on the
    // order of a frame's contacts.
    fish->GetComponent<Toucher>()->react = [&, k](Collider2D& other) {
      GameObject& item = other.gameObject();
      if (item.name()[0] != 'p' || !item.activeInHierarchy()) return;
      if (std::stoi(item.name().substr(1)) % 5 != k) return;
      item.SetActive(false);
      eaten.emplace_back(&item, frame + 15);
    };
  }
  for (frame = 0; frame < 200; ++frame) {
    local.Step(0.02f);
    frames.push_back(std::exchange(got, {}));
    for (auto& [item, back] : eaten) {
      if (back != frame) continue;
      Vec3 at = item->transform().position();
      item->transform().SetPosition(Vec3{at.x + 0.45f, at.y - 0.3f, 0});
      item->SetActive(true);
      if (placed) placed->insert(item->name());
    }
    if (frame % 7 == 0) {
      // The magnet: a few pickups drawn towards the middle.
      for (std::size_t i = static_cast<std::size_t>(frame) % 11; i < pickups.size(); i += 23) {
        Vec3 at = pickups[i]->transform().position();
        pickups[i]->transform().SetPosition(Vec3{at.x * 0.9f, at.y * 0.9f, 0});
        if (placed) placed->insert(pickups[i]->name());
      }
    }
  }
  return frames;
}

TEST_F(Physics, RestingPickupsTouchAsBox2DWouldByFishThenPickup) {
  std::set<std::string> placed;
  const std::vector<Log> field = RunField(false, &placed);
  const std::vector<Log> own = RunField(true);
  ASSERT_EQ(field.size(), own.size());
  auto fishSide = [](const Log& log) {
    Log fish;
    for (const std::string& entry : log)
      if (entry.rfind("fish", 0) == 0) fish.push_back(entry);
    return fish;
  };
  int eaten = 0;
  for (std::size_t f = 0; f < field.size(); ++f) {
    SCOPED_TRACE("frame " + std::to_string(f));
    // The fish's side of a field contact comes first, by fish and then by pickup; a pickup a
    // fish ate is out before its own side would hear.
    Log inOrder = fishSide(field[f]);
    std::sort(inOrder.begin(), inOrder.end(), [](const std::string& x, const std::string& y) {
      int fx = 0, px = 0, fy = 0, py = 0;
      std::sscanf(x.c_str(), "fish%d<p%d", &fx, &px);
      std::sscanf(y.c_str(), "fish%d<p%d", &fy, &py);
      return std::pair{fx, px} < std::pair{fy, py};
    });
    EXPECT_EQ(fishSide(field[f]), inOrder);
    // The same contacts in the same frames as Box2D's own, for the pickups that stayed where
    // they were laid. (Box2D also finds contacts at the poses a step starts from, which meets
    // a pickup put back onto a fish that swims off it within the step; the field looks once,
    // where the step ends.)
    auto stayed = [&](const Log& log) {
      Log kept;
      for (const std::string& entry : fishSide(log))
        if (!placed.contains(entry.substr(entry.find('<') + 1))) kept.push_back(entry);
      return kept;
    };
    Log a = stayed(field[f]), b = stayed(own[f]);
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    ASSERT_EQ(a, b);
    // A pickup hears of every fish that touched it and did not eat it, right after the fish.
    for (std::size_t i = 0; i < field[f].size(); ++i) {
      int fish = 0, pickup = 0;
      if (std::sscanf(field[f][i].c_str(), "fish%d<p%d", &fish, &pickup) != 2) continue;
      const bool ate = pickup % 5 == fish;
      const std::string heard = "p" + std::to_string(pickup) + "<fish" + std::to_string(fish);
      EXPECT_EQ(i + 1 < field[f].size() && field[f][i + 1] == heard, !ate) << field[f][i];
    }
    eaten += static_cast<int>(fishSide(field[f]).size());
  }
  EXPECT_GT(eaten, 100) << "the fish eat their way through the field";
}

TEST_F(Physics, ChangesToOneRestingPickupLeaveItsNeighboursAlone) {
  // Neighbours share what holds them in the world; a change to one must not disturb another.
  struct Case {
    const char* name;
    std::function<void(GameObject&)> change;
    Vec2 nowAt;  // a point inside the changed pickup afterwards, and outside it before
  };
  // The pickup being changed starts at (1.2, 0) with radius 0.25. Growing to 0.6 reaches x = 1.8,
  // a scale of 3 reaches 1.95, and an offset of (0.5, 0) turned by 90 degrees puts the centre at
  // (1.2, 0.5). Each listed point is inside the new shape and outside the old one.
  const Case cases[] = {
      {"moved",
       [](GameObject& o) {
         o.transform().SetPosition(Vec3{3, 3});
       },
       {3, 3}},
      {"grown",
       [](GameObject& o) { o.GetComponent<CircleCollider2D>()->SetRadius(0.6f); },
       {1.75f, 0}},
      {"offset",
       [](GameObject& o) {
         o.GetComponent<CircleCollider2D>()->SetOffset({0, 1});
       },
       {1.2f, 1}},
      {"scaled",
       [](GameObject& o) {
         o.transform().SetLocalScale({3, 3, 1});
       },
       {1.85f, 0}},
      {"turned with an offset",
       [](GameObject& o) {
         o.GetComponent<CircleCollider2D>()->SetOffset({0.5f, 0});
         o.transform().SetRotation(Quat::AroundZ(90));
       },
       {1.2f, 0.5f}},
      // A resting pickup is checked only when something above it moves.
      {"carried by its parent",
       [](GameObject& o) {
         GameObject* holder = o.engine().CreateObject("holder");
         o.transform().SetParent(&holder->transform());
         // Lets the pickup settle under its holder first, so the move that follows is a change to
         // the parent alone. The holder's shift of (1.8, 3) takes the pickup from (1.2, 0) to (3,
         // 3).
         o.engine().Step(0.02f);
         holder->transform().SetPosition(Vec3{1.8f, 3});
       },
       {3, 3}},
      {"carried by a parent's new parent",
       [](GameObject& o) {
         Engine& world = o.engine();
         GameObject* holder = world.CreateObject("holder");
         o.transform().SetParent(&holder->transform());
         world.Step(0.02f);
         GameObject* outer = world.CreateObject("outer");
         holder->transform().SetParent(&outer->transform());
         // The step after each new parent makes the last move a change two levels above the
         // pickup, which was not there when the pickup was first placed.
         world.Step(0.02f);
         outer->transform().SetPosition(Vec3{1.8f, 3});
       },
       {3, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine local;
    Log got;
    auto make = [&](const char* name, Vec2 at) {
      GameObject* o = local.CreateObject(name);
      o->transform().SetPosition(at);
      o->AddComponent<Toucher>()->log = &got;
      o->AddComponent<CircleCollider2D>()->SetRadius(0.25f);
      return o;
    };
    GameObject* fish = make("fish", {0, 0});
    fish->AddComponent<Rigidbody2D>();
    // The two circles just meet, 0.25 + 0.25 = 0.5 apart, and that counts as touching. "other" at
    // 1.2 is clear of the fish in every case until it is carried there.
    GameObject* near = make("near", {0.5f, 0});
    GameObject* other = make("other", {1.2f, 0});
    local.Step(0.02f);
    EXPECT_EQ(got, (Log{"fish<near", "near<fish"}));
    got.clear();
    EXPECT_EQ(local.physics().OverlapPoint(c.nowAt), nullptr);

    c.change(*other);
    local.Step(0.02f);
    EXPECT_TRUE(got.empty()) << "the touching neighbour is still the same contact";
    EXPECT_EQ(local.physics().OverlapPoint(c.nowAt), other->GetComponent<CircleCollider2D>());
    // This point is about 0.18 from the centre of "near" and outside the fish and the changed
    // pickup, so it shows that the neighbour's shape is still in its place.
    EXPECT_EQ(local.physics().OverlapPoint({0.35f, 0.1f}), near->GetComponent<CircleCollider2D>());

    // Carried onto the fish, the changed pickup touches it once, and the neighbour stays.
    const Vec3 at = other->transform().position();
    // Shifts the object so that the point known to be inside it lands on the fish's centre. This
    // works for offset shapes as well, where moving the object itself to the origin could miss.
    other->transform().SetPosition(Vec3{at.x - c.nowAt.x, at.y - c.nowAt.y, 0});
    local.Step(0.02f);
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, (Log{"fish<other", "other<fish"}));
  }
}

TEST_F(Physics, ColliderOnAMovingBodyFollowsWhatItsShapeDependsOn) {
  // A shape in its body's frame is kept while only the body moves; each of these changes it.
  struct Case {
    const char* name;
    std::function<void(GameObject& root, GameObject& parent, GameObject& part)> change;
    Vec2 offsetFromBody;  // a point inside the part afterwards, relative to the body
    bool leftOldPlace;    // whether the point it was at before is outside it now
  };
  // The part's centre starts at (1, 0) from the body with a radius of 0.1. A quarter turn above it
  // brings it to (0, 1), a scale of 2 brings it to (2, 0) with radius 0.2. A larger radius alone
  // keeps the old point covered, so that row does not expect it to be left.
  const Case cases[] = {
      {"nothing", [](GameObject&, GameObject&, GameObject&) {}, {1, 0}, false},
      {"radius",
       [](GameObject&, GameObject&, GameObject& p) {
         p.GetComponent<CircleCollider2D>()->SetRadius(0.5f);
       },
       {1.45f, 0},
       false},
      {"collider offset",
       [](GameObject&, GameObject&, GameObject& p) {
         p.GetComponent<CircleCollider2D>()->SetOffset({0, 1});
       },
       {1, 1},
       true},
      {"part moved in the body",
       [](GameObject&, GameObject&, GameObject& p) {
         p.transform().SetLocalPosition({-1, 0});
       },
       {-1, 0},
       true},
      {"turned between body and part",
       [](GameObject&, GameObject& mid, GameObject&) {
         mid.transform().SetLocalRotation(Quat::AroundZ(90));
       },
       {0, 1},
       true},
      {"body scaled from above",
       [](GameObject& root, GameObject&, GameObject&) {
         root.transform().SetLocalScale({2, 2, 1});
       },
       {2, 0},
       true},
      // A collider on a body is checked only when something between it and its body, or a
      // scale or parent from the body up, changes.
      {"body itself scaled",
       [](GameObject&, GameObject& mid, GameObject&) {
         mid.transform().parent()->SetLocalScale({2, 2, 1});
       },
       {2, 0},
       true},
      {"turned under a new parent in the body",
       [](GameObject&, GameObject& mid, GameObject& p) {
         Engine& world = p.engine();
         GameObject* holder = world.CreateObject("holder", &mid.transform().parent()->gameObject());
         mid.transform().SetParent(&holder->transform());
         // The new holder is in place for a step before it turns, so the turn itself has to be
         // noticed on a parent that was put in between later.
         world.Step(0.02f);
         holder->transform().SetLocalRotation(Quat::AroundZ(90));
       },
       {0, 1},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine local;
    GameObject* root = local.CreateObject("root");
    GameObject* fish = local.CreateObject("fish", root);
    auto* rb = fish->AddComponent<Rigidbody2D>();
    // The body keeps moving throughout, 0.1 per step, so the shape has to stay right in the body's
    // frame. The checks measure from the body's current position for the same reason.
    rb->SetVelocity({5, 0});
    GameObject* mid = local.CreateObject("mid", fish);
    GameObject* part = local.CreateObject("part", mid);
    part->transform().SetLocalPosition({1, 0});
    auto* circle = part->AddComponent<CircleCollider2D>();
    circle->SetRadius(0.1f);
    // Runs long enough with no change for the shape to be in use before the change is made.
    for (int i = 0; i < 3; ++i) local.Step(0.02f);
    c.change(*root, *mid, *part);
    for (int i = 0; i < 3; ++i) local.Step(0.02f);
    const Vec2 body = rb->position();
    EXPECT_EQ(local.physics().OverlapPoint(body + c.offsetFromBody), circle);
    if (c.leftOldPlace) {
      EXPECT_EQ(local.physics().OverlapPoint(body + Vec2{1, 0}), nullptr) << "left its old place";
    }
  }
}

TEST_F(Physics, APendingMoveLeavesWithItsBody) {
  GameObject* a = Fish("a", {0, 0});
  Frame();
  // The move is asked for and the body leaves before a step could carry it out.
  a->GetComponent<Rigidbody2D>()->MovePosition({5, 0});
  a->SetActive(false);
  GameObject* b = Fish("b", {-3, 0});  // enters in a's place
  Frame();
  // If the pending target were kept by the place in the world and not by the body, b would be sent
  // to (5, 0).
  EXPECT_EQ(b->transform().position(), (Vec3{-3, 0, 0}));
  a->SetActive(true);
  Frame();
  EXPECT_EQ(a->transform().position(), (Vec3{0, 0, 0})) << "the move went with the body";
}

// A piece touched by two fish in one step: the first to hear of it "eats" it and does `after`
// to it; the other fish's contact, found in the same step, is delivered only if the piece is
// still where it was found. In the next step a piece placed again where it was is a new one
// to both fish, and one placed elsewhere is touched by the fish waiting there.
TEST_F(Physics, ContactsOfAPieceLeftOrPlacedElsewhereInTheStepAreNotDelivered) {
  const Vec3 far{20, 0, 0};
  struct Case {
    const char* name;
    std::function<void(Engine&, GameObject&)> after;
    int meals;        // fish eating the piece in the first step
    int mealsAfter;   // and in both steps
    bool touchedFar;  // the fish at the far place touches it in the second
  };
  const Case cases[] = {
      {"eaten and placed again elsewhere",
       [&](Engine&, GameObject& p) {
         p.SetActive(false);
         p.transform().SetPosition(far);
         p.SetActive(true);
       },
       1, 1, true},
      {"eaten and placed again where it was",
       [](Engine&, GameObject& p) {
         p.SetActive(false);
         p.SetActive(true);
       },
       1, 3, false},
      {"placed elsewhere in the world",
       [&](Engine&, GameObject& p) { p.transform().SetPosition(far); }, 1, 1, true},
      {"placed elsewhere, and a query took it up",
       [&](Engine& en, GameObject& p) {
         p.transform().SetPosition(far);
         // Something entered the world: the query syncs everything first.
         en.CreateObject("new")->AddComponent<CircleCollider2D>();
         en.physics().OverlapPoint({-50, 0});
       },
       1, 1, true},
      {"grown, still in place",
       [](Engine&, GameObject& p) {
         p.transform().SetLocalScale({2, 2, 1});
       },
       2, 2, false},
      {"turned, still in place",
       [](Engine&, GameObject& p) { p.transform().SetRotation(Quat::AroundZ(90)); }, 2, 2, false},
  };
  for (bool onBody : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (onBody ? ", on a body" : ", static"));
      Engine local;
      int meals = 0;
      bool touchedFar = false;
      GameObject* piece = local.CreateObject("piece");
      if (onBody) piece->AddComponent<Rigidbody2D>();
      piece->AddComponent<CircleCollider2D>()->SetRadius(0.25f);
      for (float x : {-0.5f, 0.5f, far.x}) {
        GameObject* fish = local.CreateObject(x == far.x ? "waiting" : "fish");
        fish->transform().SetPosition(Vec3{x, 0.3f, 0});
        fish->AddComponent<Rigidbody2D>();
        fish->AddComponent<CircleCollider2D>()->SetRadius(0.4f);
        auto* t = fish->AddComponent<Toucher>();
        t->react = [&, fish](Collider2D& other) {
          if (&other.gameObject() != piece) return;
          if (fish->name() == "waiting") {
            touchedFar = true;
            return;
          }
          if (meals++ == 0) c.after(local, *piece);
        };
      }
      local.Step(0.02f);
      EXPECT_EQ(meals, c.meals);
      local.Step(0.02f);
      EXPECT_EQ(meals, c.mealsAfter);
      EXPECT_EQ(touchedFar, c.touchedFar);
    }
  }
}

// A fish killed by the first of two blades it touches in a step comes back at once elsewhere,
// as an arena fish does: none of its other contacts of that step (the other blade, the food
// beside it) reaches either side, and it touches what lies at its new place from the next step.
TEST_F(Physics, AFishThatDiesAndComesBackInAStepKeepsNoneOfItsOtherContacts) {
  GameObject* fish = Fish("fish", {0, 0}, 0.4f);
  for (Vec2 at : {Vec2{-0.6f, 0}, Vec2{0.6f, 0}}) {
    GameObject* blade = Fish(at.x < 0 ? "blade1" : "blade2", at, 0.3f);
    blade->GetComponent<Toucher>()->react = [&, fish](Collider2D& other) {
      if (&other.gameObject() != fish) return;
      log.push_back("killed");
      fish->SetActive(false);
      fish->transform().SetPosition(Vec3{30, 0, 0});
      fish->SetActive(true);
    };
  }
  Pickup("food", {0, 0.5f});
  Pickup("foodThere", {30, 0.3f});
  Frame();
  Log got = Take();
  const auto killed = std::find(got.begin(), got.end(), "killed");
  ASSERT_NE(killed, got.end());
  EXPECT_EQ(std::count(got.begin(), got.end(), "killed"), 1);
  for (auto it = killed + 1; it != got.end(); ++it)
    EXPECT_EQ(it->find("fish"), std::string::npos) << *it << ": heard after the death";
  Frame();
  got = Take();
  std::sort(got.begin(), got.end());
  EXPECT_EQ(got, (Log{"fish<foodThere", "foodThere<fish"}));
}

// Collider settings changed after a step reach the next query, on a body or without one, where
// its transform now is; a collider whose settings did not change waits for the step.
TEST_F(Physics, QueriesSeeSettingsChangedSinceTheStep) {
  struct Case {
    const char* name;
    bool onBody;
    bool box;
    std::function<void(Collider2D&)> change;
    Vec2 nowIn, nowOut;  // points inside the new shape, and inside only the old one
  };
  const Case cases[] = {
      {"a static circle grows",
       false,
       false,
       [](Collider2D& c) { static_cast<CircleCollider2D&>(c).SetRadius(1.5f); },
       {1.2f, 0},
       {}},
      {"a circle on a body grows",
       true,
       false,
       [](Collider2D& c) { static_cast<CircleCollider2D&>(c).SetRadius(1.5f); },
       {1.2f, 0},
       {}},
      {"a static circle's offset",
       false,
       false,
       [](Collider2D& c) {
         c.SetOffset({3, 0});
       },
       {3, 0},
       {0, 0}},
      {"an offset on a body",
       true,
       false,
       [](Collider2D& c) {
         c.SetOffset({3, 0});
       },
       {3, 0},
       {0, 0}},
      {"a static box's size",
       false,
       true,
       [](Collider2D& c) {
         static_cast<BoxCollider2D&>(c).SetSize({4, 0.5f});
       },
       {1.8f, 0},
       {0, 0.45f}},
      {"a box on a body",
       true,
       true,
       [](Collider2D& c) {
         static_cast<BoxCollider2D&>(c).SetSize({4, 0.5f});
       },
       {1.8f, 0},
       {0, 0.45f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine local;
    GameObject* o = local.CreateObject("o");
    if (c.onBody) o->AddComponent<Rigidbody2D>();
    Collider2D* col = c.box ? static_cast<Collider2D*>(o->AddComponent<BoxCollider2D>())
                            : o->AddComponent<CircleCollider2D>();
    GameObject* other = local.CreateObject("other");
    other->transform().SetPosition(Vec3{-20, 0, 0});
    if (c.onBody) other->AddComponent<Rigidbody2D>();
    auto* unchanged = other->AddComponent<CircleCollider2D>();
    local.Step(0.02f);
    const Vec2 moved{0, 10};
    o->transform().SetPosition(moved);
    other->transform().SetPosition(Vec3{-20, 10, 0});
    c.change(*col);
    engine::Physics2D& ph = local.physics();
    EXPECT_EQ(ph.OverlapPoint(moved + c.nowIn), col);
    if (c.nowOut != Vec2{}) {
      EXPECT_EQ(ph.OverlapPoint(moved + c.nowOut), nullptr);
    }
    std::array<Collider2D*, 2> found{};
    EXPECT_EQ(ph.OverlapCircle(moved + c.nowIn, 0.01f, found), 1);
    EXPECT_TRUE(col->OverlapPoint(moved + c.nowIn));
    EXPECT_EQ(ph.OverlapPoint({-20, 0}), unchanged) << "unchanged, it waits for the step";
    local.Step(0.02f);
    EXPECT_EQ(ph.OverlapPoint({-20, 10}), unchanged);
  }
  // A trigger made solid: only the world's own record shows it.
  Engine local;
  GameObject* o = local.CreateObject("o");
  auto* circle = o->AddComponent<CircleCollider2D>();
  local.Step(0.02f);
  circle->SetTrigger(false);
  EXPECT_EQ(local.physics().OverlapPoint({0, 0}), circle);
  EXPECT_EQ(local.physics().Validate(), 0) << "the query took the setting up";
}

// The check of the world against the components finds nothing wrong after steps that move,
// grow and turn colliders of every kind, and finds a shape left stale (grown, or out of place)
// on any one of them; a validated step then aborts.
TEST_F(Physics, ValidationFindsAStaleShapeOnEveryKindOfCollider) {
  enum Kind { kStaticCircle, kStaticBox, kTurnedStaticCircle, kBodyCircle, kChildBox, kKinds };
  for (int stale = -1; stale < kKinds; ++stale) {
    for (bool shift : {false, true}) {
      if (stale < 0 && shift) continue;
      SCOPED_TRACE("stale " + std::to_string(stale) + (shift ? " shifted" : " grown"));
      Engine local;
      std::array<Collider2D*, kKinds> made{};
      GameObject* circle = local.CreateObject("circle");
      made[kStaticCircle] = circle->AddComponent<CircleCollider2D>();
      GameObject* rock = local.CreateObject("rock");
      rock->transform().SetPosition(Vec3{4, 1, 0});
      made[kStaticBox] = rock->AddComponent<BoxCollider2D>();
      GameObject* turned = local.CreateObject("turned");
      turned->transform().SetPosition(Vec3{-3, 2, 0});
      turned->transform().SetRotation(Quat::AroundZ(33));
      auto* offset = turned->AddComponent<CircleCollider2D>();
      offset->SetOffset({0.4f, 0.1f});
      made[kTurnedStaticCircle] = offset;
      GameObject* fish = local.CreateObject("fish");
      fish->transform().SetPosition(Vec3{0, -3, 0});
      auto* rb = fish->AddComponent<Rigidbody2D>();
      made[kBodyCircle] = fish->AddComponent<CircleCollider2D>();
      GameObject* fin = local.CreateObject("fin", fish);
      fin->transform().SetLocalPosition({0.5f, 0, 0});
      made[kChildBox] = fin->AddComponent<BoxCollider2D>();
      for (int i = 0; i < 5; ++i) {
        rb->MovePosition({0.3f * static_cast<float>(i), -3});
        fish->transform().SetLocalScale(Vec3{1 + 0.1f * static_cast<float>(i), 1, 1});
        fin->transform().SetLocalRotation(Quat::AroundZ(10.0f * static_cast<float>(i)));
        circle->transform().SetPosition(Vec3{0.2f * static_cast<float>(i), 0, 0});
        local.Step(0.02f);
        EXPECT_EQ(local.physics().Validate(), 0);
      }
      if (stale < 0) continue;
      Collider2D& c = *made[static_cast<std::size_t>(stale)];
      local.physics().MakeShapeStaleForTest(c, shift ? Vec2{0.25f, 0} : Vec2{}, shift ? 0 : 0.1f);
      EXPECT_EQ(local.physics().Validate(), 1);
      if (engine::Physics2D::ValidatesEveryStep()) {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        EXPECT_DEATH(local.Step(0.02f), "") << "a validated step aborts";
      }
    }
  }
}
