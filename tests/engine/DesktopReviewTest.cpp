// The desktop's rating prompt: five stars and "Not now", at most once across starts; four or five
// stars offer the store page.
#include "engine/platform/DesktopReview.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/input/Input.h"
#include "engine/platform/UrlOpener.h"
#include "engine/ui/Ui.h"
#include "support/EngineFixture.h"
#include "support/TempFolder.h"

namespace deepfin {
namespace {

namespace fs = std::filesystem;
using engine::DesktopReview;

constexpr const char* kStorePage = "https://store.example/deepfin";

class DesktopReviewTest : public testing::EngineFixture {
 protected:
  void ConfigureEngine(engine::Engine::Options& o) override {
    o.platform.review = std::make_shared<DesktopReview>(dir / "review.json", kStorePage);
  }
  // A fresh start of the game on the same data folder.
  void Restart() {
    EngineFixture::TearDown();
    EngineFixture::SetUp();
  }
  // Requests a ticket and launches the prompt with it, as the game's two steps do.
  std::shared_ptr<engine::ReviewLaunch> Launch() {
    auto client = e->platform().review->CreateClient(*e);
    auto request = client->RequestReviewFlow();
    Frames(1);
    EXPECT_TRUE(request->done);
    EXPECT_TRUE(request->ticket);
    auto launch = client->LaunchReviewFlow(*request->ticket);
    Frames(1);
    return launch;
  }
  DesktopReview& review() { return static_cast<DesktopReview&>(*e->platform().review); }
  engine::FakeUrlOpener& urls() { return static_cast<engine::FakeUrlOpener&>(*e->platform().urls); }
  bool Shown(const char* name) { return e->Find(name) != nullptr; }

  testing::TempFolder folder{"deepfin-review"};
  fs::path dir = folder.path();
};

TEST_F(DesktopReviewTest, ARatingEndsThePromptAndFourOrFiveStarsOfferTheStorePage) {
  struct Case {
    const char* press;  // on the prompt
    int rating;         // kept
    bool offered;       // the store page is offered next
  } cases[] = {
      {"Star5", 5, true},  {"Star4", 4, true},   {"Star3", 3, false},
      {"Star1", 1, false}, {"NotNow", 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.press);
    fs::remove(dir / "review.json");
    Restart();
    auto launch = Launch();
    ASSERT_TRUE(Shown("RatingPanel"));
    for (const char* star : {"Star1", "Star2", "Star3", "Star4", "Star5", "NotNow"})
      EXPECT_TRUE(Shown(star)) << star;
    EXPECT_FALSE(launch->done) << "open until the player answers";
    ClickOn(c.press);
    EXPECT_EQ(review().rating(), c.rating);
    EXPECT_EQ(Shown("OpenStorePage"), c.offered);
    if (c.offered) {
      EXPECT_FALSE(launch->done);
      ClickOn("OpenStorePage");
      ASSERT_EQ(urls().opened.size(), 1u);
      EXPECT_EQ(urls().opened[0], kStorePage);
    } else {
      EXPECT_TRUE(urls().opened.empty());
    }
    EXPECT_TRUE(launch->done);
    EXPECT_EQ(launch->error, engine::ReviewErrorCode::NoError);
    EXPECT_FALSE(Shown("RatingPanel"));
  }
}

TEST_F(DesktopReviewTest, ThePromptIsKeptFromTheKeysOfPlayAndEscapeIsNotNow) {
  auto launch = Launch();
  engine::GameObject* prompt = e->Find("RatingPanel");
  ASSERT_NE(prompt, nullptr);
  // It comes up by itself, maybe with a match's keys still held.
  auto* guard = prompt->GetComponent<engine::PlayPanelGuard>();
  ASSERT_NE(guard, nullptr);
  EXPECT_TRUE(guard->isActiveAndEnabled());
  PressKey(engine::Key::Escape);
  EXPECT_FALSE(Shown("RatingPanel"));
  EXPECT_TRUE(launch->done);
  EXPECT_EQ(review().rating(), 0);
}

TEST_F(DesktopReviewTest, ThePromptNeverAppearsTwiceEvenAcrossStarts) {
  auto first = Launch();
  ClickOn("NotNow");
  ASSERT_TRUE(first->done);
  for (int start = 0; start < 2; ++start) {
    SCOPED_TRACE(start);
    auto again = Launch();
    EXPECT_TRUE(again->done) << "the launch goes through";
    EXPECT_EQ(again->error, engine::ReviewErrorCode::NoError);
    EXPECT_FALSE(Shown("RatingPanel"));
    Restart();
  }
}

}  // namespace
}  // namespace deepfin
