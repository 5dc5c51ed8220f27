#pragma once
// The holiday pass panel: pass experience counted in levels of 500, a free and a gold track of
// reward slots (one per level, both open to the player), the countdown to the end of the pass
// window, the level read-outs and the track bar with a marker per level. The tracks are shown a
// page of levels at a time.

#include <chrono>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"

namespace engine {
class GameObject;
class Image;
class Slider;
class Text;
}  // namespace engine

namespace deepfin {

class PassRewardUI;

class PassMainScript : public engine::Behaviour {
 public:
  static constexpr int levelInterval = 500;  // pass experience per pass level

  // The slots of each track in level order; the free list's length is the number of levels.
  std::vector<engine::Ref<PassRewardUI>> freeRewards;
  std::vector<engine::Ref<PassRewardUI>> goldRewards;
  engine::Ref<engine::Text> springPassTimeLeft;  // "12Days 5Hours"
  engine::Ref<engine::Text> levelTxt;            // the current pass level
  engine::Ref<engine::Slider> levelBar;  // experience against the next level's threshold, 0 to 1
  engine::Ref<engine::Text> xpTxt;       // the same in numbers: "1200 / 1500"
  engine::Ref<engine::Slider> rewardsGainedBar;                // along the whole track, 0 to 1
  std::vector<engine::Ref<engine::Image>> rewardsCountImages;  // one marker per level
  engine::Sprite rewardReachedSprite;
  engine::Sprite rewardNotReachedSprite;
  int currentXP = 0;  // pass experience read when the panel last opened

  // Pages of the tracks: slot i (from 0) of either track is on page i / levelsPerPage.
  int levelsPerPage = 5;
  engine::Ref<engine::GameObject> prevPageBtn;  // hidden on the first page
  engine::Ref<engine::GameObject> nextPageBtn;  // hidden on the last page
  engine::Ref<engine::Text> pageTxt;            // "Levels 1-5"
  // One object per page that is shown with its page (a highlight over its markers).
  std::vector<engine::Ref<engine::GameObject>> pageMarks;

  // "HolidayPassXP"; a negative stored value is logged and reads 0.
  static int PassXP();
  // PassXP() / 500 + 1: level 1 at 0 experience, level n from (n - 1) x 500.
  static int CurrentLevel();
  // "NDays MHours": whole days, then the hours part (0 to 23); no time left reads 0Days 0Hours.
  static std::string TimeLeftText(std::chrono::microseconds left);

  int springPassMaxLevel() const { return static_cast<int>(freeRewards.size()); }
  int pageCount() const;
  int page() const { return page_; }

  // Grants the slot's reward (its claim key is already set) and refreshes the panel and every
  // slot, staying on the page shown.
  void Claim(PassRewardUI& _springPassReward);
  // Shows page `p` (clamped to the pages there are) of both tracks.
  void ShowPage(int p);
  void NextPageBtn() { ShowPage(page_ + 1); }
  void PrevPageBtn() { ShowPage(page_ - 1); }

 protected:
  // Reads the experience and refreshes the read-outs; a fresh opening shows the page of the
  // lowest claimable slot, else the page of the current level.
  void OnEnable() override;
  void Update() override;

 private:
  void UpdateCountdown();
  int OpeningPage() const;
  // Levels on a page; all of them when levelsPerPage is not positive.
  int PerPage() const;
  int page_ = 0;
  bool keepPage_ = false;
};

}  // namespace deepfin
