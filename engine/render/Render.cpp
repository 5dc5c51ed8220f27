#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

// ---- Camera ---------------------------------------------------------------------------

float Camera::pixelWidth() const { return static_cast<float>(engine().render().width()); }
float Camera::pixelHeight() const { return static_cast<float>(engine().render().height()); }
float Camera::aspect() const { return pixelWidth() / pixelHeight(); }

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
  Vec3 c = transform().position();
  float halfH = orthographicSize, halfW = orthographicSize * aspect();
  if (halfH <= 0) return {0.5f, 0.5f, world.z - c.z};
  return {(world.x - c.x) / (2 * halfW) + 0.5f, (world.y - c.y) / (2 * halfH) + 0.5f,
          world.z - c.z};
}

Vec3 Camera::ViewportToWorldPoint(Vec3 v) const {
  Vec3 c = transform().position();
  float halfH = orthographicSize, halfW = orthographicSize * aspect();
  return {c.x + (v.x - 0.5f) * 2 * halfW, c.y + (v.y - 0.5f) * 2 * halfH, c.z + v.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
  Vec3 v = WorldToViewportPoint(world);
  return {v.x * pixelWidth(), v.y * pixelHeight(), v.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 s) const {
  return ViewportToWorldPoint({s.x / pixelWidth(), s.y / pixelHeight(), s.z});
}

Camera* Camera::main() {
  Engine* e = Engine::Current();
  if (!e) return nullptr;
  Camera* any = nullptr;
  for (Camera* c : e->render().cameras()) {
    if (c->gameObject().CompareTag("MainCamera")) return c;
    if (!any) any = c;
  }
  return any;
}

void Camera::OnEnable() { engine().render().Add(this); }
void Camera::OnDisable() { engine().render().Remove(this); }

// ---- SpriteRenderer -------------------------------------------------------------------

Vec2 SpriteRenderer::HalfExtents() const {
  Vec2 size = sprite ? sprite->worldSize() : Vec2{1, 1};
  Vec3 s = transform().lossyScale();
  return {std::fabs(size.x * s.x) * 0.5f, std::fabs(size.y * s.y) * 0.5f};
}

void SpriteRenderer::OnEnable() { engine().render().Add(this); }
void SpriteRenderer::OnDisable() {
  engine().render().Remove(this);
  if (visible_) {
    visible_ = false;
    engine().SendVisibility(gameObject(), false);
  }
}

// ---- Animator -------------------------------------------------------------------------

void Animator::Play(const std::string& state) {
  state_ = state;
  stateTime_ = 0;
  ++playCount_;
}

void Animator::Update() {
  const Time& t = engine().time();
  stateTime_ += ignoreTimeScale ? t.unscaledDeltaTime : t.deltaTime;
}

// ---- RenderWorld ----------------------------------------------------------------------

void RenderWorld::Add(Camera* c) {
  if (std::find(cameras_.begin(), cameras_.end(), c) == cameras_.end()) cameras_.push_back(c);
}
void RenderWorld::Remove(Camera* c) { std::erase(cameras_, c); }
void RenderWorld::Add(SpriteRenderer* r) {
  changed_ = true;
  if (std::find(renderers_.begin(), renderers_.end(), r) == renderers_.end())
    renderers_.push_back(r);
}
void RenderWorld::Remove(SpriteRenderer* r) {
  changed_ = true;
  std::erase(renderers_, r);
}

void RenderWorld::UpdateVisibility() {
  if (renderers_.empty()) return;
  struct View {
    float minX, maxX, minY, maxY;
  };
  std::vector<View> views;
  views.reserve(cameras_.size());
  for (Camera* c : cameras_) {
    Vec3 p = c->transform().position();
    float halfH = c->orthographicSize, halfW = halfH * c->aspect();
    views.push_back({p.x - halfW, p.x + halfW, p.y - halfH, p.y + halfH});
  }
  // Hooks may enable or disable renderers: walk a copy.
  auto list = renderers_;
  changed_ = false;
  for (SpriteRenderer* r : list) {
    if (changed_ && std::find(renderers_.begin(), renderers_.end(), r) == renderers_.end())
      continue;
    Vec3 p = r->transform().position();
    Vec2 h = r->HalfExtents();
    bool seen = false;
    for (const View& v : views) {
      if (p.x + h.x > v.minX && p.x - h.x < v.maxX && p.y + h.y > v.minY && p.y - h.y < v.maxY) {
        seen = true;
        break;
      }
    }
    if (seen != r->visible_) {
      r->visible_ = seen;
      engine_.SendVisibility(r->gameObject(), seen);
    }
  }
}

}  // namespace engine
