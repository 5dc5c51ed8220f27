#include "engine/platform/RewardedVideo.h"

#include <cmath>
#include <string>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Ui.h"

namespace engine {
namespace {

// Counts the overlay's real seconds down and ends it.
class DesktopVideoPlayer : public Behaviour {
 public:
  float left = 3;
  Text* countdown = nullptr;
  std::function<void()> done;

 protected:
  void Update() override {
    left -= engine().time().unscaledDeltaTime;
    if (countdown)
      countdown->text = std::to_string(static_cast<int>(std::ceil(std::max(left, 0.0f))));
    if (left > 0) return;
    auto finish = std::move(done);
    done = nullptr;
    engine().Destroy(&gameObject());
    if (finish) finish();
  }
};

RectTransform* VideoRect(GameObject* o, Vec2 anchor, Vec2 position, Vec2 size) {
  auto* r = o->AddComponent<RectTransform>();
  r->anchorMin = r->anchorMax = anchor;
  r->anchoredPosition = position;
  r->sizeDelta = size;
  return r;
}

Text* VideoText(Engine& e, GameObject* parent, const char* name, Vec2 position, float size,
                const std::string& text) {
  GameObject* o = e.CreateObject(name, parent);
  VideoRect(o, {0.5f, 0.5f}, position, {600, size * 1.6f});
  auto* t = o->AddComponent<Text>();
  t->text = text;
  t->fontSize = size;
  t->color = Color::FromRgba8(220, 230, 240);
  return t;
}

}  // namespace

void DesktopRewardedVideo::Show(Engine& engine, std::function<void(bool watched)> finished) {
  if (playing_) {
    if (finished) finished(false);
    return;
  }
  playing_ = true;
  GameObject* root = engine.CreateObject("RewardedVideo");
  engine.DontDestroyOnLoad(root);
  root->AddComponent<Canvas>()->sortingOrder = 1000;
  GameObject* screen = engine.CreateObject("Screen", root);
  auto* r = VideoRect(screen, {0, 0}, {}, {});
  r->anchorMax = {1, 1};
  screen->AddComponent<Image>()->color = Color::FromRgba8(4, 8, 14);
  VideoText(engine, screen, "Title", {0, 40}, 34, "Rewarded video");
  VideoText(engine, screen, "Note", {0, -5}, 18, "the reward comes when it ends");
  auto* player = root->AddComponent<DesktopVideoPlayer>();
  player->left = seconds;
  player->countdown = VideoText(engine, screen, "Countdown", {0, -60}, 40, "");
  engine.SetFocus(false);
  player->done = [this, &engine, finished = std::move(finished)] {
    playing_ = false;
    engine.SetFocus(true);
    if (finished) finished(true);
  };
}

void FakeRewardedVideo::Show(Engine&, std::function<void(bool watched)> finished) {
  ++shows;
  if (!ready) {
    if (finished) finished(false);
    return;
  }
  pending_ = std::move(finished);
}

bool FakeRewardedVideo::Finish(bool watched) {
  if (!pending_) return false;
  auto finish = std::move(pending_);
  pending_ = nullptr;
  finish(watched);
  return true;
}

}  // namespace engine
