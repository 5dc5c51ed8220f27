// The menu without a pointer: a match started from the keyboard, Escape asking before the game
// closes, and the wallet counting up what it gains.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/Ui.h"
#include "menu/MenuManager.h"
#include "profile/Constants.h"
#include "profile/GlobalManager.h"
#include "scenes/Game.h"
#include "support/EngineFixture.h"

namespace deepfin {
namespace {

using engine::Key;

class MenuKeys : public testing::EngineFixture {
 protected:
  void OpenMenu() {
    ASSERT_EQ(StartGame(*e, {}), "");
    ASSERT_TRUE(FramesUntilScene(Constants::menuScene, 200)) << e->activeSceneName();
    Seconds(1.5f);  // the loading cover goes
    menu = MenuManager::instance.get();
    ASSERT_NE(menu, nullptr);
  }
  std::string Focused() {
    engine::Button* b = e->ui().focused();
    return b ? b->gameObject().name() : "none";
  }
  bool Shown(const char* name) {
    engine::GameObject* o = e->Find(name);
    return o && o->activeInHierarchy();
  }

  MenuManager* menu = nullptr;
};

TEST_F(MenuKeys, AMatchStartsFromTheKeyboardAlone) {
  OpenMenu();
  PressKey(Key::Tab);
  EXPECT_EQ(Focused(), "PlayBtn") << "the menu's main action takes the first focus";
  PressKey(Key::Return);
  ASSERT_TRUE(menu->modeSelectionPanel->activeInHierarchy());
  Seconds(1.5f);
  // The modes page: the focus reaches the IO arena, and Space starts it.
  for (int i = 0; i < 12 && Focused() != "IO arena"; ++i) PressKey(Key::Tab);
  ASSERT_EQ(Focused(), "IO arena");
  PressKey(Key::Left);
  EXPECT_EQ(Focused(), "Tap levels");
  PressKey(Key::Right);
  Seconds(0.3f);  // Space, which also boosts, presses a focus that has stood a moment
  PressKey(Key::Space);
  EXPECT_TRUE(FramesUntilScene(Constants::ioLevelsScene)) << e->activeSceneName();
  EXPECT_EQ(MenuManager::modeSelected, Modes::IO);
}

TEST_F(MenuKeys, EscapeOnTheMainMenuAsksBeforeQuitting) {
  OpenMenu();
  PressKey(Key::Escape);
  ASSERT_TRUE(Shown("QuitPanel"));
  EXPECT_EQ(e->time().timeScale, 0) << "the menu holds still while it asks";
  PressKey(Key::Escape);
  EXPECT_FALSE(Shown("QuitPanel"));
  EXPECT_EQ(e->time().timeScale, 1);

  // Away from the main menu, Escape steps back as before.
  menu->PlayBtn();
  Seconds(1.5f);
  PressKey(Key::Escape);
  EXPECT_TRUE(menu->mainMenuPanel->activeInHierarchy());
  EXPECT_FALSE(Shown("QuitPanel"));
  Seconds(1.5f);

  // The desktop's Quit button asks too; staying is the first choice, quitting the other.
  ClickOn("QuitBtn");
  ASSERT_TRUE(Shown("QuitPanel"));
  PressKey(Key::Down);
  EXPECT_EQ(Focused(), "Stay");
  PressKey(Key::Return);
  EXPECT_FALSE(Shown("QuitPanel"));
  EXPECT_FALSE(e->quitRequested());
  ClickOn("QuitBtn");
  PressKey(Key::Tab);
  PressKey(Key::Tab);
  EXPECT_EQ(Focused(), "Quit");
  PressKey(Key::Return);
  EXPECT_TRUE(e->quitRequested());
}

TEST_F(MenuKeys, TheWalletCountsUpWhatItGainsAndDropsAtOnce) {
  OpenMenu();
  engine::Text* coins = e->Find("Coins")->GetComponent<engine::Text>();
  ASSERT_EQ(coins->text, "0");
  GlobalManager::Instance()->SetCoins(500);
  EXPECT_EQ(coins->text, "0") << "the count starts from what was there";
  Seconds(0.5f);
  const float midway = std::stof(coins->text);
  EXPECT_GT(midway, 100);
  EXPECT_LT(midway, 400);
  Seconds(0.6f);
  EXPECT_EQ(coins->text, "500");
  GlobalManager::Instance()->SetCoins(-200);
  Frames(1);
  EXPECT_EQ(coins->text, "300");
}

// The count reads whole numbers in plain digits all the way, and large amounts exactly; a
// profile holding a balance below 0 counts from 0, and a rise during a count goes on from where
// it stands without overflowing.
TEST_F(MenuKeys, TheWalletCountsInWholeNumbersAtAnySize) {
  constexpr int kMax = std::numeric_limits<int>::max();
  struct Case {
    int stored;
    std::vector<int> gains;  // each half a second after the one before
    const char* shown;
  } cases[] = {
      {0, {100000}, "100000"},
      {0, {123456789}, "123456789"},
      {std::numeric_limits<int>::min(), {kMax, kMax}, "2147483647"},
      {-5, {kMax - 1}, "2147483646"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    TearDown();
    SetUp();
    store().SetInt(Constants::coinsPref, c.stored);
    OpenMenu();
    engine::Text* coins = e->Find("Coins")->GetComponent<engine::Text>();
    EXPECT_EQ(coins->text, "0");
    long long last = 0;
    auto countFor = [&](float seconds) {
      for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5f); ++i) {
        Frames(1);
        ASSERT_FALSE(coins->text.empty());
        ASSERT_EQ(coins->text.find_first_not_of("0123456789"), std::string::npos) << coins->text;
        const long long now = std::stoll(coins->text);
        EXPECT_GE(now, last) << "a count only rises";
        last = now;
      }
    };
    for (int gain : c.gains) {
      GlobalManager::Instance()->SetCoins(gain);
      countFor(0.5f);
    }
    countFor(1.1f);
    EXPECT_EQ(coins->text, c.shown);
  }
}

}  // namespace
}  // namespace deepfin
