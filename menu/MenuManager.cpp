#include "menu/MenuManager.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/store/ProfileStore.h"
#include "profile/Constants.h"
#include "services/AdsManager.h"

namespace deepfin {
namespace {

bool MenuPanelShown(const engine::Ref<engine::GameObject>& panel) {
  const engine::GameObject* p = panel.get();
  return p && p->activeSelf();
}

// A mode behind a video: the cover, then the video; its grant loads the mode's scene.
void MenuVideoMode(RewardType reward) {
  AdsManager* ads = AdsManager::instance.get();
  if (!ads || !ads->IsRewardedAvailable()) return;
  AdsManager::ShowLoadingCover();
  AdsManager::rewardType = reward;
  ads->ShowRewarded();
}

}  // namespace

void MenuManager::Awake() {
  instance = this;
  const engine::Lifetime self = engine::LifetimeOf(this);
  AdsManager::SetGrant(RewardType::infiniteIO, self, [this] {
    modeSelected = Modes::UnlimitedIO;
    matchFromMenu = true;
    engine().LoadScene(Constants::ioLevelsScene);
  });
  AdsManager::SetGrant(RewardType::infiniteSword, self, [this] {
    modeSelected = Modes::UnlimitedSword;
    matchFromMenu = true;
    engine().LoadScene(Constants::swordLevelsScene);
  });
}

void MenuManager::Start() {
  engine().time().timeScale = 1;
  gameLevel = engine().store().GetInt("gameLevel");
}

void MenuManager::PlayBtn() {
  engine::SetActive(mainMenuPanel, false);
  AdsManager::ShowLoadingCover();
  engine::SetActive(modeSelectionPanel, true);
}

void MenuManager::ModeSelect(int modeNum) {
  modeSelected = static_cast<Modes>(modeNum);
  AdsManager::ShowLoadingCover();
  matchFromMenu = modeNum >= 0 && modeNum <= 2;
  switch (modeNum) {
    case 0:
      engine().LoadScene(Constants::tapLevelsScene);
      break;
    case 1:
      engine().LoadScene(Constants::ioLevelsScene);
      break;
    case 2:
      engine().LoadScene(Constants::swordLevelsScene);
      break;
    default:
      break;
  }
}

void MenuManager::InfiniteIoTimeBtn() {
  MenuVideoMode(RewardType::infiniteIO);
}

void MenuManager::infiniteSwordTimeBtn() {
  MenuVideoMode(RewardType::infiniteSword);
}

void MenuManager::Back() {
  if (MenuPanelShown(modeSelectionPanel)) {
    engine::SetActive(mainMenuPanel, true);
    engine::SetActive(modeSelectionPanel, false);
  } else if (MenuPanelShown(shopPanel)) {
    engine::SetActive(shopPanel, false);
    engine::SetActive(mainMenuPanel, true);
  } else if (MenuPanelShown(passPanel)) {
    engine::SetActive(passPanel, false);
  }
}

}  // namespace deepfin
