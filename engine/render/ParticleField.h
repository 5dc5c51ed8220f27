#pragma once
// The particles of every particle system of an engine, stepped on game time in each frame that
// is drawn (Engine::Present); frames that nothing draws leave them, and the next drawn one
// catches up over the time that passed.
//
// Each enabled system on an active object spawns `rate` dots per second at its object's world
// position, each living `lifetime` seconds while it drifts and fades; the dots of one step are
// spread over the path the object took since the last, taken as straight. Undrawn frames read
// each emitter's position now and then (every kIdleSampleSeconds), so a catch-up fills the
// trail of the last `lifetime` along the way and at the speed the object moved lately. Stopped,
// disabled, deactivated or destroyed systems spawn no more and their dots fade out. The drift comes
// from each emitter's own generator, never from the game's random stream, so particles change no
// seeded result; the simulation is deterministic for a given sequence of frames.

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/ParticleSystem.h"

namespace engine {

class GameObject;
class SpriteRenderer;
class Transform;

class ParticleField {
 public:
  static constexpr std::size_t kMaxParticles = 512;  // per system
  // Game seconds between two readings of an emitter's position while nothing is drawn.
  static constexpr float kIdleSampleSeconds = 0.5f;

  struct Particle {
    Vec2 position, velocity;  // world units, per second
    float age = 0;            // seconds
  };
  struct Emitter {
    Ref<ParticleSystem> system;
    bool live = false;  // the system is enabled on an active object
    std::vector<Particle> particles;
    Vec2 lastPosition;
    // Undrawn game seconds since the last step when lastPosition was read, and when the system
    // last went live (0: at that step, or it was live then).
    double sampledAt = 0;
    double liveSince = 0;
    float pending = 0;  // particles owed to the rate, fractional
    std::uint32_t random = 1;
    // Sorting order of the nearest sprite renderer on the object or a parent, as of the last
    // lookup (SortingOrderOf, and when the system stops being live).
    int knownOrder = 0;
    // That renderer (none: nullptr), the object holding it (compared, never read: it may have
    // gone) and the newest structure stamp on the way up to it as of the lookup; 0 before one.
    const SpriteRenderer* orderRenderer = nullptr;
    const GameObject* orderHolder = nullptr;
    std::uint64_t orderStamp = 0;
    Color color;
    float lifetime = 1, size = 0.1f;  // as of the last step the system was live
    // Where the system, its settings (colour to the playing flag), its liveness flag and its
    // object's transform lie in memory: compared, and fetched ahead while the emitters before
    // are stepped, never read through (the system may be gone).
    const void* systemAt = nullptr;
    const void* settingsAt = nullptr;
    const void* aliveAt = nullptr;
    const Transform* transformAt = nullptr;
  };

  void Add(ParticleSystem* system);
  // Room, made now, for the whole trail of `system` at its present rate and lifetime, taken when
  // it is first enabled, and for its emitter: a system first switched on in a busy moment (a
  // crowd's turbo trails) then allocates nothing. For systems made ahead, inactive or not yet
  // playing.
  void Reserve(const ParticleSystem& system);
  void Remove(ParticleSystem* system);

  // Advances every emitter by `gameSeconds` (at least 0): the game time since the last step.
  void Step(float gameSeconds);
  // A frame of `gameSeconds` passed without a step (nothing was drawn): no dot moves, and a few
  // emitters read their position (each once in kIdleSampleSeconds). An emitter that stopped and
  // whose dots have all faded by then may make room for a new one.
  void Idle(float gameSeconds);

  // In the order their systems were first enabled.
  const std::vector<Emitter>& emitters() const { return emitters_; }

  // The sorting order the dots of emitters()[index] draw at: the nearest sprite renderer's on
  // the system's object or a parent, looked up now while the system is live (only drawing
  // needs it, so a frame that draws nothing looks nothing up), else as it was when the system
  // stopped.
  int SortingOrderOf(std::size_t index);

 private:
  // The emitter's sorting order, looked up along the parents again only when the way there
  // changed.
  static int SortingOrder(Emitter& e, const GameObject& o);
  // The most particles the system's trail holds at once.
  static std::size_t TrailCapacity(const ParticleSystem& system);
  // Keeps room in `spare_` for the storage of every emitter and every spare one.
  void RoomForSpares();

  std::vector<Emitter> emitters_;
  // Particle storage of emitters that went, kept for the next ones (a trail that comes and goes
  // does not allocate each time), and storage reserved ahead; a new emitter takes the smallest
  // one that holds its whole trail.
  std::vector<std::vector<Particle>> spare_;
  std::uint32_t emittersMade_ = 0;
  // Game seconds of the frames since the last step; the emitters owed a reading of their
  // position (a fraction of one), and the next to read.
  double idleSeconds_ = 0;
  double samplesOwed_ = 0;
  std::size_t nextSample_ = 0;
  // Drops the emitters that stopped and whose dots have all faded by now, their storage kept.
  void DropFaded();
};

}  // namespace engine
