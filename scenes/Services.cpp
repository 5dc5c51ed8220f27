// The app's long-lived services: rewarded videos (the desktop's in-game video) with the loading
// cover it holds, and the review prompt. Made once, by whichever scene opens first, and kept across
// scene loads.
#include "engine/core/Engine.h"
#include "presentation/LoadingGameplay.h"
#include "scenes/Art.h"
#include "scenes/Scenes.h"
#include "scenes/UiBuilder.h"
#include "services/AdsManager.h"
#include "services/InAppReviewManager.h"

namespace deepfin {

void EnsureServices(engine::Engine& e) {
  if (AdsManager::instance) return;
  engine::GameObject* root = e.CreateObject("Services");
  e.DontDestroyOnLoad(root);
  auto* ads = root->AddComponent<AdsManager>();
  AdsManager::instance = ads;
  ads->video = std::make_shared<engine::DesktopRewardedVideo>();
  root->AddComponent<InAppReviewManager>();

  // The cover: deep water over everything, with a word and a fish-shaped hint of motion.
  engine::GameObject* canvas = ui::MakeCanvas(e, "LoadingCanvas", 100);
  canvas->transform().SetParent(&root->transform(), false);
  engine::GameObject* cover =
      &ui::MakeImage(e, canvas, "LoadingCover", ui::kStretch, {}, {},
                     engine::Color::FromRgba8(8, 36, 64, 255), art::Square())
           ->gameObject();
  ui::MakeText(e, cover, "Label", ui::kCenter, {0, -10}, {400, 60}, "Loading...", 34,
               engine::Color::FromRgba8(200, 230, 255));
  ads->gameplayLoading = cover->AddComponent<LoadingGameplay>();
  cover->SetActive(false);
}

}  // namespace deepfin
