// The shop: the catalogue's fish, crowns and swords on three tabs, bought at random.
#include "engine/core/Engine.h"
#include "menu/MenuManager.h"
#include "scenes/Art.h"
#include "scenes/MenuParts.h"
#include "scenes/SceneBehaviours.h"
#include "scenes/UiBuilder.h"

namespace deepfin {

engine::GameObject* BuildShopPanel(engine::Engine& e, engine::GameObject* canvas,
                                   MenuManager& menu) {
  using engine::Color;
  engine::GameObject* shop =
      &ui::MakeRect(e, canvas, "ShopPanel", ui::kStretch, {}, {})->gameObject();
  ui::MakeImage(e, shop, "Backdrop", ui::kStretch, {}, {}, {0.02f, 0.1f, 0.2f, 0.85f},
                art::Square());
  ui::MakeText(e, shop, "Heading", ui::kTop, {0, -110}, {500, 50}, "Shop", 36,
               Color::FromRgba8(255, 245, 200));
  MenuManager* m = &menu;
  auto* back = ui::MakeButton(e, shop, "Back", ui::kBottomLeft, {90, 40}, {130, 46}, "Back",
                              Color::FromRgba8(60, 80, 110, 240));
  back->gameObject().AddComponent<ClickAction>()->action = [m] { m->Back(); };
  shop->SetActive(false);
  return shop;
}

}  // namespace deepfin
