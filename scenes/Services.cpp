// The app's long-lived services: rewarded videos with the loading cover, the "video is loading"
// overlay and the offline panel, the review prompt, and the free-memory note in the log. The
// start-up scene makes them inactive and wakes them a second later; a scene opened on its own
// (tests) makes them at once. Kept across scene loads.
#include "engine/core/Engine.h"
#include "presentation/LoadingGameplay.h"
#include "profile/ServiceSettings.h"
#include "scenes/Art.h"
#include "scenes/SceneBehaviours.h"
#include "scenes/Scenes.h"
#include "scenes/UiBuilder.h"
#include "services/AdsManager.h"
#include "services/InAppReviewManager.h"
#include "services/MemoryCheck.h"

namespace deepfin {
namespace {

using engine::Color;

// The cover: deep water over everything, with a word.
LoadingGameplay* MakeLoadingCover(engine::Engine& e, engine::GameObject* root) {
  engine::GameObject* canvas = ui::MakeCanvas(e, "LoadingCanvas", 100);
  canvas->transform().SetParent(&root->transform(), false);
  engine::GameObject* cover = &ui::MakeImage(e, canvas, "LoadingCover", ui::kStretch, {}, {},
                                             Color::FromRgba8(8, 36, 64, 255), art::Square())
                                   ->gameObject();
  ui::MakeText(e, cover, "Label", ui::kCenter, {0, -10}, {400, 60}, "Loading...", 34,
               Color::FromRgba8(200, 230, 255));
  auto* loading = cover->AddComponent<LoadingGameplay>();
  cover->SetActive(false);
  return loading;
}

// Between the press and the video: the game shows through a veil that takes the pointer. From
// the press itself an unseen blocker under it holds every button until the video is over.
engine::GameObject* MakeLoadingAd(engine::Engine& e, engine::GameObject* root, AdsManager* ads) {
  engine::GameObject* canvas = ui::MakeCanvas(e, "LoadingAdCanvas", 900);
  canvas->transform().SetParent(&root->transform(), false);
  engine::Image* blocker =
      ui::MakeImage(e, canvas, "VideoPending", ui::kStretch, {}, {}, {0, 0, 0, 0});
  blocker->gameObject().SetActive(false);
  ads->videoBlocker = &blocker->gameObject();
  engine::Image* veil =
      ui::MakeImage(e, canvas, "loadingAd", ui::kStretch, {}, {}, {0, 0.03f, 0.08f, 0.55f});
  engine::Image* box = ui::MakeImage(e, &veil->gameObject(), "Box", ui::kCenter, {0, 0}, {300, 90},
                                     Color::FromRgba8(20, 70, 120, 245), art::RoundedRect(300, 90));
  ui::MakeText(e, &box->gameObject(), "Label", ui::kCenter, {0, 0}, {280, 50}, "Loading video...",
               26, Color::FromRgba8(220, 235, 250));
  veil->gameObject().SetActive(false);
  return &veil->gameObject();
}

// No play without a network: over everything but a video, until a retry finds one.
engine::GameObject* MakeNoNetNoPlay(engine::Engine& e, engine::GameObject* root, AdsManager* ads) {
  engine::GameObject* canvas = ui::MakeCanvas(e, "NoNetCanvas", 950);
  canvas->transform().SetParent(&root->transform(), false);
  engine::GameObject* panel = ui::MakePanel(e, canvas, "noNetNoPlay", "No connection");
  if (auto* dim = panel->GetComponent<engine::Image>()) dim->color = {0, 0.04f, 0.1f, 0.92f};
  engine::GameObject* box = panel->FindChild("Box");
  ui::MakeText(e, box, "Message", ui::kCenter, {0, 10}, {330, 60},
               "Connect to the internet to play.", 20, Color::FromRgba8(220, 235, 250));
  auto* retry = ui::MakeButton(e, box, "Retry", ui::kCenter, {0, -60}, {150, 50}, "Retry",
                               Color::FromRgba8(40, 160, 90, 240));
  retry->gameObject().AddComponent<ClickAction>()->action = [ads] { ads->TryAgainBtn(); };
  return panel;
}

}  // namespace

engine::GameObject* MakeServices(engine::Engine& e, bool active) {
  engine::GameObject* root = e.CreateObject("Services");
  // Inactive before anything is added: no hook runs until it is woken.
  if (!active) root->SetActive(false);
  auto* ads = root->AddComponent<AdsManager>();
  ads->rewardedID = ServiceSettings::rewardedAdUnitId;
  root->AddComponent<InAppReviewManager>();
  root->AddComponent<MemoryCheck>();
  ads->gameplayLoading = MakeLoadingCover(e, root);
  ads->loadingAd = MakeLoadingAd(e, root, ads);
  ads->noNetNoPlay = MakeNoNetNoPlay(e, root, ads);
  return root;
}

void EnsureServices(engine::Engine& e) {
  if (AdsManager::instance) return;
  engine::GameObject* root = MakeServices(e, true);
  e.DontDestroyOnLoad(root);
  AdsManager::instance = root->GetComponent<AdsManager>();
}

}  // namespace deepfin
