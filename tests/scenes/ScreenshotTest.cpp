// What a player sees, rendered headless: the menu, its mode page, a match of each kind and the
// results. Each frame must be a real picture, and texts must show where they belong. Set
// DEEPFIN_SHOT_DIR to keep the pictures for a look.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "arena/CharacterController.h"
#include "arena/EnemyStat.h"
#include "arena/PlayerStat.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/DesktopConsent.h"
#include "engine/platform/DesktopReview.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Screenshot.h"
#include "engine/ui/Ui.h"
#include "match/ArenaRoster.h"
#include "match/CompletePanel.h"
#include "match/DangerArrows.h"
#include "match/GameManager.h"
#include "match/Leaderboard.h"
#include "match/UiManager.h"
#include "menu/MenuManager.h"
#include "profile/Constants.h"
#include "profile/DateText.h"
#include "profile/TimeManager.h"
#include "scenes/Game.h"
#include "services/AdsManager.h"
#include "support/EngineFixture.h"

namespace deepfin {
namespace {

// A decoded screenshot, RGBA, rows from the top.
struct Picture {
  int width = 0, height = 0;
  std::vector<std::uint32_t> pixels;  // 0xRRGGBB

  static int Luma(std::uint32_t p) {
    return (((p >> 16) & 255) * 3 + ((p >> 8) & 255) * 6 + (p & 255)) / 10;
  }
  // Share of the commonest colour, and the number of distinct colours at 4 bits a channel.
  std::pair<double, std::size_t> Variety() const {
    std::map<std::uint32_t, int> counts;
    for (std::uint32_t p : pixels) ++counts[p & 0xF0F0F0];
    int top = 0;
    for (auto& [c, n] : counts) top = std::max(top, n);
    return {static_cast<double>(top) / pixels.size(), counts.size()};
  }
  // Share of the pixels inside a screen rectangle (origin bottom left) that stand out from the
  // rectangle's median brightness: the strokes of a text.
  double Ink(const engine::Rect& r) const {
    std::vector<int> lumas;
    for (int y = std::max(0, static_cast<int>(r.y)); y < std::min<int>(height, r.y + r.height); ++y)
      for (int x = std::max(0, static_cast<int>(r.x)); x < std::min<int>(width, r.x + r.width); ++x)
        lumas.push_back(Luma(pixels[static_cast<std::size_t>(height - 1 - y) * width + x]));
    if (lumas.empty()) return 0;
    std::vector<int> sorted = lumas;
    std::nth_element(sorted.begin(), sorted.begin() + sorted.size() / 2, sorted.end());
    const int median = sorted[sorted.size() / 2];
    const auto ink = std::count_if(lumas.begin(), lumas.end(),
                                   [median](int l) { return std::abs(l - median) > 60; });
    return static_cast<double>(ink) / lumas.size();
  }
};

class Screens : public testing::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    const char* keep = std::getenv("DEEPFIN_SHOT_DIR");
    dir = keep ? std::filesystem::path(keep)
               : std::filesystem::temp_directory_path() /
                     ("deepfin-shots-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
  }
  void TearDown() override {
    if (!std::getenv("DEEPFIN_SHOT_DIR")) std::filesystem::remove_all(dir);
    EngineFixture::TearDown();
  }

  Picture Shoot(const std::string& name) {
    const std::filesystem::path file = dir / (name + ".png");
    EXPECT_EQ(engine::Screenshot::Save(*e, file), "");
    Picture pic;
    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    EXPECT_NE(loaded, nullptr) << IMG_GetError();
    if (!loaded) return pic;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    pic.width = s->w;
    pic.height = s->h;
    for (int y = 0; y < s->h; ++y) {
      const auto* row = reinterpret_cast<const std::uint32_t*>(
          static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch);
      for (int x = 0; x < s->w; ++x) pic.pixels.push_back(row[x] & 0xFFFFFF);
    }
    SDL_FreeSurface(s);
    return pic;
  }
  // The picture is a scene, not a cleared screen or a single panel colour.
  void ExpectRealPicture(const Picture& pic, const std::string& name) {
    ASSERT_GT(pic.pixels.size(), 0u) << name;
    const auto [topShare, colours] = pic.Variety();
    EXPECT_LT(topShare, 0.9) << name << ": one colour covers most of the frame";
    EXPECT_GT(colours, 40u) << name << ": too few colours for a drawn scene";
  }
  // The named text is on screen, says something and its strokes show.
  void ExpectText(const Picture& pic, const std::string& object, const std::string& name) {
    engine::GameObject* o = e->Find(object);
    ASSERT_NE(o, nullptr) << name << ": no visible " << object;
    // The object's own text, else the first of its children that says something.
    std::vector<engine::Text*> texts;
    o->GetComponentsInChildren<engine::Text>(texts, false);
    auto said = std::find_if(texts.begin(), texts.end(), [](auto* t) { return !t->text.empty(); });
    ASSERT_NE(said, texts.end()) << name << ": " << object << " says nothing";
    engine::Text* text = *said;
    const engine::Rect r = text->gameObject().GetComponent<engine::RectTransform>()->ScreenRect();
    EXPECT_GT(pic.Ink(r), 0.02) << name << ": no strokes where \"" << text->text << "\" belongs";
  }
  // The arena's enemies, each made small: a test then makes the ones it looks at big.
  std::vector<EnemyStat*> SmallEnemies() {
    std::vector<EnemyStat*> enemies = e->FindObjectsOfType<EnemyStat>();
    for (EnemyStat* other : enemies) other->SetLevel(1);
    return enemies;
  }
  // Held where a test puts it: its own steering (and the move it asked for last) would take
  // it elsewhere.
  void Hold(EnemyStat& fish) { fish.GetComponent<CharacterController>()->SetEnabled(false); }
  // Just beyond the right edge of the main camera's view, level with its centre.
  engine::Vec3 JustRightOfView() {
    engine::Camera* cam = engine::Camera::main(*e);
    const engine::Vec3 c = cam->transform().position();
    return {c.x + cam->orthographicSize * cam->aspect() + 4, c.y, 0};
  }
  void Launch(LaunchSettings s) {
    ASSERT_EQ(StartGame(*e, s), "");
    const std::string scene = s.mode ? SceneOfMode(*s.mode) : Constants::menuScene;
    ASSERT_TRUE(FramesUntilScene(scene)) << e->activeSceneName();
  }

  std::filesystem::path dir;
};

TEST_F(Screens, TheMenuAndItsModePage) {
  Launch({});
  Seconds(1.5f);
  Picture menu = Shoot("menu");
  ExpectRealPicture(menu, "menu");
  ExpectText(menu, "Title", "menu");
  ExpectText(menu, "PlayBtn", "menu");
  ExpectText(menu, "PlayerLevel", "menu");
  MenuManager::instance->PlayBtn();
  Seconds(1.5f);
  Picture modes = Shoot("modes");
  ExpectRealPicture(modes, "modes");
  ExpectText(modes, "Heading", "modes");
  ExpectText(modes, "IO arena", "modes");
}

struct MatchShot {
  Modes mode;
  const char* name;
  float seconds;
  const char* text;  // a HUD text that must show, or none
};

class MatchScreens : public Screens, public ::testing::WithParamInterface<MatchShot> {};

TEST_P(MatchScreens, ShowTheMatchAndTheResults) {
  const MatchShot& c = GetParam();
  LaunchSettings s;
  s.mode = c.mode;
  s.bot = true;
  Launch(s);
  Seconds(c.seconds);
  Picture pic = Shoot(c.name);
  ExpectRealPicture(pic, c.name);
  if (c.text) ExpectText(pic, c.text, c.name);
  if (c.mode != Modes::Tap) return;
  // The bot wins the Tap level; the results come up over the stopped match.
  for (int i = 0; i < 60 * 120 && !MatchOver(*e); ++i) Frames(1);
  ASSERT_TRUE(MatchOver(*e));
  Seconds(1.5f);
  Picture results = Shoot("results");
  ExpectRealPicture(results, "results");
  ExpectText(results, "Title", "results");
}

TEST_F(Screens, TheTapLossPanel) {
  LaunchSettings s;
  s.mode = Modes::Tap;
  Launch(s);
  Seconds(2);
  ASSERT_NE(GameManager::instance.get(), nullptr);
  GameManager::instance->LevelFail();
  for (int i = 0; i < 60 * 10 && !MatchOver(*e); ++i) Frames(1);
  ASSERT_TRUE(MatchOver(*e));
  Frames(2);
  Picture pic = Shoot("taploss");
  ExpectRealPicture(pic, "taploss");
  ExpectText(pic, "Title", "taploss");
}

TEST_F(Screens, TheIOPowerOfferBeforeTheFishSwims) {
  LaunchSettings s;
  s.mode = Modes::IO;
  Launch(s);
  Seconds(3);
  Picture pic = Shoot("iooffer");
  ExpectRealPicture(pic, "iooffer");
  ExpectText(pic, "PowerPopUp3x", "iooffer");
  ExpectText(pic, "PowerBtn", "iooffer");
}

TEST_F(Screens, ThePrizeWheelReadyAndLanded) {
  Launch({});
  Seconds(1.5f);
  ClickOn("WheelBtn");
  Frames(2);
  Picture ready = Shoot("wheel");
  ExpectRealPicture(ready, "wheel");
  ExpectText(ready, "WheelInfo", "wheel");
  ExpectText(ready, "SpinBtnFree", "wheel");
  ExpectText(ready, "Slot0", "wheel");  // the slot under the pointer, unturned
  ClickOn("SpinBtnFree");
  Seconds(4);
  Picture landed = Shoot("wheelresult");
  ExpectRealPicture(landed, "wheelresult");
  ExpectText(landed, "ClaimBtn", "wheelresult");
  ExpectText(landed, "WheelInfo", "wheelresult");
}

TEST_F(Screens, TheRevealCardOfAPrizeOwnedAlready) {
  store().SetInt("Crown7", 1);
  store().SetInt("WheelRewardWaiting", 7);  // the wheel landed on crown 7
  Launch({});
  Seconds(1.5f);
  ClickOn("WheelBtn");
  Frames(2);
  ClickOn("ClaimBtn");
  Seconds(0.5f);
  Picture card = Shoot("revealduplicate");
  ExpectRealPicture(card, "revealduplicate");
  for (const char* part : {"RevealName", "RevealRarity", "RevealNote", "RevealWear", "RevealOk"})
    ExpectText(card, part, "revealduplicate");
}

INSTANTIATE_TEST_SUITE_P(Kinds, MatchScreens,
                         ::testing::Values(MatchShot{Modes::IO, "io", 6, "Clock"},
                                           MatchShot{Modes::Sword, "sword", 6, "Clock"},
                                           MatchShot{Modes::Tap, "tap", 4, nullptr}),
                         [](const auto& shot) { return std::string(shot.param.name); });

TEST_F(Screens, TheShopWithItsFishAndCrownTabs) {
  store().SetInt("Fish3", 1);
  store().SetInt("Crown2", 1);
  store().SetInt("coins", 7300);
  Launch({});
  Seconds(0.5f);
  MenuManager::instance->OpenFishMenu();
  Seconds(1.5f);
  Picture fish = Shoot("shop");
  ExpectRealPicture(fish, "shop");
  ExpectText(fish, "Heading", "shop");
  ExpectText(fish, "FishBuyCoinBtn", "shop");
  ExpectText(fish, "WatchAdForCoinsBtn", "shop");
  ExpectText(fish, "FishEntry3", "shop");
  ClickOn("CrownTab");
  Frames(2);
  Picture crowns = Shoot("shopcrowns");
  ExpectRealPicture(crowns, "shopcrowns");
  ExpectText(crowns, "CrownEntry2", "shopcrowns");
  ExpectText(crowns, "CrownBuyGemsBtn", "shopcrowns");
  ClickOn("CrownBuyGemsBtn");
  Frames(2);
  Picture shortage = Shoot("shopshortage");
  ExpectText(shortage, "ShortagePanel", "shopshortage");
  ExpectText(shortage, "ShortageClose", "shopshortage");
}

}  // namespace
}  // namespace deepfin

namespace deepfin {
namespace {

TEST_F(Screens, TheHolidayPass) {
  Launch({});
  Frames(2);
  // Level 3 of the pass, its first free reward taken, 12 days and 5 hours before the end.
  store().SetInt("HolidayPassXP", 1200);
  store().SetInt("FreePassRewardClaimed1", 1);
  MenuManager* menu = MenuManager::instance.get();
  ASSERT_NE(menu, nullptr);
  TimeManager* clock = TimeManager::Instance();
  clock->serverTime = *DateText::StartOfDay(menu->passStartingYear, menu->passStartingMonth,
                                            menu->passStartingDay) +
                      std::chrono::days{47} + std::chrono::hours{18} + std::chrono::minutes{30};
  clock->dateReceived = true;
  TimeManager::OnDateReceived->Invoke();
  menu->PassBtn();
  Seconds(1);
  Picture pic = Shoot("pass");
  ExpectRealPicture(pic, "pass");
  for (const char* text : {"Title", "PassLevel", "SpringPassTimeLeft", "Free3Reward", "Gold2Claim",
                           "PassPageText", "Close"})
    ExpectText(pic, text, "pass");
}

// The daily rewards of a player on the third day who took the first gift: one day claimed, two
// ready, the rest locked. The date comes from the server clock's fallback to the device's clock
// once the time service gives up.
TEST_F(Screens, TheDailyRewards) {
  store().SetInt("PlayBtnTut", 1);
  store().SetString("FirstLoginDate", "2026-03-03 09:00:00");  // the fake clock: 03-05 10:00
  store().SetInt("DailyRewardClaimed_0", 1);
  static_cast<engine::FakeNetworkReachability&>(*e->platform().network).reachable = true;
  Launch({});
  Seconds(7);
  ASSERT_NE(e->Find("DailyRewardPanel"), nullptr) << "the panel opens by itself once a day";
  Picture pic = Shoot("daily");
  ExpectRealPicture(pic, "daily");
  ExpectText(pic, "Status", "daily");
  ExpectText(pic, "Day1", "daily");
  ExpectText(pic, "ClaimBtn2", "daily");
  EXPECT_EQ(e->Find("ClaimBtn1"), nullptr) << "day 1 is claimed";
  EXPECT_EQ(e->Find("ClaimBtn4"), nullptr) << "day 4 is ahead";
}

// The video service's two screens: the veil between a press and its video, over the menu, and
// the offline panel that holds the start.
TEST_F(Screens, TheVideoLoadingVeilAndTheOfflinePanel) {
  Launch({});
  Seconds(1.5f);
  AdsManager* ads = AdsManager::instance.get();
  ASSERT_NE(ads, nullptr);
  ASSERT_TRUE(ads->IsRewardedAvailable());
  ads->ShowRewarded();
  Seconds(0.6f);
  Picture veil = Shoot("loadingad");
  ExpectRealPicture(veil, "loadingad");
  ExpectText(veil, "loadingAd", "loadingad");

  TearDown();
  SetUp();
  static_cast<engine::FakeMemoryInfo&>(*e->platform().memory).availableMb = 100;
  ASSERT_EQ(StartGame(*e, {}), "");
  Seconds(1.5f);
  Picture offline = Shoot("offline");
  ExpectText(offline, "Message", "offline");
  ExpectText(offline, "Retry", "offline");
}

// The settings' Privacy button, the consent form it opens, and the rating prompt: the desktop's
// own panels over the menu, each line of them legible.
TEST_F(Screens, ThePrivacyButtonTheConsentFormAndTheRatingPrompt) {
  // Their records start afresh, also in a kept picture folder.
  std::filesystem::remove(dir / "consent.json");
  std::filesystem::remove(dir / "review.json");
  Launch({});
  Seconds(1.5f);
  e->platform().consent = std::make_shared<engine::DesktopConsent>(dir / "consent.json");
  e->Find("SettingsBtn")->GetComponent<engine::Button>()->onClick.Invoke();
  Frames(2);
  Picture settings = Shoot("settings");
  ExpectText(settings, "Privacy", "settings");
  ClickOn("Privacy");
  Frames(1);
  Picture form = Shoot("consent");
  ExpectRealPicture(form, "consent");
  // Opened from the settings, it says the answer kept now and can be left without a new one.
  for (const char* line : {"Line1", "Line2", "Line3", "Answer", "Accept", "Decline", "Close"})
    ExpectText(form, line, line);
  ClickOn("Decline");

  e->platform().review = std::make_shared<engine::DesktopReview>(dir / "review.json", "");
  auto client = e->platform().review->CreateClient(*e);
  auto request = client->RequestReviewFlow();
  Frames(1);
  ASSERT_TRUE(request->ticket);
  client->LaunchReviewFlow(*request->ticket);
  Frames(2);
  Picture rating = Shoot("rating");
  for (const char* part : {"Hint", "Star1", "Star5", "NotNow"}) ExpectText(rating, part, part);
}

}  // namespace
}  // namespace deepfin

namespace deepfin {
namespace {

// The longest straight line along which the picture steps by at least `step` levels of
// brightness the same way between neighbouring pixels: a seam between two pieces of scenery
// (drawn shapes curve, or are too small to make a long one). Vertical lines first, then
// horizontal ones; the line's place and length.
struct Seam {
  bool vertical = true;
  int at = 0, length = 0;
};
Seam LongestSeam(const Picture& pic, int step) {
  Seam best;
  auto luma = [&](int x, int y) {
    return Picture::Luma(pic.pixels[static_cast<std::size_t>(y) * pic.width + x]);
  };
  for (int pass = 0; pass < 2; ++pass) {
    const bool vertical = pass == 0;
    const int lines = vertical ? pic.width : pic.height, along = vertical ? pic.height : pic.width;
    for (int i = 1; i < lines; ++i) {
      int run = 0, sign = 0;
      for (int j = 0; j < along; ++j) {
        const int d = vertical ? luma(i, j) - luma(i - 1, j) : luma(j, i) - luma(j, i - 1);
        const int s = d >= step ? 1 : d <= -step ? -1 : 0;
        run = s != 0 && s == sign ? run + 1 : (s != 0 ? 1 : 0);
        sign = s;
        if (run > best.length) best = {vertical, i, run};
      }
    }
  }
  return best;
}

// The arena as a player sees it in a 1280 x 720 window where the fish meets the arena's edge:
// rock walls and sea floor, with no seam between their pieces, at each corner and side.
class ArenaScreens : public Screens, public ::testing::WithParamInterface<Modes> {};

TEST_P(ArenaScreens, TheEdgeOfTheArenaHasNoSeam) {
  e->render().SetSize(1280, 720);
  LaunchSettings s;
  s.mode = GetParam();
  Launch(s);
  Seconds(1);
  PlayerStat* player = GameManager::playerStats.get();
  ASSERT_NE(player, nullptr);
  // The interface and the far scenery (sponges, light shafts) have straight edges of their own.
  UiManager::instance->gameObject().SetActive(false);
  for (const auto& root : e->roots())
    if (root->name().rfind("Decor", 0) == 0) root->SetActive(false);
  const struct {
    const char* name;
    engine::Vec3 at;
  } spots[] = {{"topleft", {-79.5f, 44.5f, 0}},     {"top", {3, 44.5f, 0}},
               {"topright", {79.5f, 44.5f, 0}},     {"right", {79.5f, 7, 0}},
               {"bottomright", {79.5f, -44.5f, 0}}, {"bottom", {-21, -44.5f, 0}},
               {"bottomleft", {-79.5f, -44.5f, 0}}, {"left", {-79.5f, -12, 0}}};
  for (const auto& spot : spots) {
    SCOPED_TRACE(spot.name);
    // Each frame, as the physics body follows its own moves otherwise.
    for (int f = 0; f < 30; ++f) {
      player->GetComponent<engine::Rigidbody2D>()->MovePosition(spot.at.xy());
      Frames(1);
    }
    const std::string name = std::string(ModeName(GetParam())) + "_edge_" + spot.name;
    Picture pic = Shoot(name);
    ExpectRealPicture(pic, name);
    const Seam seam = LongestSeam(pic, 6);
    EXPECT_LT(seam.length, 60) << (seam.vertical ? "a vertical" : "a horizontal") << " seam at "
                               << seam.at;
  }
}

// Pixels that differ clearly between two pictures inside a screen rectangle (origin bottom left).
int Changed(const Picture& a, const Picture& b, const engine::Rect& r) {
  int n = 0;
  for (int y = std::max(0, static_cast<int>(r.y)); y < std::min<int>(a.height, r.y + r.height); ++y)
    for (int x = std::max(0, static_cast<int>(r.x)); x < std::min<int>(a.width, r.x + r.width);
         ++x) {
      const std::size_t i = static_cast<std::size_t>(a.height - 1 - y) * a.width + x;
      n += std::abs(Picture::Luma(a.pixels[i]) - Picture::Luma(b.pixels[i])) > 25;
    }
  return n;
}

TEST_P(ArenaScreens, TheFishWearsItsMarkAndIsToldToSteer) {
  e->render().SetSize(1280, 720);
  LaunchSettings s;
  s.mode = GetParam();
  Launch(s);
  Seconds(2);
  PlayerStat* player = GameManager::playerStats.get();
  ASSERT_NE(player, nullptr);
  const std::string name = std::string(ModeName(GetParam())) + "_start";
  Picture pic = Shoot(name);
  ExpectRealPicture(pic, name);
  ExpectText(pic, "SteerHint", name);
  // The mark shows around the fish: the picture changes there without it.
  engine::GameObject* mark = player->gameObject().FindChild("PlayerMarker");
  ASSERT_NE(mark, nullptr);
  mark->SetActive(false);
  Picture bare = Shoot(name + "_unmarked");
  mark->SetActive(true);
  const engine::Vec3 at =
      engine::Camera::main(*e)->WorldToScreenPoint(player->transform().position());
  EXPECT_GT(Changed(pic, bare, {at.x - 100, at.y - 100, 200, 200}), 400) << "no mark to be seen";
}

INSTANTIATE_TEST_SUITE_P(Modes, ArenaScreens, ::testing::Values(Modes::IO, Modes::Sword),
                         [](const auto& m) { return std::string(ModeName(m.param)); });
// ---- the arena's aids, the keyboard's focus, the quit question and the full results ----

// Pixels of a screen rectangle (origin bottom left) that match `pick`.
template <typename Pick>
int CountPixels(const Picture& pic, const engine::Rect& r, Pick pick) {
  int n = 0;
  for (int y = std::max(0, static_cast<int>(r.y)); y < std::min<int>(pic.height, r.y + r.height);
       ++y)
    for (int x = std::max(0, static_cast<int>(r.x)); x < std::min<int>(pic.width, r.x + r.width);
         ++x)
      if (pick(pic.pixels[static_cast<std::size_t>(pic.height - 1 - y) * pic.width + x])) ++n;
  return n;
}
bool Reddish(std::uint32_t p) {
  const int r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
  return r > 170 && g < 120 && b < 120;
}
bool Goldish(std::uint32_t p) {
  const int r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
  return r > 200 && g > 170 && b < 160;
}
// A danger arrow stands at the right edge, level with the centre.
void ExpectArrowAtRightEdge(const Picture& pic) {
  const engine::Rect edge{1500, 400, 100, 100};
  EXPECT_GT(CountPixels(pic, edge, Reddish), 30) << "no arrow at the edge towards the fish";
}
engine::Rect ScreenRectOf(engine::Engine& e, const std::string& name) {
  engine::GameObject* o = e.Find(name);
  return o ? o->GetComponent<engine::RectTransform>()->ScreenRect() : engine::Rect{};
}

class ArenaAidScreens : public Screens, public ::testing::WithParamInterface<MatchShot> {};

TEST_P(ArenaAidScreens, ShowTheLeaderboardMinimapAndFirstHint) {
  const MatchShot& c = GetParam();
  LaunchSettings s;
  s.mode = c.mode;
  s.bot = true;
  Launch(s);
  Seconds(c.seconds);
  // A fish bigger than the player somewhere in the arena, whatever the match has made of them.
  PlayerStat* me = GameManager::playerStats.get();
  ASSERT_NE(me, nullptr);
  for (EnemyStat* enemy : e->FindObjectsOfType<EnemyStat>()) {
    if (enemy->Level() > me->Level()) break;
    enemy->SetLevel(me->Level() * 3 + 10);
    break;
  }
  Seconds(0.5f);
  const std::string name = std::string(c.name) + "-aids";
  Picture pic = Shoot(name);
  ExpectRealPicture(pic, name);
  ExpectText(pic, "Leaderboard", name);
  ExpectText(pic, "Row1", name);
  ExpectText(pic, "HowToPlay", name);
  // The minimap: the player in gold, and the bigger fish as red dots on the arena.
  const engine::Rect map = ScreenRectOf(*e, "Minimap");
  EXPECT_GT(CountPixels(pic, map, Goldish), 10) << name << ": no player on the minimap";
  EXPECT_GT(CountPixels(pic, map, Reddish), 10) << name << ": no danger on the minimap";
}

TEST_F(Screens, ADangerArrowPointsAtABigFishJustOutOfView) {
  LaunchSettings s;
  s.mode = Modes::IO;
  Launch(s);
  Seconds(2);
  // One enemy, far bigger than the player, just beyond the right edge of the view.
  PlayerStat* player = GameManager::playerStats.get();
  ASSERT_NE(player, nullptr);
  const std::vector<EnemyStat*> enemies = SmallEnemies();
  ASSERT_FALSE(enemies.empty());
  EnemyStat* big = enemies.front();
  big->SetLevel(player->Level() * 20 + 100);
  Hold(*big);
  Frames(1);
  big->transform().SetPosition(JustRightOfView());
  Frames(1);
  auto* arrows = e->FindObjectOfType<DangerArrows>();
  ASSERT_NE(arrows, nullptr);
  ASSERT_GE(arrows->shownArrows(), 1);
  Picture pic = Shoot("danger");
  ExpectRealPicture(pic, "danger");
  ExpectArrowAtRightEdge(pic);
}

// A headless run draws no frame: its frames write no label and place no arrow, and its
// screenshot catches them up, showing what a window would.
class UndrawnScreens : public Screens {
 protected:
  void ConfigureEngine(engine::Engine::Options& o) override { o.presentEveryFrame = false; }
};

TEST_F(UndrawnScreens, AScreenshotShowsTheLabelsAndArrowsTheFramesBeforeItLeftOut) {
  LaunchSettings s;
  s.mode = Modes::IO;
  Launch(s);
  Seconds(2);
  PlayerStat* player = GameManager::playerStats.get();
  ASSERT_NE(player, nullptr);
  const std::vector<EnemyStat*> enemies = SmallEnemies();
  ASSERT_GE(enemies.size(), 2u);
  // Both bigger than the player, held where they are put: one just beyond the right edge of
  // the view, one in view above the player.
  EnemyStat* away = enemies[0];
  EnemyStat* near = enemies[1];
  away->SetLevel(player->Level() * 20 + 100);
  near->SetLevel(player->Level() + 50);
  for (EnemyStat* held : {away, near}) Hold(*held);
  Frames(1);
  const engine::Vec3 c = engine::Camera::main(*e)->transform().position();
  away->transform().SetPosition(JustRightOfView());
  near->transform().SetPosition({c.x + 3, c.y + 2.5f, 0});
  Seconds(1);
  engine::Text* label = near->levelTxt.get();
  ASSERT_NE(label, nullptr);
  const std::string framed = "! " + ShortLevel(near->Level()) + " !";
  EXPECT_NE(label->text, framed) << "an undrawn frame wrote the label";
  auto* arrows = e->FindObjectOfType<DangerArrows>();
  ASSERT_NE(arrows, nullptr);
  EXPECT_EQ(arrows->shownArrows(), 0) << "an undrawn frame placed an arrow";

  Picture pic = Shoot("undrawn");
  ExpectRealPicture(pic, "undrawn");
  EXPECT_EQ(label->text, framed);
  EXPECT_EQ(label->color.r, engine::Color::FromRgba8(255, 90, 80).r) << "a danger reads red";
  ASSERT_GE(arrows->shownArrows(), 1);
  ExpectArrowAtRightEdge(pic);
}

TEST_F(Screens, TheKeyboardFocusAndTheQuitQuestion) {
  Launch({});
  Seconds(1.5f);
  e->input().SetKey(engine::Key::Tab, true);
  Frames(1);
  e->input().SetKey(engine::Key::Tab, false);
  Frames(1);
  ASSERT_NE(e->ui().focused(), nullptr);
  Picture focus = Shoot("focus");
  ExpectRealPicture(focus, "focus");
  // The frame around the focused button: a band just outside its rectangle.
  engine::Rect play = ScreenRectOf(*e, "PlayBtn");
  const engine::Rect above{play.x, play.y + play.height, play.width, 6};
  EXPECT_GT(CountPixels(focus, above, Goldish), static_cast<int>(play.width)) << "no focus ring";

  e->input().SetKey(engine::Key::Escape, true);
  Frames(1);
  e->input().SetKey(engine::Key::Escape, false);
  Seconds(0.5f);
  Picture quit = Shoot("quit");
  ExpectRealPicture(quit, "quit");
  ExpectText(quit, "QuitPanel", "quit");
  ExpectText(quit, "Stay", "quit");
  ExpectText(quit, "Quit", "quit");
}

TEST_F(Screens, TheResultsTellTheStoryAndShowTheFishWon) {
  store().SetInt("PlayerFishReward", 80);
  LaunchSettings s;
  s.mode = Modes::IO;
  s.bot = true;
  Launch(s);
  Seconds(8);
  GameManager::instance->LevelComplete();
  for (int i = 0; i < 600 && !MatchOver(*e); ++i) Frames(1);
  ASSERT_TRUE(MatchOver(*e));
  AdsManager::rewardType = RewardType::FishReward;
  AdsManager::instance->GetReward();
  Seconds(1.5f);
  // First the fish won on its card, over the results.
  Picture card = Shoot("fishcard");
  ExpectRealPicture(card, "fishcard");
  ExpectText(card, "RevealName", "fishcard");
  ExpectText(card, "RevealRarity", "fishcard");
  ExpectText(card, "RevealWear", "fishcard");
  ExpectText(card, "RevealOk", "fishcard");
  ClickOn("RevealOk");
  Seconds(0.5f);
  Picture pic = Shoot("story");
  ExpectRealPicture(pic, "story");
  ExpectText(pic, "FinalLevel", "story");
  ExpectText(pic, "Kills", "story");
  ExpectText(pic, "Rank", "story");
  ExpectText(pic, "RewardFishWon", "story");
  ExpectText(pic, "WearFish", "story");
}

TEST_F(Screens, TheTapBossWearsItsTitle) {
  LaunchSettings s;
  s.mode = Modes::Tap;
  Launch(s);
  Seconds(1.5f);
  engine::GameObject* boss = e->FindWithTag("Boss");
  ASSERT_NE(boss, nullptr);
  auto* label = boss->GetComponentInChildren<engine::Text>();
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text.rfind("BOSS\n", 0), 0u) << label->text;
  // The view on the boss, as the opening of the early levels shows it.
  engine::Camera* cam = engine::Camera::main(*e);
  const engine::Vec3 b = boss->transform().position();
  cam->transform().SetPosition({b.x - 3, b.y, cam->transform().position().z});
  Picture pic = Shoot("boss");
  ExpectRealPicture(pic, "boss");
  const engine::Vec3 at =
      engine::Camera::main(*e)->WorldToScreenPoint(label->transform().position());
  // Two lines in the boss's red: its title over its level.
  const engine::Rect title{at.x - 60, at.y, 120, 40}, level{at.x - 60, at.y - 40, 120, 40};
  EXPECT_GT(CountPixels(pic, title, Reddish), 40) << "no title over the boss's level";
  EXPECT_GT(CountPixels(pic, level, Reddish), 40) << "no level under the boss's title";
}

INSTANTIATE_TEST_SUITE_P(Arenas, ArenaAidScreens,
                         ::testing::Values(MatchShot{Modes::IO, "io", 6, nullptr},
                                           MatchShot{Modes::Sword, "sword", 6, nullptr}),
                         [](const auto& shot) { return std::string(shot.param.name); });

}  // namespace
}  // namespace deepfin
