#include "match/ArenaRoster.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

#include "arena/EnemyStat.h"
#include "arena/PlayerStat.h"
#include "arena/Stats.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "match/FishNames.h"
#include "match/GameManager.h"

namespace deepfin {
namespace {

constexpr std::size_t kRosterRoom = 256;  // fish kept without a reallocation

bool RosterInPlay(const Stats* s) {
  return s && s->gameObject().activeInHierarchy() && !s->IsDead();
}

}  // namespace

void ArenaRoster::Awake() {
  instance.Of(engine()) = this;
  fish_.reserve(kRosterRoom);
  ranking_.reserve(kRosterRoom);
  known_.reserve(kRosterRoom);
  // The names come from a copy of the match's random stream: every seed has its own, and
  // drawing them takes nothing from the draws of the match itself.
  std::mt19937_64 copy = engine().random().Generator();
  nameOrder_ = FishNames::Order(copy());
}

void ArenaRoster::Start() {
  Refresh();
}

void ArenaRoster::OnDestroy() {
  if (instance.Of(engine()) == this) instance.Of(engine()) = nullptr;
}

void ArenaRoster::Update() {
  untilRefresh_ -= engine().time().deltaTime;
  if (untilRefresh_ > 0) return;
  untilRefresh_ = refreshSeconds;
  Refresh();
}

void ArenaRoster::Refresh() {
  std::erase_if(fish_, [](const Fish& f) { return !f.stats; });
  // The fish already on the roster, by address, so a look at a crowded arena costs a search
  // per root instead of a walk of the roster per root. Only live fish are in it, so a new
  // enemy made where a freed one was is still new.
  known_.clear();
  bool hasPlayer = false;
  for (const Fish& f : fish_) {
    known_.push_back(f.stats.get());
    hasPlayer = hasPlayer || f.player;
  }
  std::sort(known_.begin(), known_.end());
  Stats* player = GameManager::playerStats.get();
  if (player && !hasPlayer) fish_.push_back({player, {}, true, true});
  const auto& roots = engine().roots();
  // Room to spare, so a scene that grows by a few roots does not reallocate at every look.
  if (seenRoots_.capacity() < roots.size()) seenRoots_.reserve(2 * roots.size());
  seenRoots_.resize(roots.size());
  for (std::size_t i = 0; i < roots.size(); ++i) {
    const engine::GameObject* root = roots[i].get();
    if (root->destroyed()) continue;
    SeenRoot& seen = seenRoots_[i];
    const std::uint64_t stamp = root->structureStamp();
    if (seen.object == root && seen.stamp == stamp) continue;
    seen = {root, stamp};
    EnemyStat* enemy = root->GetComponent<EnemyStat>();
    if (!enemy) continue;
    const Stats* asStats = enemy;
    if (std::binary_search(known_.begin(), known_.end(), asStats)) continue;
    fish_.push_back({enemy, FishNames::Nth(nameOrder_, namesGiven_++), false, false});
  }

  ranking_.clear();
  for (std::size_t i = 0; i < fish_.size(); ++i) {
    Fish& f = fish_[i];
    const Stats* s = f.stats.get();
    // The player stays on the board while a revive is offered, and at the end of the match.
    f.inPlay = f.player ? s != nullptr : RosterInPlay(s);
    if (!f.inPlay) continue;
    // A level that is not a number ranks last instead of breaking the order.
    const float level =
        std::isnan(s->Level()) ? -std::numeric_limits<float>::infinity() : s->Level();
    ranking_.push_back({static_cast<int>(i), level, f.player});
  }
  Rank(ranking_);
  playerRank_ = 0;
  for (std::size_t i = 0; i < ranking_.size(); ++i)
    if (ranking_[i].player) playerRank_ = static_cast<int>(i) + 1;
  ++version_;
}

void ArenaRoster::Rank(std::vector<Standing>& standings) {
  // Not a stable sort, which would allocate: equal levels fall back to the player, then to
  // the order the fish were first seen.
  std::sort(standings.begin(), standings.end(), [](const Standing& a, const Standing& b) {
    if (a.level != b.level) return a.level > b.level;
    if (a.player != b.player) return a.player;
    return a.fish < b.fish;
  });
}

const std::string& ArenaRoster::NameOf(const Standing& s) const {
  static const std::string you = "You";
  const Fish& f = fish_.at(static_cast<std::size_t>(s.fish));
  if (!f.player) return f.name;
  return playerName.empty() ? you : playerName;
}

}  // namespace deepfin
