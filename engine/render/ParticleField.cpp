#include "engine/render/ParticleField.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {
namespace {

std::uint32_t ParticleNextRandom(std::uint32_t& state) {
  state ^= state << 13;
  state ^= state >> 17;
  state ^= state << 5;
  return state;
}
float ParticleRandomUnit(std::uint32_t& state) {
  return static_cast<float>(ParticleNextRandom(state) >> 8) / static_cast<float>(1u << 24);
}

// The newest structure stamp from `o` up to `holder` (both included), or to the root when the
// holder is not on the way.
std::uint64_t ParticleNewestStamp(const GameObject& o, const GameObject* holder) {
  std::uint64_t newest = 0;
  for (const GameObject* p = &o; p; p = p->parent()) {
    newest = std::max(newest, p->structureStamp());
    if (p == holder) break;
  }
  return newest;
}

}  // namespace

int ParticleField::SortingOrder(Emitter& e, const GameObject& o) {
  // A stamp is renewed to a value above every other whenever an object's components or parent
  // change, so the same newest stamp means the same objects with the same components.
  if (e.orderStamp != 0 && ParticleNewestStamp(o, e.orderHolder) == e.orderStamp)
    return e.orderRenderer ? e.orderRenderer->sortingOrder : 0;
  const SpriteRenderer* r = o.GetComponentInParent<SpriteRenderer>();
  e.orderRenderer = r;
  e.orderHolder = r ? &r->gameObject() : nullptr;
  e.orderStamp = ParticleNewestStamp(o, e.orderHolder);
  return r ? r->sortingOrder : 0;
}

void ParticleSystem::OnEnable() {
  engine().particles().Add(this);
}

void ParticleSystem::OnDisable() {
  engine().particles().Remove(this);
}

void ParticleField::Add(ParticleSystem* system) {
  // The address first: checking every emitter's system for life would fetch each one's
  // liveness from memory, at every switch of a trail in a crowd.
  for (auto& e : emitters_)
    if (e.systemAt == system && e.system.get() == system) {
      // Its dots start where it is now, not along the way it went while it was off.
      if (!e.live) {
        e.lastPosition = system->transform().position().xy();
        e.sampledAt = e.liveSince = idleSeconds_;
      }
      e.live = true;
      return;
    }
  // Frames that draw nothing do not step the field: the emitters that went meanwhile make room
  // here instead, once their dots are certainly gone.
  if (idleSeconds_ > 0) DropFaded();
  Emitter fresh;
  fresh.system = system;
  fresh.live = true;
  fresh.lastPosition = system->transform().position().xy();
  fresh.sampledAt = fresh.liveSince = idleSeconds_;
  fresh.random = 0x9E3779B9u * (++emittersMade_) | 1u;
  fresh.systemAt = system;
  fresh.settingsAt = &system->color;
  fresh.aliveAt = LifetimeOf(system).flag;
  fresh.transformAt = &system->transform();
  if (!spare_.empty()) {
    // The smallest spare that holds the whole trail, else the newest one.
    const std::size_t need = TrailCapacity(*system);
    std::size_t pick = spare_.size() - 1;
    for (std::size_t i = 0; i < spare_.size(); ++i) {
      const std::size_t room = spare_[i].capacity();
      if (room >= need && (spare_[pick].capacity() < need || room < spare_[pick].capacity()))
        pick = i;
    }
    fresh.particles = std::move(spare_[pick]);
    spare_[pick] = std::move(spare_.back());
    spare_.pop_back();
  }
  // Room for keeping every emitter's storage when it goes, so a trail that comes and goes
  // allocates nothing after its first time.
  RoomForSpares();
  emitters_.push_back(std::move(fresh));
}

void ParticleField::Reserve(const ParticleSystem& system) {
  RoomForSpares();
  std::vector<Particle> room;
  room.reserve(TrailCapacity(system));
  spare_.push_back(std::move(room));
  // And an emitter for every storage waiting, so the list grows now rather than when the
  // systems are switched on.
  const std::size_t emitters = emitters_.size() + spare_.size();
  if (emitters_.capacity() < emitters) emitters_.reserve(2 * emitters);
}

std::size_t ParticleField::TrailCapacity(const ParticleSystem& system) {
  const float lifetime = std::max(system.lifetime, 0.01f);
  if (!(system.rate > 0)) return 0;
  return std::min<std::size_t>(kMaxParticles,
                               static_cast<std::size_t>(std::ceil(system.rate * lifetime)) + 2);
}

void ParticleField::RoomForSpares() {
  const std::size_t all = emitters_.size() + spare_.size() + 1;
  if (spare_.capacity() < all) spare_.reserve(2 * all);
}

void ParticleField::Remove(ParticleSystem* system) {
  for (auto& e : emitters_)
    if (e.systemAt == system && e.system.get() == system) {
      // The dots left fade out at the order the system had while it ran.
      if (e.live) e.knownOrder = SortingOrder(e, system->gameObject());
      e.live = false;
    }
}

int ParticleField::SortingOrderOf(std::size_t index) {
  Emitter& e = emitters_.at(index);
  if (ParticleSystem* ps = e.live ? e.system.get() : nullptr)
    e.knownOrder = SortingOrder(e, ps->gameObject());
  return e.knownOrder;
}

void ParticleField::DropFaded() {
  // Each dot was at most `lifetime` from its end at the last step.
  std::erase_if(emitters_, [this](Emitter& e) {
    if (e.live || (!e.particles.empty() && idleSeconds_ < e.lifetime)) return false;
    e.particles.clear();
    if (e.particles.capacity() > 0) spare_.push_back(std::move(e.particles));
    return true;
  });
}

void ParticleField::Idle(float gameSeconds) {
  if (!(gameSeconds > 0)) return;
  idleSeconds_ += gameSeconds;
  const std::size_t count = emitters_.size();
  if (count == 0) return;
  samplesOwed_ += static_cast<double>(count) * gameSeconds / kIdleSampleSeconds;
  // At most one round of the list in a frame, however long it was.
  for (std::size_t n = 0; samplesOwed_ >= 1 && n < count; ++n, samplesOwed_ -= 1) {
    Emitter& e = emitters_[nextSample_++ % count];
    if (ParticleSystem* ps = e.live ? e.system.get() : nullptr) {
      e.lastPosition = ps->transform().position().xy();
      e.sampledAt = idleSeconds_;
    }
  }
  samplesOwed_ = std::min(samplesOwed_, 1.0);
  nextSample_ %= count;
}

void ParticleField::Step(float gameSeconds) {
  const float dt = gameSeconds > 0 ? gameSeconds : 0.0f;
  // The emitters' systems and objects lie all over memory and each is read a few times only:
  // what an emitter further on reads is fetched ahead, its liveness, system, object and dots
  // first, then, once those have arrived, the object's parent, whose pose its position needs.
  constexpr std::size_t kFirstAhead = 8, kParentAhead = 4;
  const std::size_t count = emitters_.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (i + kFirstAhead < count) {
      const Emitter& ahead = emitters_[i + kFirstAhead];
      __builtin_prefetch(ahead.aliveAt);
      __builtin_prefetch(ahead.settingsAt);
      // The transform, and its object's parent just before it.
      __builtin_prefetch(ahead.transformAt);
      __builtin_prefetch(reinterpret_cast<const char*>(ahead.transformAt) - 32);
      const char* dots = reinterpret_cast<const char*>(ahead.particles.data());
      const std::size_t bytes =
          std::min<std::size_t>(ahead.particles.size() * sizeof(Particle), 512);
      for (std::size_t at = 0; at < bytes; at += 64) __builtin_prefetch(dots + at);
    }
    if (i + kParentAhead < count) {
      const Emitter& ahead = emitters_[i + kParentAhead];
      if (ahead.live && ahead.system)
        if (const Transform* parent = ahead.transformAt->parent()) {
          __builtin_prefetch(parent);
          __builtin_prefetch(reinterpret_cast<const char*>(parent) - 32);
        }
    }
    Emitter& e = emitters_[i];
    ParticleSystem* ps = e.live ? e.system.get() : nullptr;
    if (ps) {
      e.color = ps->color;
      e.lifetime = std::max(ps->lifetime, 0.01f);
      e.size = std::max(ps->size, 0.0f);
    }
    for (auto& p : e.particles) {
      p.age += dt;
      p.position += p.velocity * dt;
    }
    std::erase_if(e.particles, [&](const Particle& p) { return p.age >= e.lifetime; });
    if (!ps) {
      e.live = false;
      e.pending = 0;
      e.sampledAt = e.liveSince = 0;
      continue;
    }
    const Vec2 now = ps->transform().position().xy();
    if (ps->isPlaying() && ps->rate > 0 && dt > 0) {
      const std::size_t cap = std::min<std::size_t>(
          kMaxParticles, static_cast<std::size_t>(std::ceil(ps->rate * e.lifetime)) + 2);
      // Room for the whole trail at once: it grows once, not particle by particle.
      if (e.particles.capacity() < cap) e.particles.reserve(cap);
      // After undrawn frames only the dots of the last `lifetime` are still alive, and only
      // those of the time the system was on. They lie on the line through the position last
      // read (`ago` seconds back) and the present one, as far back as their age reaches at the
      // speed between the two.
      const float span = std::min(std::max(0.0f, dt - static_cast<float>(e.liveSince)), e.lifetime);
      const float ago = std::max(0.0f, dt - static_cast<float>(e.sampledAt));
      const Vec2 from = span == ago ? e.lastPosition
                        : ago > 0   ? now + (e.lastPosition - now) * (span / ago)
                                    : now;
      e.pending += ps->rate * span;
      int n = static_cast<int>(e.pending);
      e.pending -= static_cast<float>(n);
      for (int k = 0; k < n; ++k) {
        // Spread over the path of this step so a fast object leaves an even trail; the
        // newest dot is at the object, older ones have aged accordingly.
        float t = static_cast<float>(k + 1) / static_cast<float>(n);
        Particle p;
        p.position = from + (now - from) * t;
        p.age = span * (1 - t);
        float angle = ParticleRandomUnit(e.random) * 2 * kPi;
        float speed = e.size * (0.5f + ParticleRandomUnit(e.random));
        p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
        p.position += p.velocity * p.age;
        e.particles.push_back(p);
      }
      if (e.particles.size() > cap)
        e.particles.erase(e.particles.begin(), e.particles.begin() + static_cast<std::ptrdiff_t>(
                                                                         e.particles.size() - cap));
    } else {
      e.pending = 0;
    }
    e.lastPosition = now;
    e.sampledAt = e.liveSince = 0;
  }
  idleSeconds_ = 0;
  std::erase_if(emitters_, [this](Emitter& e) {
    if (e.live || !e.particles.empty()) return false;
    if (e.particles.capacity() > 0) spare_.push_back(std::move(e.particles));
    return true;
  });
}

}  // namespace engine
