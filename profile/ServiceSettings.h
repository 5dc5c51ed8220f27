#pragma once
// Addresses of the outside services the game talks to. Settings, kept here in one place.

namespace deepfin::ServiceSettings {

// The world-time service's base address; the server clock appends its path. `--time-service`
// replaces it.
inline constexpr const char* worldTimeBase = "https://worldtimeapi.org";

// The store pages the menu opens: this game's (to rate it) and a sister game's.
inline constexpr const char* rateUsUrl =
    "https://play.google.com/store/apps/details?id=com.deepfin.game";
inline constexpr const char* moreGamesUrl =
    "https://play.google.com/store/apps/details?id=com.deepfin.reefrunner";

// The ad unit id of the rewarded video: which placement the video network fills. The desktop's
// in-game video only names it in its log.
inline constexpr const char* rewardedAdUnitId = "deepfin-rewarded-desktop";

}  // namespace deepfin::ServiceSettings
