/*
 * Builds a modal panel out of ordinary engine objects: a root with the canvas and the Escape
 * handler, a dimming image under it, and a box inside that. AddText and AddButton fill the box,
 * Clear empties it for another page, and Close removes the whole tree. The panel holds only
 * references to the root and the box, so each method looks its object up first and does nothing
 * once it is gone.
 */
#include "engine/platform/ServicePanel.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Ui.h"

namespace engine {
namespace {

// Callers use it in two ways: equal anchors with a size make a fixed rectangle around that point,
// and anchors from {0, 0} to {1, 1} with no size fill the parent.
RectTransform* Place(GameObject* o, Vec2 anchorMin, Vec2 anchorMax, Vec2 position, Vec2 size) {
  auto* r = o->AddComponent<RectTransform>();
  r->anchorMin = anchorMin;
  r->anchorMax = anchorMax;
  r->anchoredPosition = position;
  r->sizeDelta = size;
  return r;
}

// Takes Escape before every behaviour of the game, so one press closes only the panel on top.
class ServicePanelEscape : public Behaviour {
 public:
  static constexpr int kExecutionOrder = -1000;
  std::function<void()> action;

 protected:
  void Awake() override { SetExecutionOrder(kExecutionOrder); }
  void Update() override {
    // The key is taken before `action` is tested. The other way round, a panel without an action
    // would let Escape through to the game.
    if (engine().input().TakeKeyDown(Key::Escape) && action) action();
  }
};

}  // namespace

ServicePanel::ServicePanel(Engine& engine, const std::string& name, Vec2 boxSize)
    : engine_(engine) {
  GameObject* root = engine.CreateObject(name);
  engine.DontDestroyOnLoad(root);
  root->AddComponent<Canvas>()->sortingOrder = kSortingOrder;
  root->AddComponent<ServicePanelEscape>();
  GameObject* dim = engine.CreateObject("Dim", root);
  Place(dim, {0, 0}, {1, 1}, {}, {});
  dim->AddComponent<Image>()->color = {0, 0, 0, 0.55f};
  GameObject* box = engine.CreateObject("Box", dim);
  Place(box, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, boxSize);
  box->AddComponent<Image>()->color = Color::FromRgba8(240, 242, 246);
  root_ = root;
  box_ = box;
}

Text* ServicePanel::AddText(const std::string& name, Vec2 position, float fontSize,
                            const std::string& text, Color color) {
  // The box is gone after Close, and callers then get nullptr instead of an element.
  GameObject* box = box_.get();
  if (!box) return nullptr;
  GameObject* o = engine_.CreateObject(name, box);
  const float width = box->GetComponent<RectTransform>()->sizeDelta.x - 20;
  Place(o, {0.5f, 0.5f}, {0.5f, 0.5f}, position, {width, fontSize * 1.5f});
  auto* t = o->AddComponent<Text>();
  t->text = text;
  t->fontSize = fontSize;
  t->color = color;
  return t;
}

Button* ServicePanel::AddButton(const std::string& name, Vec2 position, Vec2 size,
                                const std::string& label, Color color,
                                std::function<void()> onClick) {
  GameObject* box = box_.get();
  if (!box) return nullptr;
  GameObject* o = engine_.CreateObject(name, box);
  Place(o, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
  o->AddComponent<Image>()->color = color;
  GameObject* caption = engine_.CreateObject("Label", o);
  Place(caption, {0, 0}, {1, 1}, {}, {});
  auto* t = caption->AddComponent<Text>();
  t->text = label;
  // Half the button's height, but at most 20: a height of 30 gives 15, and 60 gives 20.
  t->fontSize = std::min(size.y * 0.5f, 20.0f);
  t->color = {1, 1, 1, 1};
  auto* button = o->AddComponent<Button>();
  button->onClick.Add(std::move(onClick));
  return button;
}

// Replaces the earlier action. An empty function leaves Escape doing nothing, though the panel
// still takes the key.
void ServicePanel::SetEscape(std::function<void()> action) {
  if (GameObject* root = root_.get())
    if (auto* escape = root->GetComponent<ServicePanelEscape>()) escape->action = std::move(action);
}

void ServicePanel::GuardFromPlay() {
  // Added to the root and not the box, so it outlasts Clear, as the Escape handler does.
  if (GameObject* root = root_.get()) root->AddComponent<PlayPanelGuard>();
}

void ServicePanel::Clear() {
  GameObject* box = box_.get();
  if (!box) return;
  // The pointers are copied first, so the loop below does not walk the box's own list while its
  // children are being switched off and destroyed.
  std::vector<GameObject*> children;
  for (const auto& c : box->children()) children.push_back(c.get());
  // Hidden at once, so the next page's elements are the only ones on screen this frame.
  for (GameObject* c : children) {
    c->SetActive(false);
    engine_.Destroy(c);
  }
}

void ServicePanel::Close() {
  if (GameObject* root = root_.get()) {
    root->SetActive(false);  // off the screen and out of every search at once
    engine_.Destroy(root);
  }
  // Makes open() false at once, without waiting for the root to be destroyed at the end of the
  // frame.
  root_.reset();
  box_.reset();
}

}  // namespace engine
