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
#include "arena/Stats.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Screenshot.h"
#include "engine/ui/Ui.h"
#include "match/ArenaRoster.h"
#include "match/CompletePanel.h"
#include "match/DangerArrows.h"
#include "match/GameManager.h"
#include "match/UiManager.h"
#include "menu/MenuManager.h"
#include "profile/Constants.h"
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
  void Launch(LaunchSettings s) {
    ASSERT_EQ(StartGame(*e, s), "");
    const std::string scene = s.mode ? SceneOfMode(*s.mode) : Constants::menuScene;
    for (int i = 0; i < 300 && e->activeSceneName() != scene; ++i) Frames(1);
    ASSERT_EQ(e->activeSceneName(), scene);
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

INSTANTIATE_TEST_SUITE_P(Kinds, MatchScreens,
                         ::testing::Values(MatchShot{Modes::IO, "io", 6, "Clock"},
                                           MatchShot{Modes::Sword, "sword", 6, "Clock"},
                                           MatchShot{Modes::Tap, "tap", 4, nullptr}),
                         [](const auto& shot) { return std::string(shot.param.name); });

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
engine::Rect ScreenRectOf(engine::Engine& e, const std::string& name) {
  engine::GameObject* o = e.Find(name);
  return o ? o->GetComponent<engine::RectTransform>()->ScreenRect() : engine::Rect{};
}

class ArenaScreens : public Screens, public ::testing::WithParamInterface<MatchShot> {};

TEST_P(ArenaScreens, ShowTheLeaderboardMinimapAndFirstHint) {
  const MatchShot& c = GetParam();
  LaunchSettings s;
  s.mode = c.mode;
  s.bot = true;
  Launch(s);
  Seconds(c.seconds);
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
  engine::Camera* cam = engine::Camera::main();
  const std::vector<EnemyStat*> enemies = e->FindObjectsOfType<EnemyStat>();
  ASSERT_FALSE(enemies.empty());
  for (EnemyStat* other : enemies) other->SetLevel(1);
  EnemyStat* big = enemies.front();
  big->SetLevel(player->Level() * 20 + 100);
  // Held where it is put: its own steering (and the move it asked for last) would take it
  // elsewhere.
  big->GetComponent<CharacterController>()->SetEnabled(false);
  Frames(1);
  const engine::Vec3 c = cam->transform().position();
  big->transform().SetPosition({c.x + cam->orthographicSize * cam->aspect() + 4, c.y, 0});
  Frames(1);
  auto* arrows = e->FindObjectOfType<DangerArrows>();
  ASSERT_NE(arrows, nullptr);
  ASSERT_GE(arrows->shownArrows(), 1);
  Picture pic = Shoot("danger");
  ExpectRealPicture(pic, "danger");
  // An arrow stands at the right edge, level with the centre.
  const engine::Rect edge{1500, 400, 100, 100};
  EXPECT_GT(CountPixels(pic, edge, Reddish), 30) << "no arrow at the edge towards the fish";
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
  store().SetInt(CompletePanel::rewardFishProgressKey, 80);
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
  engine::Camera* cam = engine::Camera::main();
  const engine::Vec3 b = boss->transform().position();
  cam->transform().SetPosition({b.x - 3, b.y, cam->transform().position().z});
  Picture pic = Shoot("boss");
  ExpectRealPicture(pic, "boss");
  const engine::Vec3 at = engine::Camera::main()->WorldToScreenPoint(label->transform().position());
  // Two lines in the boss's red: its title over its level.
  const engine::Rect title{at.x - 60, at.y, 120, 40}, level{at.x - 60, at.y - 40, 120, 40};
  EXPECT_GT(CountPixels(pic, title, Reddish), 40) << "no title over the boss's level";
  EXPECT_GT(CountPixels(pic, level, Reddish), 40) << "no level under the boss's title";
}

INSTANTIATE_TEST_SUITE_P(Arenas, ArenaScreens,
                         ::testing::Values(MatchShot{Modes::IO, "io", 6, nullptr},
                                           MatchShot{Modes::Sword, "sword", 6, nullptr}),
                         [](const auto& shot) { return std::string(shot.param.name); });

}  // namespace
}  // namespace deepfin
