#pragma once
// What there is to draw: cameras, sprite renderers and the animators that pose them, and the
// size of the render target.
// Runs the visibility pass that raises OnBecameVisible / OnBecameInvisible.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/render/SpriteRenderer.h"

namespace engine {

class Engine;
class Camera;
class Animator;

// Pointers in the order they joined. One that leaves leaves a hole (its place is kept in the
// pointee, so leaving costs no search); the holes are closed, order kept, when asked.
template <typename T, std::ptrdiff_t T::*Place>
class JoinOrderList {
 public:
  // With holes, possibly.
  const std::vector<T*>& items() const { return items_; }
  std::size_t size() const { return items_.size(); }
  std::size_t holes() const { return holes_; }
  bool empty() const { return items_.size() == holes_; }

  // Closes the holes first once they are a quarter of the list, so a list that things leave
  // and join all the time keeps its size; true when it did.
  bool PushBack(T* x) {
    const bool closed = holes_ * 4 > items_.size() && Compact();
    x->*Place = static_cast<std::ptrdiff_t>(items_.size());
    items_.push_back(x);
    return closed;
  }
  // Into its place among the others by `before(a, b)`, the order they are kept in; closes the
  // holes first.
  template <typename Before>
  void Insert(T* x, Before before) {
    Compact();
    std::size_t at = items_.size();
    while (at > 0 && before(x, items_[at - 1])) --at;
    items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(at), x);
    for (std::size_t i = at; i < items_.size(); ++i)
      items_[i]->*Place = static_cast<std::ptrdiff_t>(i);
  }
  void Remove(T* x) {
    const auto place = static_cast<std::size_t>(x->*Place);
    items_[place] = nullptr;
    x->*Place = -1;
    if (holes_++ == 0 || place < firstHole_) firstHole_ = place;
  }
  // Closes the holes; false when there were none.
  bool Compact() {
    if (holes_ == 0) return false;
    // Everything before the first hole stays where it is.
    std::size_t kept = firstHole_;
    for (std::size_t i = firstHole_; i < items_.size(); ++i) {
      T* x = items_[i];
      if (!x) continue;
      x->*Place = static_cast<std::ptrdiff_t>(kept);
      items_[kept++] = x;
    }
    items_.resize(kept);
    holes_ = 0;
    return true;
  }
  std::size_t capacity() const { return items_.capacity(); }

 private:
  std::vector<T*> items_;
  std::size_t holes_ = 0;
  std::size_t firstHole_ = 0;  // with holes, the lowest place of one
};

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
  const std::vector<SpriteRenderer*>& renderers() const;
  void Add(Camera* c);
  void Remove(Camera* c);
  void Add(SpriteRenderer* r);
  void Remove(SpriteRenderer* r);
  // Enabled animators of active objects, in the order they were enabled.
  const std::vector<Animator*>& animators() const { return animators_; }
  void Add(Animator* a);
  void Remove(Animator* a);
  // An animator was made or is gone: the list keeps room for every animator there is, so one
  // that comes into play (a fish body seen for the first time) grows nothing in the frame.
  void AnimatorMade();
  void AnimatorGone() { --animatorsMade_; }

  // A renderer is visible when its rectangle overlaps the view of an enabled camera. The pass
  // follows only the renderers whose objects hear of visibility, and those asked whether they
  // are visible: the thousands of others (a field of pickups) cost nothing.
  void UpdateVisibility();
  // From now on the pass follows `r` while it is enabled. Its visibility is taken from its box
  // now and the views of the last pass, without a hook (it was seen or not all along); one
  // enabled since the last pass has not been seen yet.
  void Watch(SpriteRenderer& r);

 private:
  // Whether the box (left, right, bottom, top) overlaps one of the views of the last pass.
  bool Seen(const float* box) const;
  // Brings the renderer's kept box up to date with its transform, sprite and flips.
  static void RefreshBounds(SpriteRenderer& r);

  Engine& engine_;
  int width_ = 1600, height_ = 900;
  std::vector<Camera*> cameras_;
  mutable JoinOrderList<SpriteRenderer, &SpriteRenderer::registryIndex_> renderers_;
  // Those the pass follows, in the order they were enabled.
  JoinOrderList<SpriteRenderer, &SpriteRenderer::watchIndex_> watched_;
  std::uint64_t enabledCount_ = 0;
  std::uint64_t enabledByLastPass_ = 0;  // renderers enabled before the last pass began
  std::vector<Animator*> animators_;
  std::size_t animatorsMade_ = 0;
  // During a visibility pass: whether the followed list has been closed up or added into
  // since the pass began (the places of the walk then no longer match it), and the renderers
  // it gained since it began.
  bool walking_ = false;
  bool reorderedInWalk_ = false;
  std::vector<SpriteRenderer*> addedInWalk_;
  // Reused by every pass, so a frame allocates nothing: the renderers to walk, and each
  // enabled camera's view as left, right, bottom, top (kept until the next pass).
  std::vector<SpriteRenderer*> walk_;
  std::vector<float> views_;
};

}  // namespace engine
