// A copy a pool shows again starts as a fresh copy would: the dead body and the meat, reused
// in one engine, match a fresh copy placed in another with the same draws, field by field over
// every component they carry, on the frame they are placed and as they play on.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <typeindex>
#include <typeinfo>

#include "arena/DeadBodyPool.h"
#include "arena/MeatPool.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "presentation/AddRandomForceAtStart.h"
#include "presentation/FadeAndDestroy.h"
#include "presentation/RandomColor.h"
#include "presentation/Wenx_DissolveOverTime.h"
#include "scenes/MatchParts.h"

namespace deepfin {
namespace {

std::string F(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.4f", v);
  return buf;
}
std::string V(engine::Vec3 v) {
  return F(v.x) + "," + F(v.y) + "," + F(v.z);
}
std::string V(engine::Vec2 v) {
  return F(v.x) + "," + F(v.y);
}

// The fields of each kind of component a pooled template carries: what a reuse must restore,
// or what its hooks set again. A kind missing here fails the test: say what a reuse restores.
using Fields = std::function<std::string(const engine::Component&)>;
template <typename T>
std::pair<const std::type_index, Fields> Kind(std::function<std::string(const T&)> f) {
  return {std::type_index(typeid(T)),
          [f](const engine::Component& c) { return f(static_cast<const T&>(c)); }};
}
const std::map<std::type_index, Fields>& KnownKinds() {
  static const std::map<std::type_index, Fields> kinds = {
      Kind<engine::SpriteRenderer>([](const engine::SpriteRenderer& r) {
        std::string s = "sprite " + (r.sprite ? r.sprite->name : std::string("none")) + " flip " +
                        std::to_string(r.flipX) + std::to_string(r.flipY) + " colour " +
                        F(r.color.r) + "," + F(r.color.g) + "," + F(r.color.b) + "," +
                        F(r.color.a) + " order " + std::to_string(r.sortingOrder) + " floats";
        for (const auto& [name, value] : r.materialFloats) s += " " + name + "=" + F(value);
        return s;
      }),
      Kind<engine::CircleCollider2D>([](const engine::CircleCollider2D& c) {
        return "radius " + F(c.radius()) + " trigger " + std::to_string(c.isTrigger());
      }),
      Kind<engine::Rigidbody2D>([](const engine::Rigidbody2D& b) {
        return "velocity " + V(b.velocity()) + " damping " + F(b.linearDamping);
      }),
      Kind<FadeAndDestroy>([](const FadeAndDestroy& f) {
        return "wait " + F(f.initialWait) + " life " + F(f.lifeTime) + " keep " +
               std::to_string(f.keepForReuse) + " fades " + std::to_string(bool(f.spriteToFade));
      }),
      Kind<Wenx_DissolveOverTime>([](const Wenx_DissolveOverTime& d) {
        return "disappear " + std::to_string(d.disappear) + " speed " + F(d.speed) + " t " +
               F(d.t) + " sprite " + std::to_string(bool(d.mat));
      }),
      Kind<RandomColor>([](const RandomColor& r) {
        std::string s = "cuts";
        for (const auto& sprite : r.enemies) s += " " + (sprite ? sprite->name : "none");
        return s;
      }),
      Kind<AddRandomForceAtStart>([](const AddRandomForceAtStart& a) {
        return "power " + V(a.power) + " body " + std::to_string(bool(a.rb));
      }),
  };
  return kinds;
}

// Everything seen of `o` and below it, one line per object and component.
void Describe(const engine::GameObject& o, std::set<std::string>& unknown, std::ostream& out,
              int depth = 0) {
  const engine::Transform& t = o.transform();
  const engine::Quat q = t.localRotation();
  out << std::string(depth * 2, ' ') << o.name() << " tag " << o.tag() << " layer " << o.layer()
      << " active " << o.activeSelf() << o.activeInHierarchy();
  if (depth > 0)
    out << " at " << V(t.localPosition());
  else
    out << " at " << V(t.position());
  out << " turn " << F(q.x) << "," << F(q.y) << "," << F(q.z) << "," << F(q.w) << " scale "
      << V(t.localScale()) << "\n";
  for (const auto& c : o.components()) {
    if (c->destroyed()) continue;
    out << std::string(depth * 2 + 2, ' ') << typeid(*c).name();
    if (const auto* b = dynamic_cast<const engine::Behaviour*>(c.get()))
      out << " enabled " << b->enabled();
    auto kind = KnownKinds().find(std::type_index(typeid(*c)));
    if (kind == KnownKinds().end())
      unknown.insert(typeid(*c).name());
    else
      out << " " << kind->second(*c);
    out << "\n";
  }
  for (const auto& child : o.children())
    if (!child->destroyed()) Describe(*child, unknown, out, depth + 1);
}

struct Pooled {
  const char* name;
  engine::Template (*make)();
  engine::GameObject* (*place)(engine::Engine&, const engine::Template&);
  // Takes a shown copy out of play, back to its pool.
  void (*free)(engine::Engine&, engine::GameObject&);
};

const engine::Vec3 kAt{3, -2, 0};
const engine::Quat kTurn = engine::Quat::AroundZ(30);

const Pooled kPooled[] = {
    {"dead body", DeadBodyTemplate,
     [](engine::Engine& e, const engine::Template& t) {
       return DeadBodyPool::Place(e, t, kAt, kTurn, {1.5f, 1.5f, 1});
     },
     [](engine::Engine& e, engine::GameObject& o) {
       for (int i = 0; i < 1000 && o.activeSelf(); ++i) e.Step(0.02f);  // faded away
     }},
    {"meat", MeatTemplate,
     [](engine::Engine& e, const engine::Template& t) { return MeatPool::Place(e, t, kAt, kTurn); },
     [](engine::Engine& e, engine::GameObject& o) {
       o.SetActive(false);  // eaten
       MeatPool::Return(o);
       e.Step(0.02f);
     }},
};

TEST(PooledCopies, AReusedCopyMatchesAFreshOneFieldByField) {
  constexpr std::uint64_t kDraws = 77;
  for (const Pooled& p : kPooled) {
    SCOPED_TRACE(p.name);
    engine::Engine reusing;
    const engine::Template t = p.make();
    engine::GameObject* first = p.place(reusing, t);
    ASSERT_NE(first, nullptr);
    for (int i = 0; i < 30; ++i) reusing.Step(0.02f);  // played a while: faded, pushed, cut
    p.free(reusing, *first);
    ASSERT_FALSE(first->activeSelf());
    reusing.random().Seed(kDraws);
    engine::GameObject* again = p.place(reusing, t);
    ASSERT_EQ(again, first) << "the pool shows the kept copy again";

    engine::Engine building;
    building.Step(0.02f);  // placed in a frame, as in the other engine
    building.random().Seed(kDraws);
    engine::GameObject* fresh = p.place(building, t);
    ASSERT_NE(fresh, nullptr);

    std::set<std::string> unknown;
    for (int frame = 0; frame <= 200; ++frame) {
      SCOPED_TRACE(frame);
      if (frame == 0 || frame == 1 || frame == 2 || frame % 20 == 0) {
        std::ostringstream was, is;
        Describe(*again, unknown, was);
        Describe(*fresh, unknown, is);
        ASSERT_EQ(was.str(), is.str());
      }
      reusing.Step(0.02f);
      building.Step(0.02f);
    }
    EXPECT_TRUE(unknown.empty()) << "a kind of component on a pooled template without its "
                                    "fields here: "
                                 << *unknown.begin();
  }
}

}  // namespace
}  // namespace deepfin
