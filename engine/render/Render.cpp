/*
 * Puts cameras, sprite renderers and animators into the render world while they are enabled,
 * converts points between world, viewport and pixels, works out the pose an animator shows, and
 * tells objects when they enter or leave a camera's view. A visibility pass stores the view of
 * each listed camera and tests the boxes of the followed renderers against them. A renderer first
 * asked about between passes is measured against those stored views. Hooks sent during a pass may
 * change the lists, so adding and removing renderers also keeps the pass's bookkeeping in step.
 */
#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

// ---- Camera ---------------------------------------------------------------------------

float Camera::pixelWidth() const {
  return static_cast<float>(engine().render().width());
}
float Camera::pixelHeight() const {
  return static_cast<float>(engine().render().height());
}
float Camera::aspect() const {
  return pixelWidth() / pixelHeight();
}

namespace {

// The world rectangle a camera sees. Conversions go through these edges so that a point on an
// edge maps to exactly 0 or 1 and back: game code treats only 0 < v < 1 as on screen.
struct View {
  float left, right, bottom, top;
};

// orthographicSize is half the view's height: size 5 on a 1600 x 900 target reaches 5 up and down
// and about 8.89 to each side. The camera's rotation is not taken into account.
View ViewOf(const Camera& c) {
  Vec3 p = c.transform().position();
  float halfH = c.orthographicSize, halfW = c.orthographicSize * c.aspect();
  return {p.x - halfW, p.x + halfW, p.y - halfH, p.y + halfH};
}

// 0 at `lo`, 1 at `hi`, exactly.
float Unlerp(float lo, float hi, float v) {
  return (v - lo) / (hi - lo);
}
// `lo` at 0, `hi` at 1, exactly.
float Mix(float lo, float hi, float t) {
  // The form lo + t * (hi - lo) could miss `hi` by a rounding step at t = 1.
  return (1 - t) * lo + t * hi;
}

}  // namespace

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
  float z = world.z - transform().position().z;
  View v = ViewOf(*this);
  // A view without width or height would divide by zero in Unlerp, so every point maps to the
  // centre; the negated tests catch NaN edges too.
  if (!(v.right > v.left) || !(v.top > v.bottom)) return {0.5f, 0.5f, z};
  return {Unlerp(v.left, v.right, world.x), Unlerp(v.bottom, v.top, world.y), z};
}

Vec3 Camera::ViewportToWorldPoint(Vec3 viewport) const {
  View v = ViewOf(*this);
  return {Mix(v.left, v.right, viewport.x), Mix(v.bottom, v.top, viewport.y),
          transform().position().z + viewport.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
  Vec3 v = WorldToViewportPoint(world);
  return {v.x * pixelWidth(), v.y * pixelHeight(), v.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 s) const {
  return ViewportToWorldPoint({s.x / pixelWidth(), s.y / pixelHeight(), s.z});
}

// The first listed camera with the tag wins, else the first one listed; nullptr when no camera is
// enabled.
Camera* Camera::main(Engine& engine) {
  Camera* any = nullptr;
  for (Camera* c : engine.render().cameras()) {
    if (c->gameObject().CompareTag("MainCamera")) return c;
    if (!any) any = c;
  }
  return any;
}

void Camera::OnEnable() {
  engine().render().Add(this);
}
void Camera::OnDisable() {
  engine().render().Remove(this);
}

// ---- SpriteRenderer -------------------------------------------------------------------

Vec2 SpriteRenderer::HalfExtents() const {
  Vec2 size = sprite ? sprite->worldSize() : Vec2{1, 1};
  Vec3 s = transform().lossyScale();
  // A negative scale mirrors the sprite, but an extent must stay positive: width 2 at scale -3
  // gives 3.
  return {std::fabs(size.x * s.x) * 0.5f, std::fabs(size.y * s.y) * 0.5f};
}

void SpriteRenderer::OnEnable() {
  engine().render().Add(this);
}
void SpriteRenderer::OnDisable() {
  engine().render().Remove(this);
  // Once removed, the renderer is out of the pass's reach, so the object is told here. The flag
  // drops first, so a hook that asks already gets false.
  if (visible_) {
    visible_ = false;
    engine().SendVisibility(gameObject(), false);
  }
}

// ---- Animator -------------------------------------------------------------------------

void Animator::Play(const std::string& state) {
  state_ = state;
  stateTime_ = 0;
  attack_ = state_ == "Attack";
  pop_ = state_ == "PopReady" ? PopPhase::Ready
         : state_ == "Pop"    ? PopPhase::Popping
                              : PopPhase::None;
  ++playCount_;
}

void Animator::SetBool(const std::string& name, bool value) {
  auto it = std::find_if(bools_.begin(), bools_.end(),
                         [&](const auto& entry) { return entry.first == name; });
  if (it == bools_.end())
    bools_.emplace_back(name, value);
  else
    it->second = value;
  if (name == "loop") {
    // Only the change from false to true restarts the clock, so setting the flag again each frame
    // does not hold the motion at its start.
    if (value && !loop_) loopTime_ = 0;
    loop_ = value;
  } else if (name == "death") {
    if (value && !death_) deathTime_ = 0;
    death_ = value;
  }
}

void Animator::Awake() {
  engine().render().AnimatorMade();
}
void Animator::OnDestroy() {
  engine().render().AnimatorGone();
}
void Animator::OnEnable() {
  engine().render().Add(this);
  // Each enabling starts the entry state afresh, while the loop and death flags and their clocks
  // carry over.
  if (!entryState.empty()) Play(entryState);
}
void Animator::OnDisable() {
  engine().render().Remove(this);
}

void Animator::Update() {
  const Time& t = engine().time();
  const float dt = ignoreTimeScale ? t.unscaledDeltaTime : t.deltaTime;
  stateTime_ += dt;
  if (loop_) loopTime_ += dt;
  if (death_) deathTime_ += dt;
}

namespace {
// 0 at 0, 1 at 1, flat at both ends.
float AnimatorSmoothStep(float t) {
  t = Clamp01(t);
  return t * t * (3 - 2 * t);
}
}  // namespace

// The order of the cases matters: a waiting pop hides everything else, and death replaces the
// pop's scale and returns before loop or bite. The bite multiplies what the loop set, so both show
// together.
AnimatorPose Animator::Pose() const {
  AnimatorPose p;
  if (!isActiveAndEnabled()) return p;
  if (pop_ == PopPhase::Ready) {
    p.scale = Vec2{1, 1} * kPopStart;
    return p;
  }
  if (pop_ == PopPhase::Popping && stateTime_ < kPopSeconds) {
    // An ease that overshoots its end a little: 0 at 0, about 1.1 at 0.6, 1 at 1.
    constexpr float kBack = 1.70158f;
    const float u = Clamp01(stateTime_ / kPopSeconds) - 1;
    // u runs from -1 to 0. At 0.6 of the time u is -0.4, giving 1 - 0.173 + 0.272, about 1.1.
    const float ease = 1 + (kBack + 1) * u * u * u + kBack * u * u;
    p.scale = Vec2{1, 1} * (kPopStart + (1 - kPopStart) * ease);
  }
  if (death_) {
    // Halfway k is 0.5: turned 40 degrees, scale 0.85, alpha 0.725. The clamp in the easing holds
    // the end pose afterwards.
    const float k = AnimatorSmoothStep(deathTime_ / kDeathSeconds);
    p.degrees = 80 * k;
    p.scale = Vec2{1, 1} * (1 - 0.3f * k);
    p.alpha = 1 - 0.55f * k;
    return p;
  }
  if (loop_) {
    constexpr float kStrokesPerSecond = 2.2f;
    const float s = std::sin(2 * kPi * kStrokesPerSecond * loopTime_);
    p.scale = {1 + 0.03f * s, 1 - 0.05f * s};
    p.degrees = 4 * s;
  }
  if (attack_ && stateTime_ < kBiteSeconds) {
    // Half a sine wave: nothing at both ends, full in the middle, so the pose starts and ends
    // without a jump.
    const float bite = std::sin(kPi * Clamp01(stateTime_ / kBiteSeconds));
    p.scale.x *= 1 + 0.22f * bite;
    p.scale.y *= 1 - 0.12f * bite;
    p.shift.x += 0.12f * bite;
  }
  return p;
}

// ---- RenderWorld ----------------------------------------------------------------------

void RenderWorld::Add(Camera* c) {
  if (std::find(cameras_.begin(), cameras_.end(), c) == cameras_.end()) cameras_.push_back(c);
}
void RenderWorld::Remove(Camera* c) {
  std::erase(cameras_, c);
}
// Reading closes the holes, so the result has no null entries until a renderer is next removed.
const std::vector<SpriteRenderer*>& RenderWorld::renderers() const {
  renderers_.Compact();
  return renderers_.items();
}
void RenderWorld::Add(SpriteRenderer* r) {
  if (r->registryIndex_ >= 0) return;
  renderers_.PushBack(r);
  // Numbers only grow, which lets Watch restore the enabling order and tell who was there at the
  // last pass.
  r->enabledAt_ = ++enabledCount_;
  if (r->asked_ || r->gameObject().hearsVisibility()) {
    const bool closed = watched_.PushBack(r);
    // The pass walks a copy: it grows with the list, not in a later frame.
    if (walk_.capacity() < watched_.capacity()) walk_.reserve(watched_.capacity());
    if (walking_) {
      reorderedInWalk_ = reorderedInWalk_ || closed;
      addedInWalk_.push_back(r);
    }
  }
}
void RenderWorld::Remove(SpriteRenderer* r) {
  if (r->registryIndex_ < 0) return;
  renderers_.Remove(r);
  if (r->watchIndex_ >= 0) {
    watched_.Remove(r);
    // Left in this list, a renderer that went would pass the walk's check and be read after it may
    // have been freed.
    if (walking_) std::erase(addedInWalk_, r);
  }
}
void RenderWorld::Watch(SpriteRenderer& r) {
  if (r.registryIndex_ < 0 || r.watchIndex_ >= 0) return;
  // If the last pass began at count 7, renderer 7 was there and takes its state now; renderer 8
  // waits for the next pass, which sends its hook.
  if (r.enabledAt_ <= enabledByLastPass_) {
    RefreshBounds(r);
    r.visible_ = Seen(r.bounds_);
  }
  watched_.Insert(&r, [](const SpriteRenderer* a, const SpriteRenderer* b) {
    return a->enabledAt_ < b->enabledAt_;
  });
  if (walk_.capacity() < watched_.capacity()) walk_.reserve(watched_.capacity());
  if (walking_) {
    // Inserting shifts the places behind it, so the walk can no longer match renderers by index.
    reorderedInWalk_ = true;
    addedInWalk_.push_back(&r);
  }
}

bool SpriteRenderer::isVisible() const {
  // Asking starts the following; nothing that is drawn changes.
  if (!asked_) {
    auto& self = const_cast<SpriteRenderer&>(*this);
    // Stays set through disabling, so Add follows the renderer again when it comes back.
    self.asked_ = true;
    engine().render().Watch(self);
  }
  return visible_;
}
void RenderWorld::Add(Animator* a) {
  if (std::find(animators_.begin(), animators_.end(), a) == animators_.end())
    animators_.push_back(a);
}
void RenderWorld::AnimatorMade() {
  ++animatorsMade_;
  // Doubling keeps this rare: if the capacity is 4, the fifth animator reserves 10, enough until
  // the eleventh.
  if (animators_.capacity() < animatorsMade_) animators_.reserve(2 * animatorsMade_);
}
void RenderWorld::Remove(Animator* a) {
  std::erase(animators_, a);
}

namespace {

// The world-space box around a renderer's drawn rectangle: the sprite placed by its pivot
// (mirrored by the flips), scaled, rotated about z.
struct Box {
  float minX, maxX, minY, maxY;
};

Box BoundsOf(const SpriteRenderer& r) {
  Vec2 size = r.sprite ? r.sprite->worldSize() : Vec2{1, 1};
  Vec2 pivot = r.sprite ? r.sprite->pivot : Vec2{0.5f, 0.5f};
  const Transform& t = r.transform();
  Vec3 s = t.lossyScale();
  // Offset from the pivot to the middle of the rectangle: a pivot at the bottom edge of a sprite 2
  // high puts it 1 up.
  Vec2 centre{(0.5f - pivot.x) * size.x * s.x, (0.5f - pivot.y) * size.y * s.y};
  if (r.flipX) centre.x = -centre.x;
  if (r.flipY) centre.y = -centre.y;
  Vec2 h = r.HalfExtents();
  Quat q = t.rotation();
  Vec3 ax = q * Vec3{1, 0, 0}, ay = q * Vec3{0, 1, 0};
  Vec3 p = t.position();
  float cx = p.x + ax.x * centre.x + ay.x * centre.y;
  float cy = p.y + ax.y * centre.x + ay.y * centre.y;
  // Half the width of the upright box around the turned one: a 1 x 1 half size at 45 degrees gives
  // 0.707 + 0.707, about 1.414.
  float ex = std::fabs(ax.x) * h.x + std::fabs(ay.x) * h.y;
  float ey = std::fabs(ax.y) * h.x + std::fabs(ay.y) * h.y;
  return {cx - ex, cx + ex, cy - ey, cy + ey};
}

}  // namespace

void RenderWorld::RefreshBounds(SpriteRenderer& r) {
  const std::uint64_t version = r.gameObject().transform().WorldVersion();
  // These are the inputs the kept box is checked against; while none differs, the old box stands.
  if (version == r.boundsVersion_ && r.sprite.get() == r.boundsSprite_ &&
      r.flipX == r.boundsFlipX_ && r.flipY == r.boundsFlipY_)
    return;
  Box fresh = BoundsOf(r);
  r.bounds_[0] = fresh.minX;
  r.bounds_[1] = fresh.maxX;
  r.bounds_[2] = fresh.minY;
  r.bounds_[3] = fresh.maxY;
  r.boundsVersion_ = version;
  r.boundsSprite_ = r.sprite.get();
  r.boundsFlipX_ = r.flipX;
  r.boundsFlipY_ = r.flipY;
}

bool RenderWorld::Seen(const float* b) const {
  // Touching an edge is not seen.
  for (std::size_t k = 0; k + 3 < views_.size(); k += 4) {
    const View v{views_[k], views_[k + 1], views_[k + 2], views_[k + 3]};
    if (b[1] > v.left && b[0] < v.right && b[3] > v.bottom && b[2] < v.top) return true;
  }
  return false;
}

void RenderWorld::UpdateVisibility() {
  // The pass steps over holes; closing them (which renews the places of every renderer after
  // the first) waits until they are a quarter of the list.
  if (watched_.holes() * 4 > watched_.size()) watched_.Compact();
  views_.clear();
  for (Camera* c : cameras_) {
    View v = ViewOf(*c);
    views_.insert(views_.end(), {v.left, v.right, v.bottom, v.top});
  }
  // Set, like the views, even when nothing is followed, because Watch relies on both. Renderers
  // that hooks enable from here on count as new.
  enabledByLastPass_ = enabledCount_;
  if (watched_.empty()) return;
  // Hooks may enable or disable renderers: walk a copy.
  const std::vector<SpriteRenderer*>& list = watched_.items();
  walk_.assign(list.begin(), list.end());
  walking_ = true;
  reorderedInWalk_ = false;
  addedInWalk_.clear();
  const std::size_t count = walk_.size();
  for (std::size_t i = 0; i < count; ++i) {
    SpriteRenderer* r = walk_[i];
    if (!r) continue;  // a hole
    // Skip one that went during the pass. Until the list is closed up or added into, one
    // that is still there is at its place of the walk or among those added since (pointers
    // compared only: one that went may be freed).
    if (reorderedInWalk_ ? std::find(list.begin(), list.end(), r) == list.end()
                         : list[i] != r && std::find(addedInWalk_.begin(), addedInWalk_.end(), r) ==
                                               addedInWalk_.end())
      continue;
    // Only past the check above may `r` be read.
    RefreshBounds(*r);
    const bool seen = Seen(r->bounds_);
    if (seen != r->visible_) {
      // Stored before the hook, so a hook that disables the renderer makes OnDisable send the
      // matching false. Nothing reads `r` after the hook, which may have destroyed it.
      r->visible_ = seen;
      engine_.SendVisibility(r->gameObject(), seen);
    }
  }
  walking_ = false;
  addedInWalk_.clear();
}

}  // namespace engine
