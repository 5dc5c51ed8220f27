// The rating prompt through its real callers: the menu (request, and the launch 6 s later or at
// once with a ticket in hand) and the end of a match (the request ahead of time); once launched,
// never again.
#include "services/InAppReviewManager.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/platform/Review.h"
#include "match/GameManager.h"
#include "menu/MenuManager.h"
#include "scenes/Game.h"
#include "support/EngineFixture.h"

namespace deepfin {
namespace {

using engine::ReviewErrorCode;

class ReviewFlow : public testing::EngineFixture {
 protected:
  engine::FakeReview& review() { return static_cast<engine::FakeReview&>(*e->platform().review); }
  // The level goes into the static as well as the store, so both agree before Open starts the
  // game.
  void Returning(int gameLevel) {
    store().SetInt("PlayBtnTut", 1);
    store().SetInt("gameLevel", gameLevel);
    MenuManager::gameLevel = gameLevel;
  }
  // Starts the game on the menu, or on `mode`'s match.
  void Open(std::optional<Modes> mode = std::nullopt) {
    LaunchSettings s;
    s.mode = mode;
    ASSERT_EQ(StartGame(*e, s), "");
    // What marks the scene as up depends on the mode: the match's GameManager, or MenuManager when
    // no mode is given.
    auto opened = [&] {
      return mode ? static_cast<bool>(GameManager::instance)
                  : static_cast<bool>(MenuManager::instance);
    };
    // At most 200 frames of 0.02 s, so a start that takes over 4 s fails the assertion below
    // instead of looping forever.
    for (int i = 0; i < 200 && !opened(); ++i) Frames(1);
    ASSERT_TRUE(opened());
    Frames(1);  // the scene's first frame
  }
  void BackToMenu() {
    e->LoadScene("MainMenu");
    for (int i = 0; i < 10 && !MenuManager::instance; ++i) Frames(1);
    ASSERT_TRUE(MenuManager::instance);
    Frames(1);  // the menu's first frame
  }
  bool Logged(const std::string& part) {
    for (const std::string& line : engine::Log::CapturedLines())
      if (line.find(part) != std::string::npos) return true;
    return false;
  }
};

TEST_F(ReviewFlow, TheMenuLaunchesSixSecondsAfterItsRequestOnlyIfATicketCameBack) {
  for (bool answered : {false, true}) {
    SCOPED_TRACE(answered);
    // googletest calls these once per test, so each pass runs them by hand to get a fresh engine,
    // an empty store, a cleared log and counters back at zero.
    TearDown();
    SetUp();
    review().answerAtOnce = false;
    Returning(4);
    Open();
    EXPECT_EQ(review().requests, 1);
    Seconds(3);
    if (answered) review().FinishAll();
    // 150 + 145 frames make 5.9 s since Open returned; the next 10 frames reach 6.1 s, across the
    // 6 s delay.
    Seconds(2.9f);
    EXPECT_EQ(review().launches, 0);
    Seconds(0.2f);
    EXPECT_EQ(review().launches, answered ? 1 : 0);
    if (answered) {
      // The first FinishAll answered the request; this one answers the launch, and the flag is
      // read a frame later.
      review().FinishAll();
      Frames(1);
    } else {
      EXPECT_TRUE(Logged("Review info is missing"));
    }
    EXPECT_EQ(store().GetInt("ReviewShown"), answered ? 1 : 0);
  }
}

TEST_F(ReviewFlow, AMatchAtLevelThreeFetchesTheTicketAndTheNextMenuLaunchesAtOnce) {
  Returning(3);
  Open(Modes::IO);
  GameManager::instance->LevelComplete();
  // The request made at the match's end needs no menu; the ticket must be in hand before the scene
  // changes.
  Frames(2);
  ASSERT_TRUE(InAppReviewManager::instance->CheckRequestStatus());
  EXPECT_EQ(review().launches, 0);
  BackToMenu();
  EXPECT_EQ(review().launches, 1) << "the ticket was in hand";
  EXPECT_EQ(review().requests, 1) << "no second request";
  Frames(1);
  EXPECT_EQ(store().GetInt("ReviewShown"), 1);
  EXPECT_FALSE(InAppReviewManager::instance->CheckRequestStatus()) << "the ticket is used up";
}

TEST_F(ReviewFlow, AfterOneLaunchWhateverItsOutcomeNeitherCallerStartsAnother) {
  for (ReviewErrorCode outcome : {ReviewErrorCode::NoError, ReviewErrorCode::ErrorLaunchingFlow}) {
    SCOPED_TRACE(static_cast<int>(outcome));
    TearDown();
    SetUp();
    review().launchError = outcome;
    Returning(4);
    Open();
    Seconds(6.1f);
    ASSERT_EQ(review().launches, 1);
    // Set for a failed launch too: the flag records that a launch was tried, not that it worked.
    EXPECT_EQ(store().GetInt("ReviewShown"), 1);
    EXPECT_EQ(Logged("Review ErrorErrorLaunchingFlow"), outcome != ReviewErrorCode::NoError);

    const int clients = review().clients;
    e->LoadScene("IOMode");
    Frames(3);
    ASSERT_TRUE(GameManager::instance);
    GameManager::instance->LevelComplete();
    Frames(2);
    BackToMenu();
    // Longer than the menu's 6 s delay, so a launch that was only scheduled would still show in
    // the counts.
    Seconds(7);
    EXPECT_EQ(review().clients, clients);
    EXPECT_EQ(review().requests, 1);
    EXPECT_EQ(review().launches, 1);
  }
}

TEST_F(ReviewFlow, AFailedRequestLeavesNoTicketAndIsLogged) {
  review().requestError = ReviewErrorCode::StoreNotFound;
  Returning(4);
  Open();
  // Past the 6 s delay, so zero launches means there was no ticket, not that the time had not
  // come.
  Seconds(6.1f);
  EXPECT_TRUE(Logged("Review ErrorStoreNotFound"));
  EXPECT_EQ(review().launches, 0);
  EXPECT_EQ(store().GetInt("ReviewShown"), 0) << "the next menu asks again";
}

}  // namespace
}  // namespace deepfin
