#pragma once
// The results panel of every won match and of every lost arena match: counts the match, pays
// the coins, gems and experience, shows the time survived in the unlimited modes, offers to
// multiply the coins through a rewarded video (the multiplier is picked by the moving bar) and
// moves the bar towards the reward fish. Beside the pay it tells the match's story: the final
// level, the kills, the place on the arena's leaderboard, and the experience bar filling
// towards the next player level; a reward fish won is shown with a button to wear it.

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "profile/Constants.h"
#include "profile/Enums.h"

namespace engine {
class Animator;
class GameObject;
class Text;
}  // namespace engine

namespace deepfin {

class FillSmoothly;
class PlayerStat;
class TimerEndless;
class UnlockObject;

class CompletePanel : public engine::Behaviour {
 public:
  // The reward fish's catalogue id.
  static constexpr int rewardFishId = Constants::rewardFishId;

  engine::Ref<engine::Text> coinsEarnedTxt;  // later the multiplied amount
  engine::Ref<engine::Text> xpGainedTxt;
  engine::Ref<engine::Text> timeSurvivedTxt;           // whole seconds, unlimited modes
  engine::Ref<engine::Text> coinsMultipliedEarnedTxt;  // coins x the multiplier under the bar
  engine::Ref<PlayerStat> playerStats;                 // set by the payout
  engine::Ref<engine::GameObject> timeRewardObj;       // shown only in the unlimited modes
  int coinsEarned = 0;                                 // this match's coins before multiplying
  engine::Ref<TimerEndless> timerEndlessScript;
  engine::Ref<UnlockObject> unlockFish;             // progress towards the reward fish
  int multiplier = 1;                               // as the moving bar last reported it
  engine::Ref<engine::Animator> rewardBarAnimator;  // the moving bar's clock

  // Says how the match ended: see Heading.
  engine::Ref<engine::Text> titleTxt;
  bool opened = false;
  bool failed = false;

  // The story, written with the pay: "LEVEL 1.2K", "KILLS 3", "RANK 2 OF 31" (the arena modes;
  // hidden in Tap).
  engine::Ref<engine::Text> levelTxt;
  engine::Ref<engine::Text> killsTxt;
  engine::Ref<engine::Text> rankTxt;
  // Fills the experience bar from before this match's experience to after it, towards the next
  // player level (50 x level + 50); levelUpObj shows when it gets there.
  engine::Ref<FillSmoothly> xpFill;
  engine::Ref<engine::GameObject> levelUpObj;
  // The reward fish won: its picture and the button that wears it.
  engine::Ref<engine::GameObject> rewardFishReveal;

  // Opens (active) or closes the panel; hasFailed picks the failed state. Opening counts the
  // match: a loss gives 50 experience and pass experience and one more "GamesLost", a win 100
  // and one more "GamesWon". Closing counts nothing, and a panel counts only its first opening.
  // The coins, gems and reward-fish progress are paid in the same call, so the profile never
  // commits the count without the pay.
  void SetActive(bool active, bool hasFailed);
  // The coins, gems and reward-fish progress have been paid.
  bool paid() const { return paid_; }

  // The panel's heading. A loss reads "Match over"; a Tap win (the boss beaten) and an arena
  // clock outlived in first place read "You won!"; an arena clock outlived below the top reads
  // "Time's up! You survived: 31st of 48" (`place` from 1 among `inPlay` fish), or without the
  // place when it is unknown (0). Either way the match pays and counts as won.
  static std::string Heading(bool failed, Modes mode, int place, int inPlay);
  // 1st, 2nd, 3rd, 4th, 11th, 12th, 13th, 21st, 111th...
  static std::string Ordinal(int n);

  // The multiply button: freezes the bar and asks for the video, which follows 1 s of real
  // time later; its worth, coinsEarned x (multiplier - 1) on top of the base paid already, goes
  // with the request, and the video service pays it when the video has been watched.
  void MultiplyRewardBtn();
  // The watched video's part here: shows coinsEarned x multiplier, then the menu 0.5 s of real
  // time later. Once per panel, and only on results that are open.
  void MultiplyReward();
  // The claim button of the full reward-fish bar: asks for the video that gives the fish.
  void FreeFishWithRewarded();
  // The video's grant of the reward fish: the bar gives way to the fish won.
  void RewardFishWon();
  // The reveal's button: the reward fish is the one worn from the next match on.
  void WearRewardFish();

 private:
  void Pay();
  void TellTheStory(const PlayerStat* p);
  void WriteHeading();
  engine::Sequence DelayNext();
  bool paid_ = false;
  bool multiplied_ = false;
};

}  // namespace deepfin
