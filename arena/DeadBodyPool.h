#pragma once
// The bodies fish leave where they die, kept and shown again once they have faded instead of
// built and destroyed for every death: a crowded arena sees many deaths a second. A body made
// from a template that fades itself away (FadeAndDestroy) is kept; any other is made and left
// to its own end as before. A reused body starts as a fresh copy would (KeptCopy), its hooks run
// at the moment the copy's would.

#include <cstddef>
#include <vector>

#include "arena/DormantCopies.h"
#include "arena/KeptCopy.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineStatic.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/render/SpriteRenderer.h"
#include "presentation/FadeAndDestroy.h"
#include "presentation/Wenx_DissolveOverTime.h"

namespace deepfin {

class DeadBodyPool {
 public:
  // A body from `t` at this pose and scale, in play: a faded one of the same template shown
  // again, or a new copy. nullptr when the template builds nothing.
  static engine::GameObject* Place(engine::Engine& e, const engine::Template& t,
                                   engine::Vec3 position, engine::Quat rotation,
                                   engine::Vec3 scale);
  // Builds `n` bodies from `t` ahead, waiting for their first death (at the start of a match,
  // so a death never builds one), unless the template's bodies are not kept. Such a body is an
  // inactive root that has run no hook yet: shown, it gets Awake, OnEnable and Start as a fresh
  // copy would.
  static void Reserve(engine::Engine& e, const engine::Template& t, int n);

 private:
  static constexpr std::size_t kSequencesPerBehaviour = 2;
  struct Body {
    KeptCopy root;
  };
  // Keeps `body`, a new copy of a template, if its template fades it away: placed last in the
  // ring when shown (`shown`), else first, to be taken next.
  static bool Keep(engine::GameObject& body, bool shown);
  static bool Waiting(const Body& b, const engine::Engine& e, const engine::Template& t);
  static void ShowAgain(Body& b, engine::Engine& e, engine::Vec3 position, engine::Quat rotation,
                        engine::Vec3 scale);

  // An engine's bodies in the order they were last placed, `next` the oldest: every body fades
  // over the same time, so the oldest is the first to be free again.
  struct Ring {
    std::vector<Body> bodies;
    std::size_t next = 0;
  };
  static inline const engine::EngineStatic<Ring> ring_;
};

inline bool DeadBodyPool::Waiting(const Body& b, const engine::Engine& e,
                                  const engine::Template& t) {
  const engine::GameObject* o = b.root.get();
  return o && &o->engine() == &e && !o->activeSelf() && o->sourceTemplate() == t;
}

inline void DeadBodyPool::ShowAgain(Body& b, engine::Engine& /*e*/, engine::Vec3 position,
                                    engine::Quat rotation, engine::Vec3 scale) {
  engine::GameObject& o = *b.root.get();
  b.root.Refresh();
  // A copy's hooks run after its pose is set (at the end of the build) and before its scale.
  o.transform().SetPosition(position);
  o.transform().SetRotation(rotation);
  o.SetActive(true);
  o.transform().SetLocalScale(scale);
}

inline engine::GameObject* DeadBodyPool::Place(engine::Engine& e, const engine::Template& t,
                                               engine::Vec3 position, engine::Quat rotation,
                                               engine::Vec3 scale) {
  auto& [bodies_, next_] = ring_.Of(e);
  // Bodies gone with their scene (or destroyed by anyone) leave the ring where they are met.
  while (next_ < bodies_.size() && !bodies_[next_].root) {
    bodies_.erase(bodies_.begin() + static_cast<std::ptrdiff_t>(next_));
  }
  if (next_ >= bodies_.size()) next_ = 0;
  if (next_ < bodies_.size() && Waiting(bodies_[next_], e, t)) {
    Body& b = bodies_[next_];
    next_ = (next_ + 1) % bodies_.size();
    ShowAgain(b, e, position, rotation, scale);
    return b.root.get();
  }
  engine::GameObject* body = e.Instantiate(t, position, rotation);
  if (!body) return nullptr;
  body->transform().SetLocalScale(scale);
  Keep(*body, true);
  return body;
}

inline bool DeadBodyPool::Keep(engine::GameObject& body, bool shown) {
  auto* fade = body.GetComponent<FadeAndDestroy>();
  if (!fade || body.destroyed()) return false;
  auto& [bodies_, next_] = ring_.Of(body.engine());
  fade->keepForReuse = true;
  // Its fade and dissolve each run a sequence per showing, and one stopped when it was hidden
  // may still be listed: room for both, so a showing allocates nothing.
  for (const auto& c : body.components())
    if (auto* b = dynamic_cast<engine::Behaviour*>(c.get()))
      b->ReserveSequences(kSequencesPerBehaviour);
  engine::SpriteRenderer* sr = body.GetComponent<engine::SpriteRenderer>();
  // A dissolve sets its float on every showing; the entry made now saves the first showing its
  // allocation, and at 0 it leaves the sprite and the float read as they were without it.
  if (sr && body.GetComponent<Wenx_DissolveOverTime>())
    sr->materialFloats.try_emplace(Wenx_DissolveOverTime::kCutoffFloat, 0.0f);
  // Its state as built: a fade starts no sooner than the next start pass.
  if (next_ > bodies_.size()) next_ = 0;
  bodies_.insert(bodies_.begin() + static_cast<std::ptrdiff_t>(next_), Body{KeptCopy(body)});
  // Shown, it is the newest, just before the oldest; waiting, it is the next one taken.
  if (shown) next_ = (next_ + 1) % bodies_.size();
  return true;
}

inline void DeadBodyPool::Reserve(engine::Engine& e, const engine::Template& t, int n) {
  if (!t || n <= 0) return;
  auto& [bodies_, next_] = ring_.Of(e);
  std::erase_if(bodies_, [](const Body& b) { return !b.root; });
  next_ = 0;
  bodies_.reserve(bodies_.size() + static_cast<std::size_t>(n));
  BuildDormantCopies(e, t, n, [](engine::GameObject& body) { return Keep(body, false); });
}

}  // namespace deepfin
