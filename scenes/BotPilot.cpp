#include "scenes/BotPilot.h"

#include <limits>
#include <vector>

#include "arena/CharacterController.h"
#include "arena/EnemyGenerator.h"
#include "arena/EnemyStat.h"
#include "arena/Layers.h"
#include "arena/PlayerController.h"
#include "arena/PlayerStat.h"
#include "arena/Stats.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/store/ProfileStore.h"
#include "engine/ui/Ui.h"
#include "match/CompletePanel.h"
#include "match/GameManager.h"
#include "match/UiManager.h"
#include "menu/MenuManager.h"
#include "profile/Constants.h"

namespace deepfin {
namespace {

constexpr std::size_t kButtonRoom = 32;

bool BotPanelShown(const engine::Ref<engine::GameObject>& p) {
  return p && p->activeInHierarchy();
}

}  // namespace

void BotPilot::Start() {
  // Room for the buttons of any panel, so answering one in the middle of a match (a revive)
  // allocates nothing.
  buttons_.reserve(kButtonRoom);
}

void BotPilot::Update() {
  engine::Input& in = engine().input();
  if (mouseHeld_) {
    in.SetMouseButton(0, false);
    mouseHeld_ = false;
  }
  PlayerController* pc = GameManager::playerController.get();
  // Once the match has ended the stick and Space let go: held on, they would work the results'
  // buttons through the keyboard focus.
  const UiManager* ui = UiManager::instance.get();
  const CompletePanel* results = ui ? ui->completePanel.get() : nullptr;
  const bool over = (results && results->opened) || BotPanelShown(ui ? ui->gameOverPanel : nullptr);
  const bool playing = pc && pc->gameObject().activeInHierarchy() && !over;
  // The finger leaves the on-screen stick when there is nothing to steer or a panel to answer.
  if (stickHeld_ && (!playing || PanelShown())) {
    in.SetMouseButton(0, false);
    stickHeld_ = false;
    return;
  }
  if (AnswerPanels()) return;
  if (!playing) {
    in.SetStick({});
    in.SetKey(engine::Key::Space, false);
    return;
  }
  if (MenuManager::modeSelected == Modes::Tap)
    ClickTap();
  else if (IsSwordMode(MenuManager::modeSelected))
    SteerSword();
  else
    SteerArena();
}

bool BotPilot::PanelShown() const {
  UiManager* ui = UiManager::instance.get();
  return ui && (BotPanelShown(ui->freeRevivePanel) || BotPanelShown(ui->charmRevivePanel) ||
                BotPanelShown(ui->revivePanel) || BotPanelShown(ui->pausePanel));
}

void BotPilot::Steer(engine::Vec2 direction, bool boost) {
  engine::Input& in = engine().input();
  if (!in.phoneControls()) {
    in.SetStick(direction);
    in.SetKey(engine::Key::Space, boost);
    return;
  }
  // The phone controls: a finger (the mouse) holds the on-screen stick and pushes it. One
  // finger only, so no boosting.
  UiManager* ui = UiManager::instance.get();
  engine::RectTransform* stick = ui ? ui->moveJoyStick.get() : nullptr;
  if (!stick || !stick->gameObject().activeInHierarchy()) return;
  const engine::Rect r = stick->ScreenRect();
  if (!stickHeld_) {
    in.SetMousePosition(r.center());
    in.SetMouseButton(0, true);
    stickHeld_ = true;
    return;
  }
  in.SetMousePosition(r.center() + direction * (r.width * 0.5f));
}

bool BotPilot::AnswerPanels() {
  // The desktop's consent form, when it is still up: the bot declines.
  if (engine::GameObject* form = engine().Find("ConsentForm")) {
    Click(*form, "Decline");
    return true;
  }
  UiManager* ui = UiManager::instance.get();
  if (!ui) return false;
  // The free revive comes back by itself; waiting for it is taking it.
  if (BotPanelShown(ui->freeRevivePanel)) return true;
  if (BotPanelShown(ui->charmRevivePanel)) {
    Click(*ui->charmRevivePanel, "Revive");
    return true;
  }
  if (BotPanelShown(ui->revivePanel)) {
    Click(*ui->revivePanel, "No thanks");
    return true;
  }
  return false;
}

bool BotPilot::Click(engine::GameObject& panel, const std::string& label) {
  buttons_.clear();
  panel.GetComponentsInChildren(buttons_);
  for (engine::Button* b : buttons_) {
    auto* text = b->GetComponentInChildren<engine::Text>();
    auto* rect = b->GetComponent<engine::RectTransform>();
    if (!text || !rect || text->text != label) continue;
    engine::Input& in = engine().input();
    in.SetMousePosition(rect->ScreenRect().center());
    in.SetMouseButton(0, true);
    mouseHeld_ = true;
    return true;
  }
  return false;
}

void BotPilot::SteerArena() {
  PlayerController* pc = GameManager::playerController.get();
  PlayerStat* me = GameManager::playerStats.get();
  if (!me) return;
  const engine::Vec3 pos = pc->transform().position();
  const float myLevel = me->Level();
  const engine::LayerMask mask = Layers::kEnemyMask | engine::LayerBit(Layers::Pickup);
  int n = engine().physics().OverlapCircle(pos.xy(), sightRadius, seen_, mask);
  engine::Vec2 steer;
  float closestPrey = std::numeric_limits<float>::max();
  for (int i = 0; i < n; ++i) {
    engine::Collider2D* c = seen_[static_cast<std::size_t>(i)];
    engine::Vec2 d = c->transform().position().xy() - pos.xy();
    float dist = std::max(0.5f, d.Length());
    engine::Vec2 dir = d / dist;
    if (Stats* other = c->gameObject().GetComponentInParent<Stats>()) {
      if (other->immune) continue;
      if (other->Level() > myLevel) {
        steer -= dir * (30.0f / (dist * dist));  // flee what can eat us
      } else {
        steer += dir * (4.0f / dist);
        closestPrey = std::min(closestPrey, dist);
      }
    } else {
      steer += dir * (1.0f / dist);  // food and gems
    }
  }
  if (steer.SqrLength() < 1e-4f) steer = Wander(pos.xy());
  Steer(steer.Normalized(), closestPrey < 4);
}

void BotPilot::SteerSword() {
  PlayerController* pc = GameManager::playerController.get();
  PlayerStat* me = GameManager::playerStats.get();
  if (!me || !pc->gfx) return;
  const engine::Vec2 pos = pc->transform().position().xy();
  const engine::Vec2 heading = pc->gfx->right().xy().Normalized();
  const engine::LayerMask mask = Layers::kEnemyMask | engine::LayerBit(Layers::Pickup);
  const int n = engine().physics().OverlapCircle(pos, sightRadius, seen_, mask);
  engine::Vec2 steer;
  bool strike = false;
  for (int i = 0; i < n; ++i) {
    engine::Collider2D* c = seen_[static_cast<std::size_t>(i)];
    const engine::Vec2 d = c->transform().position().xy() - pos;
    const float dist = std::max(0.5f, d.Length());
    const engine::Vec2 dir = d / dist;
    Stats* other = c->gameObject().GetComponentInParent<Stats>();
    if (!other) {
      steer += dir * (0.5f / dist);  // meat
      continue;
    }
    // A fish that has just come back neither kills nor dies: no use chasing or fleeing it.
    if (other == me || other->immune || !other->controller || !other->controller->gfx) continue;
    const engine::Vec2 facing = other->controller->gfx->right().xy().Normalized();
    const float aimedAtMe = facing.x * -dir.x + facing.y * -dir.y;  // 1: its blade points here
    if (aimedAtMe > 0.45f && dist < 7) {
      // Out of its line, to the side it is not turning to, and a little away.
      engine::Vec2 aside{-facing.y, facing.x};
      if (aside.x * -dir.x + aside.y * -dir.y < 0) aside = aside * -1;
      steer += (aside - dir * 0.6f) * (6.0f / dist);
    } else {
      // Its flank or tail: go for it, and boost in when lined up.
      steer += dir * (3.0f / dist);
      if (dist < 3.5f && heading.x * dir.x + heading.y * dir.y > 0.85f) strike = true;
    }
  }
  if (steer.SqrLength() < 1e-4f) steer = Wander(pos);
  Steer(steer.Normalized(), strike);
}

engine::Vec2 BotPilot::Wander(engine::Vec2 pos) {
  // Nothing around: roam between random points of the arena.
  wanderLeft_ -= engine().time().deltaTime;
  if (wanderLeft_ <= 0) {
    wanderLeft_ = 3;
    EnemyGenerator* g = EnemyGenerator::instance.get();
    engine::Vec3 goal = g ? g->ReturnRandomCoords() : engine::Vec3{};
    wander_ = (goal.xy() - pos).Normalized();
  }
  return wander_;
}

void BotPilot::ClickTap() {
  PlayerController* pc = GameManager::playerController.get();
  PlayerStat* me = GameManager::playerStats.get();
  engine::Camera* cam = engine::Camera::main(engine());
  if (!pc->allowTouch || !me || !cam) return;
  // The nearest fish we can beat (nearest, so no other fish stands in the way), in the first
  // column and row while the tutorial holds the rest back.
  const bool tutorial = engine().store().GetInt(Constants::levelsTutPref) == 0;
  const engine::Vec3 pos = pc->transform().position();
  EnemyStat* best = nullptr;
  float bestDistance = std::numeric_limits<float>::max();
  for (EnemyStat* e : engine().FindObjectsOfType<EnemyStat>()) {
    if (e->Level() > me->Level()) continue;
    if (tutorial && (e->columnNum > 1 || e->rowNum > 1)) continue;
    float d = engine::Vec3::Distance(e->transform().position(), pos);
    if (d < bestDistance) {
      best = e;
      bestDistance = d;
    }
  }
  if (!best) {
    // Nothing we can beat: take on the weakest fish left.
    for (EnemyStat* e : engine().FindObjectsOfType<EnemyStat>())
      if (!best || e->Level() < best->Level()) best = e;
  }
  if (!best) return;
  engine::Vec3 screen = cam->WorldToScreenPoint(best->transform().position());
  engine::Input& in = engine().input();
  in.SetMousePosition(screen.xy());
  in.SetMouseButton(0, true);
  mouseHeld_ = true;
}

}  // namespace deepfin
