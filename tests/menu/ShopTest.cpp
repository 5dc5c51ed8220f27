// The shop as the menu builds it: its tabs and entries, equipping, the random draws with their
// prices and highlight passes, the shortage panel and the coins video.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "arena/PlayerController.h"
#include "arena/Sword.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/platform/RewardedVideo.h"
#include "engine/render/Animator.h"
#include "engine/store/ProfileStore.h"
#include "engine/ui/Ui.h"
#include "menu/MenuManager.h"
#include "menu/Shop.h"
#include "menu/ShopObj.h"
#include "profile/Constants.h"
#include "profile/DatabaseManager.h"
#include "scenes/Game.h"
#include "services/AdsManager.h"
#include "support/EngineFixture.h"
#include "support/MenuHelpers.h"

namespace deepfin {
namespace {

using engine::GameObject;

// Runs the shop inside a whole menu: the tests press its buttons or call its draw methods, let
// frames pass, then compare the store, the highlighted entry and the visible panels. Each test
// writes balances and ownership to the store first, because the shop builds its entries and lists
// of buyable items from it on opening. OpenMenu has to come before OpenShop, and they fill the
// pointers that the other helpers and the test bodies read. A draw spans many frames, so tests
// either step time past its end or look at it midway.
class ShopTest : public testing::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    // The cast is unchecked: it relies on the fixture's platform carrying the fake video, whose
    // ready flag, show count and Finish the tests use.
    video = std::static_pointer_cast<engine::FakeRewardedVideo>(e->platform().video);
    // With no video ready, none can start until a test sets this flag itself.
    video->ready = false;
  }

  // ASSERT macros compile only in functions returning void, so the results are handed over through
  // fields instead of a return value.
  void OpenMenu() {
    menu = testing::StartOnTheMenu(*e);
    ASSERT_NE(menu, nullptr);
    fish = menu->playerController.get();
    ASSERT_NE(fish, nullptr);
  }
  // As a player opens it: the menu's button, then the loading cover's second.
  void OpenShop() {
    ClickOn("ShopBtn");
    Seconds(1.1f);
    shop = Shop::instance.get();
    ASSERT_NE(shop, nullptr);
  }
  bool Shown(const std::string& name) const { return e->Find(name) != nullptr; }
  // A null reference counts as not shown, and so does a panel whose own flag is on while a parent
  // is off, as for a tab inside a closed shop.
  bool Shown(const engine::Ref<GameObject>& o) const { return o && o->activeInHierarchy(); }
  // The entry whose background carries the highlight, by name; empty for none.
  std::string Highlighted() const {
    engine::Image* img = shop->lastSelectedImg.get();
    return img ? img->gameObject().name() : "";
  }
  // The lookup has to reach children that are switched off too, since the tests read a false
  // activeSelf from Owned and Lock.
  GameObject* Child(const std::string& entry, const char* child) const {
    GameObject* o = e->Find(entry);
    return o ? o->FindChild(child) : nullptr;
  }
  bool Blocked() const { return Shown(menu->stopAllInput); }
  static bool Logged(const std::string& part) {
    for (const std::string& line : engine::Log::CapturedLines())
      if (line.find(part) != std::string::npos) return true;
    return false;
  }
  // Owns every item of `kind` ("Fish", "Crown", "Sword") of a list of `count` but `except`.
  void OwnAllBut(const char* kind, int count, const std::vector<int>& except) {
    // Excepted items are written as 0 instead of being skipped, so ownership from the first run or
    // an earlier write cannot shrink the list of candidates. OwnAllBut("Crown", 8, {5}) sets
    // Crown0 to Crown7 to 1, with Crown5 at 0.
    for (int i = 0; i < count; ++i)
      store().SetInt(kind + std::to_string(i),
                     std::find(except.begin(), except.end(), i) == except.end() ? 1 : 0);
  }
  const Database& Catalogue() const { return *DatabaseManager::Instance()->data; }

  std::shared_ptr<engine::FakeRewardedVideo> video;
  MenuManager* menu = nullptr;
  PlayerController* fish = nullptr;
  Shop* shop = nullptr;
};

TEST_F(ShopTest, OpensOverTheMenuHidingItsFishAndReopensOnTheLastTab) {
  store().SetInt("Fish3", 1);
  store().SetInt("Fish6", 2);  // only exactly 1 owns
  OpenMenu();
  OpenShop();
  EXPECT_FALSE(fish->gameObject().activeSelf()) << "hidden while the shop is open";
  EXPECT_FALSE(Shown(menu->mainMenuPanel));
  EXPECT_TRUE(Shown(shop->fishShopPanel));
  EXPECT_FALSE(Shown(shop->crownShopPanel));
  EXPECT_FALSE(Shown(shop->swordShopPanel));
  EXPECT_EQ(shop->fishShopPanelBtn->sprite, shop->panelBtnSelectedSprite);
  EXPECT_EQ(shop->crownShopPanelBtn->sprite, shop->panelBtnNormalSprite);
  EXPECT_EQ(Highlighted(), "FishEntry0") << "the equipped fish";

  // Every catalogue fish has an entry with its rarity and its lock.
  EXPECT_EQ(shop->fishes.size(), Catalogue().fishList.size());
  for (const char* name : {"FishEntry0", "FishEntry3"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(Child(name, "Owned")->activeSelf());
    EXPECT_FALSE(Child(name, "Lock")->activeSelf());
  }
  for (const char* name : {"FishEntry1", "FishEntry6"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(Child(name, "Owned")->activeSelf());
    EXPECT_TRUE(Child(name, "Lock")->activeSelf());
  }
  EXPECT_EQ(Child("FishEntry1", "Rarity")->GetComponent<engine::Text>()->text, "Common");
  EXPECT_EQ(Child("FishEntry6", "Rarity")->GetComponent<engine::Text>()->text, "Rare");
  // Only fish 0 and 3 are taken off the buyable list. Fish 6, stored as 2, still counts as unowned
  // and stays in it.
  EXPECT_EQ(shop->allBuyableFish.size(), Catalogue().fishList.size() - 2);

  ClickOn("CrownTab");
  EXPECT_TRUE(Shown(shop->crownShopPanel));
  EXPECT_FALSE(Shown(shop->fishShopPanel));
  EXPECT_EQ(shop->crownShopPanelBtn->sprite, shop->panelBtnSelectedSprite);
  EXPECT_EQ(shop->fishShopPanelBtn->sprite, shop->panelBtnNormalSprite);
  EXPECT_EQ(Highlighted(), "CrownEntry0");

  menu->GetPlayerData();  // as the end of an upgrade does; it finds no fish while hidden
  PressKey(engine::Key::Escape);
  EXPECT_FALSE(Shown(menu->shopPanel));
  EXPECT_TRUE(Shown(menu->mainMenuPanel));
  EXPECT_TRUE(fish->gameObject().activeSelf()) << "the fish the shop hid comes back";

  OpenShop();
  EXPECT_TRUE(Shown(shop->crownShopPanel)) << "the tab shown last";
  EXPECT_FALSE(Shown(shop->fishShopPanel));
  EXPECT_EQ(shop->crownShopPanelBtn->sprite, shop->panelBtnSelectedSprite);
  ClickOn("Back");
  EXPECT_FALSE(Shown(menu->shopPanel));
}

// Per tab: an unowned entry only takes the highlight; an owned one is equipped and the menu's
// fish wears it at once (hidden as it is) and shows it once the shop closes.
TEST_F(ShopTest, TappingAnOwnedEntryEquipsItAndAnUnownedOneOnlyTakesTheHighlight) {
  // Both members are functions so that each check looks again at what the fish wears: equipping
  // replaces the worn object, and a value taken once would go stale. They compare the template an
  // object was made from, not the object itself.
  struct Case {
    const char* tab;
    const char* kind;
    std::function<engine::Template()> worn;
    std::function<engine::Template()> third;
  };
  for (const char* kind : {"Fish", "Crown", "Sword"}) store().SetInt(kind + std::string("3"), 1);
  OpenMenu();
  const DatabaseManager* db = DatabaseManager::Instance();
  auto of = [](GameObject* o) { return o ? o->sourceTemplate() : nullptr; };
  const Case cases[] = {
      {"FishTab", "Fish", [&] { return fish->gfx ? of(&fish->gfx->gameObject()) : nullptr; },
       [&] { return db->GetFishData(3).bodyTemplate; }},
      {"CrownTab", "Crown", [&] { return of(fish->WornCrown()); }, [&] { return db->GetCrown(3); }},
      {"SwordTab", "Sword",
       [&] { return fish->WornSword() ? of(&fish->WornSword()->gameObject()) : nullptr; },
       [&] { return db->GetSword(3); }},
  };
  OpenShop();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    const std::string entry = std::string(c.kind) + "Entry";
    ClickOn(c.tab);
    ClickOn(entry + "5");
    EXPECT_EQ(Highlighted(), entry + "5");
    EXPECT_EQ(store().GetInt(c.kind), 0) << "an unowned item is not equipped";
    // Shows that item 3 is not worn beforehand, so the match after the next tap can only come from
    // that tap.
    EXPECT_NE(c.worn(), c.third());

    ClickOn(entry + "3");
    EXPECT_EQ(Highlighted(), entry + "3");
    EXPECT_EQ(store().GetInt(c.kind), 3);
    EXPECT_EQ(c.worn(), c.third()) << "worn at once";
  }
  EXPECT_EQ(shop->wornCrown->sprite, shop->crowns[3]->picture->sprite);
  EXPECT_EQ(shop->wornSword->sprite, shop->swords[3]->picture->sprite);
  ClickOn("Back");
  ASSERT_TRUE(fish->gameObject().activeInHierarchy());
  // Repeated for all three kinds once the loop is done: equipping a later kind, or showing the
  // fish again, must not undo what was put on earlier.
  for (const Case& c : cases) EXPECT_EQ(c.worn(), c.third()) << c.kind << " after the closing";
  ASSERT_NE(fish->animator.get(), nullptr);
  EXPECT_TRUE(fish->animator->GetBool("loop")) << "the new body swims on the spot";
}

// The cases come in pairs around each price: exactly 5000 coins or 20 gems pays, one less does
// not. A paying balance equals the price, so it must end at 0.
struct PriceCase {
  const char* button;
  const char* currency;
  int balance;
  bool pays;
};

class ShopPrice : public ShopTest, public ::testing::WithParamInterface<PriceCase> {};

// The whole price or nothing: short by one shows the shortage panel and charges nothing.
TEST_P(ShopPrice, ADrawTakesTheWholePriceOrShowsTheShortage) {
  const PriceCase& c = GetParam();
  store().SetInt(c.currency, c.balance);
  OpenMenu();
  OpenShop();
  ClickOn(c.button);
  EXPECT_EQ(Blocked(), c.pays);
  EXPECT_EQ(Shown(shop->shortagePanel), !c.pays);
  EXPECT_EQ(store().GetInt(c.currency), c.pays ? 0 : c.balance);
  EXPECT_EQ(shop->drawing(), c.pays);
  // What follows concerns the shortage panel alone. A paid draw is left running when the test
  // ends.
  if (c.pays) return;
  const bool coins = std::string(c.currency) == "coins";
  EXPECT_EQ(shop->shortageTitle->text, coins ? "Not enough coins" : "Not enough gems");
  EXPECT_EQ(Shown(shop->shortageVideo), coins) << "the video brings coins, not gems";
  ClickOn("ShortageClose");
  EXPECT_FALSE(Shown(shop->shortagePanel));
  EXPECT_TRUE(Shown(menu->shopPanel));
}

INSTANTIATE_TEST_SUITE_P(Balances, ShopPrice,
                         ::testing::Values(PriceCase{"FishBuyCoinBtn", "coins", 5000, true},
                                           PriceCase{"FishBuyCoinBtn", "coins", 4999, false},
                                           PriceCase{"FishBuyGemsBtn", "gems", 20, true},
                                           PriceCase{"FishBuyGemsBtn", "gems", 19, false}),
                         [](const auto& c) {
                           // Gives readable case names such as coins4999. Names must be unique
                           // within a suite, so two cases may not share both currency and balance.
                           return std::string(c.param.currency) + std::to_string(c.param.balance);
                         });

TEST_F(ShopTest, TheLastUnownedItemIsHighlightedTwiceThenOwnedAndTheTabSellsOut) {
  OwnAllBut("Crown", 8, {5});
  store().SetInt("coins", 12000);
  OpenMenu();
  OpenShop();
  ClickOn("CrownTab");
  // With one candidate the draw makes one full pass of 1 visit, then a second pass up to the
  // winner, again 1 visit. At 0.25 s each that is 0.5 s, which the 0.55 s step below just covers.
  ASSERT_EQ(shop->allBuyableCrowns.size(), 1u);
  ClickOn("CrownBuyBtn");
  EXPECT_TRUE(Blocked());
  EXPECT_EQ(Highlighted(), "CrownEntry5");
  EXPECT_TRUE(Child("CrownEntry5", "Lock")->activeSelf()) << "not revealed yet";
  ClickOn("CrownTab");  // the blocker takes it
  ClickOn("FishTab");
  EXPECT_TRUE(Shown(shop->crownShopPanel));

  Seconds(0.55f);  // both passes
  EXPECT_TRUE(Child("CrownEntry5", "Owned")->activeSelf()) << "bought and revealed";
  EXPECT_EQ(Highlighted(), "CrownEntry5");
  // About 1.35 s have gone by now, short of the 0.5 s of visits plus 1 s of hold, so the blocker
  // must still be up.
  Seconds(0.8f);
  EXPECT_TRUE(Blocked()) << "the won item stays in view for a second";
  // Steps frame by frame to stop close to the moment the blocker goes. The limit of 15 keeps a
  // draw that never ends from hanging the test, and the assertion after it reports that case.
  for (int i = 0; i < 15 && Blocked(); ++i) Frames(1);
  ASSERT_FALSE(Blocked());
  EXPECT_EQ(Highlighted(), "CrownEntry0") << "back on the equipped crown";
  EXPECT_EQ(store().GetInt("Crown"), 0) << "owned, not equipped";
  EXPECT_EQ(store().GetInt("coins"), 7000);
  // The draw ends on the won item's card; Wear equips it as a tap on its entry does.
  EXPECT_EQ(testing::RevealShown(), "A new crown! | Ice crown | Rare | Yours to wear | Wear OK");
  ClickOn("RevealWear");
  EXPECT_EQ(testing::RevealShown(), "");
  EXPECT_EQ(store().GetInt("Crown"), 5);
  EXPECT_EQ(Highlighted(), "CrownEntry5");
  EXPECT_EQ(shop->wornCrown->sprite, shop->crowns[5]->picture->sprite);
  EXPECT_EQ(store().GetInt("coins"), 7000) << "a draw never lands on a duplicate";

  // In the frame of the refresh, before the buttons have caught up: nothing left to draw.
  shop->RandomBuyCrowns();
  EXPECT_FALSE(shop->drawing());
  // The 7000 coins left would cover another 5000, so it is the empty candidate list that stops
  // this draw, not the price.
  EXPECT_EQ(store().GetInt("coins"), 7000);
  Seconds(0.15f);
  EXPECT_FALSE(shop->crownBuyBtn->interactable);
  EXPECT_FALSE(shop->crownBuyGemsBtn->interactable);
  EXPECT_TRUE(shop->fishBuyCoinBtn->interactable);
  ClickOn("CrownBuyGemsBtn");
  EXPECT_FALSE(Shown(shop->shortagePanel)) << "a sold-out button does nothing";
}

TEST_F(ShopTest, FourCandidatesAreAllVisitedThenVisitedAgainUpToTheWinner) {
  store().SetInt("coins", 5000);
  OpenMenu();
  // Runs after OpenMenu because the count comes from the catalogue, and before OpenShop because
  // the shop has to find these four as its only candidates.
  OwnAllBut("Fish", static_cast<int>(Catalogue().fishList.size()), {2, 5, 8, 11});
  OpenShop();
  ASSERT_EQ(shop->allBuyableFish.size(), 4u);

  // A seed whose first draw of a position among four is 2.
  std::uint64_t seed = 1;
  while (engine::Random(seed).Range(0, 4) != 2) ++seed;
  // Seeding comes right before the draw, so that no other use of the shared generator takes the
  // chosen number. Position 2 of {2, 5, 8, 11}, counted from 0, is fish 8.
  e->random().Seed(seed);
  shop->RandomBuyFishCoins();
  ASSERT_TRUE(shop->drawing());

  // The first candidate is highlighted within the call that starts the draw, so it is recorded
  // before any frame runs.
  std::vector<std::string> visits{Highlighted()};
  float seconds = 0;
  bool escaped = false;
  // The ten-second cap ends the loop even if the blocker never lifts; the duration check below
  // then fails.
  while (Blocked() && seconds < 10) {
    if (!escaped && seconds > 1) {
      PressKey(engine::Key::Escape);
      // The key press is counted as two frames of its own. Leaving them out would make the
      // measured duration too short.
      seconds += 2 * kFrame;
      escaped = true;
      EXPECT_TRUE(Shown(menu->shopPanel)) << "Escape cannot close the shop during a draw";
    } else {
      Frames(1);
      seconds += kFrame;
    }
    // Only changes are recorded, so an entry that stays lit over many frames counts as one visit.
    if (Highlighted() != visits.back()) visits.push_back(Highlighted());
  }
  const std::vector<std::string> expected = {"FishEntry2",  "FishEntry5", "FishEntry8",
                                             "FishEntry11", "FishEntry2", "FishEntry5",
                                             "FishEntry8",  "FishEntry0"};
  EXPECT_EQ(visits, expected) << "the last visit is the equipped fish after the refresh";
  // Four visits in the full pass and three up to position 2 make 7 x 0.25 = 1.75 s, and the second
  // of hold brings it to 2.75 s.
  EXPECT_NEAR(seconds, (4 + 2 + 1) * 0.25f + 1, 0.2f);
  EXPECT_EQ(store().GetInt("Fish8"), 1);
  for (int unowned : {2, 5, 11}) EXPECT_EQ(store().GetInt("Fish" + std::to_string(unowned)), 0);
  EXPECT_EQ(store().GetInt("Fish"), 0);
}

TEST_F(ShopTest, ThePrizeIsOwnedInTheFrameOfThePaymentSoADrawCutShortKeepsIt) {
  store().SetInt("gems", 25);
  OpenMenu();
  OwnAllBut("Sword", static_cast<int>(Catalogue().swordList.size()), {6});
  OpenShop();
  shop->RandomBuySwordsGems();
  // No frame has ended yet: the profile's next commit holds the payment and the prize together.
  EXPECT_EQ(store().GetInt("gems"), 5);
  EXPECT_EQ(store().GetInt("Sword6"), 1);
  EXPECT_TRUE(Shown(shop->swordShopPanel)) << "the draw shows its own tab";
  // One candidate needs 0.5 s of visits, so at 0.3 s the draw is cut off before its reveal.
  Seconds(0.3f);

  // Switching the panel off must also end the draw and lift the input blocker; otherwise the menu
  // would stay locked with nothing left to release it.
  menu->shopPanel->SetActive(false);  // as a scene change would
  EXPECT_FALSE(Blocked());
  EXPECT_FALSE(shop->drawing());
  menu->OpenFishMenu();
  Seconds(1.1f);
  EXPECT_TRUE(Child("SwordEntry6", "Owned")->activeSelf());
  EXPECT_EQ(store().GetInt("gems"), 5) << "paid once";
  EXPECT_FALSE(shop->swordBuyGemsBtn->interactable);
}

TEST_F(ShopTest, TheCoinsVideoPaysWhatItsButtonsPromise) {
  OpenMenu();
  OpenShop();
  ClickOn("WatchAdForCoinsBtn");
  EXPECT_EQ(video->shows, 0) << "no video ready: nothing";

  video->ready = true;
  // Read from the button instead of written as a number, so the label and the payout are held to
  // each other. The two videos add up to 5000, which makes each one worth 2500.
  const std::string promise =
      Child("WatchAdForCoinsBtn", "Amount")->GetComponent<engine::Text>()->text;
  ClickOn("WatchAdForCoinsBtn");
  Seconds(1.5f);  // the video comes 1.5 s after the press
  EXPECT_EQ(video->shows, 1);
  EXPECT_EQ(AdsManager::rewardType, RewardType::TWoThousandFiveHundrerCoins);
  ASSERT_TRUE(video->Finish(true));
  EXPECT_EQ("+" + std::to_string(store().GetInt("coins")), promise);

  // From the shortage panel, which makes way for the video.
  ClickOn("FishBuyCoinBtn");
  ASSERT_TRUE(Shown(shop->shortagePanel));
  EXPECT_EQ(Child("ShortageVideoBtn", "Amount")->GetComponent<engine::Text>()->text, promise);
  ClickOn("ShortageVideoBtn");
  EXPECT_FALSE(Shown(shop->shortagePanel));
  Seconds(1.5f);
  EXPECT_EQ(video->shows, 2);
  ASSERT_TRUE(video->Finish(true));
  EXPECT_EQ(store().GetInt("coins"), 5000);
  // The two payouts make exactly the price of a coin draw, so the button that brought up the
  // shortage before now starts one.
  ClickOn("FishBuyCoinBtn");
  EXPECT_TRUE(shop->drawing());
}

TEST_F(ShopTest, EquippedKeysWithoutAnEntryAreLoggedAndTheFishStillDressed) {
  // The three values cover a number far too large, a negative one and one more without an entry.
  // Each must be reported, not used as a position in a list.
  store().SetInt("Fish", 99);
  store().SetInt("Crown", -1);
  store().SetInt("Sword", 8);
  OpenMenu();
  OpenShop();
  EXPECT_TRUE(Logged("fish 99 has no entry"));
  ClickOn("CrownTab");
  ClickOn("SwordTab");
  EXPECT_TRUE(Logged("the equipped crown -1 has no entry"));
  EXPECT_TRUE(Logged("the equipped sword 8 has no entry"));
  ClickOn("SwordEntry0");
  // Tapping a valid entry is what replaces a bad key. The fish's key, never tapped, keeps its 99
  // to the end.
  EXPECT_EQ(store().GetInt("Sword"), 0);
  ClickOn("Back");
  EXPECT_TRUE(fish->gameObject().activeInHierarchy());
  EXPECT_EQ(fish->fishIndex, 0) << "the fallback body";
  EXPECT_NE(fish->WornCrown(), nullptr);
  EXPECT_EQ(store().GetInt("Fish"), 99) << "the stored value is left as it is";
}

}  // namespace
}  // namespace deepfin
