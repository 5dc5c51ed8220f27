// Keyboard and pad focus: which button the focus keys act on, and how they move it.
#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Ui.h"

namespace engine {
namespace {

constexpr float kStickPush = 0.6f;          // of the stick's travel before it moves the focus
constexpr float kStickFirstRepeat = 0.45f;  // real seconds a held stick waits to repeat
constexpr float kStickRepeat = 0.15f;       // real seconds between repeats after that
// A button that way but out of line counts its sideways distance this many times over, so the
// focus prefers what lies straight ahead.
constexpr float kSidewaysWeight = 2;

Vec2 FocusCentreOf(const Button& b) {
  const auto* rt = b.gameObject().GetComponent<RectTransform>();
  return rt ? rt->ScreenRect().center() : Vec2{};
}

float FocusAreaOf(const Button& b) {
  const auto* rt = b.gameObject().GetComponent<RectTransform>();
  if (!rt) return 0;
  const Rect r = rt->ScreenRect();
  return r.width * r.height;
}

float FocusHeightOf(const Button& b) {
  const auto* rt = b.gameObject().GetComponent<RectTransform>();
  return rt ? rt->ScreenRect().height : 0;
}

bool FocusHasCanvasAbove(const GameObject& o) {
  for (const GameObject* g = o.parent(); g; g = g->parent())
    if (g->GetComponent<Canvas>()) return true;
  return false;
}

// Reading order: rows from the top (a button whose centre lies within half the row's
// smallest height of the row's first one shares its row), each row from the left.
void FocusReadingOrder(std::vector<Button*>& buttons) {
  std::stable_sort(buttons.begin(), buttons.end(), [](const Button* a, const Button* b) {
    return FocusCentreOf(*a).y > FocusCentreOf(*b).y;
  });
  std::size_t rowStart = 0;
  while (rowStart < buttons.size()) {
    const float top = FocusCentreOf(*buttons[rowStart]).y;
    float tolerance = FocusHeightOf(*buttons[rowStart]) * 0.5f;
    std::size_t rowEnd = rowStart + 1;
    while (rowEnd < buttons.size()) {
      tolerance = std::min(tolerance, FocusHeightOf(*buttons[rowEnd]) * 0.5f);
      if (top - FocusCentreOf(*buttons[rowEnd]).y > tolerance) break;
      ++rowEnd;
    }
    std::stable_sort(
        buttons.begin() + static_cast<std::ptrdiff_t>(rowStart),
        buttons.begin() + static_cast<std::ptrdiff_t>(rowEnd),
        [](const Button* a, const Button* b) { return FocusCentreOf(*a).x < FocusCentreOf(*b).x; });
    rowStart = rowEnd;
  }
}

Rect FocusRectOf(const Button& b) {
  const auto* rt = b.gameObject().GetComponent<RectTransform>();
  return rt ? rt->ScreenRect() : Rect{};
}

// The button nearest `from` in direction `dir` (a unit axis), or nullptr. Buttons in line with
// it (in the same row for a move sideways, the same column for a move up or down) come first,
// the nearest of them; otherwise the nearest that way, counting sideways distance double.
Button* FocusNearestThatWay(const std::vector<Button*>& buttons, const Button& from, Vec2 dir) {
  const Rect origin = FocusRectOf(from);
  const Vec2 o = origin.center();
  const bool sideways = dir.y == 0;
  Button* best = nullptr;
  bool bestInLine = false;
  float bestScore = 0;
  for (Button* b : buttons) {
    if (b == &from) continue;
    const Rect r = FocusRectOf(*b);
    const Vec2 c = r.center();
    const float along = (c.x - o.x) * dir.x + (c.y - o.y) * dir.y;
    if (along < 1) continue;  // pixels: beside or behind
    const bool inLine = sideways ? r.y < origin.y + origin.height && origin.y < r.y + r.height
                                 : r.x < origin.x + origin.width && origin.x < r.x + r.width;
    const float across = std::fabs((c.x - o.x) * dir.y - (c.y - o.y) * dir.x);
    const float score = inLine ? along : along + kSidewaysWeight * across;
    if (!best || (inLine && !bestInLine) || (inLine == bestInLine && score < bestScore)) {
      best = b;
      bestInLine = inLine;
      bestScore = score;
    }
  }
  return best;
}

}  // namespace

void UiInput::SetFocus(Button* b) {
  if (focus_.get() != b) focusSince_ = engine_.time().unscaledTime;
  focus_ = b;
  hasFocus_ = b != nullptr;
}

void UiInput::NoteEditing(InputField* field) {
  editing_ = field;
}

const std::vector<Button*>& UiInput::FocusableButtons() const {
  std::vector<Button*>& all = focusable_;
  all.clear();
  for (const Canvas* c : canvases_)
    if (!c->destroyed() && !FocusHasCanvasAbove(c->gameObject()))
      c->gameObject().GetComponentsInChildren<Button>(all);
  std::erase_if(all, [this](const Button* b) { return !Focusable(*b); });
  return all;
}

const std::vector<Button*>& UiInput::InReadingOrder(const std::vector<Button*>& buttons) const {
  ordered_.assign(buttons.begin(), buttons.end());
  FocusReadingOrder(ordered_);
  return ordered_;
}

Button* UiInput::MainOf(const std::vector<Button*>& buttons) const {
  const std::vector<Button*>& ordered = InReadingOrder(buttons);
  if (ordered.empty()) return nullptr;
  for (Button* b : ordered)
    if (b->defaultFocus) return b;
  Button* best = ordered.front();
  for (Button* b : ordered)
    if (FocusAreaOf(*b) > FocusAreaOf(*best)) best = b;
  return best;
}

void UiInput::AddGuard(PlayPanelGuard* g) {
  if (std::find(guards_.begin(), guards_.end(), g) == guards_.end()) guards_.push_back(g);
}

void UiInput::RemoveGuard(PlayPanelGuard* g) {
  std::erase(guards_, g);
}

const PlayPanelGuard* UiInput::GuardOf(const Button& b) {
  for (const GameObject* o = &b.gameObject(); o; o = o->parent())
    if (const auto* g = o->GetComponent<PlayPanelGuard>(); g && g->isActiveAndEnabled()) return g;
  return nullptr;
}

void UiInput::Navigate() {
  const Input& in = engine_.input();
  for (PlayPanelGuard* g : guards_) g->Observe(in);
  const InputField* field = editing_.get();
  const bool editing = field && field->isFocused() && field->isActiveAndEnabled();

  // The stick moves once per push, then repeats while it is held that way.
  const Vec2 s = in.stick();
  Vec2 axis, stickDir;
  if (std::max(std::fabs(s.x), std::fabs(s.y)) > kStickPush)
    axis = std::fabs(s.x) >= std::fabs(s.y) ? Vec2{s.x > 0 ? 1.0f : -1.0f, 0}
                                            : Vec2{0, s.y > 0 ? 1.0f : -1.0f};
  if (axis == Vec2{}) {
    heldStick_ = {};
  } else if (!(axis == heldStick_)) {
    heldStick_ = axis;
    stickRepeatIn_ = kStickFirstRepeat;
    stickDir = axis;
  } else {
    stickRepeatIn_ -= engine_.time().unscaledDeltaTime;
    if (stickRepeatIn_ <= 0) {
      stickRepeatIn_ = kStickRepeat;
      stickDir = axis;
    }
  }

  struct Way {
    Key key;
    Vec2 dir;
  };
  // Later entries win when several go down in one frame.
  static constexpr Way kWays[] = {{Key::Left, {-1, 0}}, {Key::A, {-1, 0}}, {Key::Right, {1, 0}},
                                  {Key::D, {1, 0}},     {Key::Up, {0, 1}}, {Key::W, {0, 1}},
                                  {Key::Down, {0, -1}}, {Key::S, {0, -1}}};
  bool anyKey = false;
  if (!editing) {
    for (const Way& w : kWays) anyKey = anyKey || in.GetKeyDown(w.key);
    anyKey = anyKey || in.GetKeyDown(Key::Tab);
  }
  const bool wantsMove = anyKey || (!editing && !(stickDir == Vec2{}));
  const bool wantsPress = !editing && (in.GetKeyDown(Key::Return) || in.GetKeyDown(Key::Space));

  Button* focus = focus_.get();
  const bool lost = hasFocus_ && (!focus || !Focusable(*focus));
  if (!lost && !wantsMove && !(wantsPress && focus)) return;

  // The panel the keys act on: the focus's, or the one a first key brings the focus to.
  const std::vector<Button*>* all = nullptr;
  Button* target = lost ? nullptr : focus;
  if (!target) {
    all = &FocusableButtons();
    target = MainOf(*all);
  }
  const PlayPanelGuard* guard = target ? GuardOf(*target) : nullptr;
  auto fresh = [&](Key k) {
    return !editing && in.GetKeyDown(k) && !(guard && guard->HeldSinceShown(k));
  };
  Vec2 dir;
  for (const Way& w : kWays)
    if (fresh(w.key)) dir = w.dir;
  if (!editing && !(stickDir == Vec2{})) dir = stickDir;
  if (guard && !guard->steeringLetGo()) dir = {};
  const bool tab = fresh(Key::Tab);
  const bool press = fresh(Key::Return);
  const bool space = fresh(Key::Space) && !guard;

  const bool move = !(dir == Vec2{}) || tab;
  if (lost || move) {
    if (!all) all = &FocusableButtons();
    if (lost || !focus) {
      focus = target;
    } else if (tab) {
      const std::vector<Button*>& ordered = InReadingOrder(*all);
      auto at = std::find(ordered.begin(), ordered.end(), focus);
      const auto n = static_cast<std::ptrdiff_t>(ordered.size());
      const std::ptrdiff_t i = at - ordered.begin();
      const std::ptrdiff_t step = in.GetKey(Key::Shift) ? n - 1 : 1;
      focus = ordered[static_cast<std::size_t>((i + step) % n)];
    } else if (Button* next = FocusNearestThatWay(*all, *focus, dir)) {
      focus = next;
    }
    SetFocus(focus);
    // A focus that had to be found again waits for the next key before it presses anything.
    if (lost) return;
  }
  const bool rested = engine_.time().unscaledTime - focusSince_ >= kSpaceRest;
  if ((press || (space && rested)) && focus && Focusable(*focus)) focus->Press();
}

}  // namespace engine
