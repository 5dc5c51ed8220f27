#pragma once
// What there is to draw: cameras, sprite renderers and the animators that pose them, and the
// size of the render target.
// Runs the visibility pass that raises OnBecameVisible / OnBecameInvisible.

#include <vector>

namespace engine {

class Engine;
class Camera;
class SpriteRenderer;
class Animator;

class RenderWorld {
 public:
  explicit RenderWorld(Engine& engine) : engine_(engine) {}

  int width() const { return width_; }
  int height() const { return height_; }
  void SetSize(int w, int h) {
    width_ = w > 0 ? w : 1;
    height_ = h > 0 ? h : 1;
  }

  const std::vector<Camera*>& cameras() const { return cameras_; }
  // Enabled renderers of active objects, in the order they were enabled.
  const std::vector<SpriteRenderer*>& renderers() const {
    Compact();
    return renderers_;
  }
  void Add(Camera* c);
  void Remove(Camera* c);
  void Add(SpriteRenderer* r);
  void Remove(SpriteRenderer* r);
  // Enabled animators of active objects, in the order they were enabled.
  const std::vector<Animator*>& animators() const { return animators_; }
  void Add(Animator* a);
  void Remove(Animator* a);

  // A renderer is visible when its rectangle overlaps the view of an enabled camera.
  void UpdateVisibility();

 private:
  Engine& engine_;
  int width_ = 1600, height_ = 900;
  std::vector<Camera*> cameras_;
  // A renderer that goes leaves a hole (its place is kept in the renderer, so going costs no
  // search); the holes are closed, order kept, before the list is next read or walked.
  void Compact() const;
  mutable std::vector<SpriteRenderer*> renderers_;
  mutable std::size_t holes_ = 0;
  mutable std::size_t firstHole_ = 0;  // with holes, the lowest place of one
  std::vector<Animator*> animators_;
  // During a visibility pass: whether the list has been closed up since the pass began (the
  // places of the walk then no longer match it), and the renderers added since it began.
  bool walking_ = false;
  mutable bool compactedInWalk_ = false;
  std::vector<SpriteRenderer*> addedInWalk_;
  // Reused by every pass, so a frame allocates nothing: the renderers to walk, and each
  // enabled camera's view as left, right, bottom, top.
  std::vector<SpriteRenderer*> walk_;
  std::vector<float> views_;
};

}  // namespace engine
