/*
 * Reduces a running match to one 64-bit number for comparing runs. StateDigest collects fish and
 * pickups into tuples, sorts them so that creation order drops out, and feeds them to an Fnv hash,
 * followed by the player's counters, the difficulty, the match result and the time. Floats are
 * hashed by their bits, so the smallest difference in a position changes the input. Digests
 * compare only between builds that add the same values in the same order.
 */
#include "support/StateDigest.h"

#include <algorithm>
#include <cstdio>
#include <tuple>
#include <vector>

#include "arena/PlayerStat.h"
#include "arena/Stats.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "match/GameManager.h"
#include "match/UiManager.h"
#include "menu/MenuManager.h"
#include "scenes/Game.h"

namespace deepfin::testing {
namespace {

// One fish: where it is, how big, and whether it is in play.
using FishRecord = std::tuple<float, float, float, bool, bool, bool>;
// One pickup on the field: its tag and where it lies.
using PickupRecord = std::tuple<std::string, float, float>;

void CollectPickups(const engine::GameObject& o, std::vector<PickupRecord>& out) {
  // Returning here skips the whole subtree, so children of an inactive object are left out as
  // well.
  if (o.destroyed() || !o.activeSelf()) return;
  if (o.CompareTag("Food") || o.CompareTag("Gem") || o.CompareTag("Meat")) {
    const engine::Vec3 p = o.transform().position();
    out.emplace_back(o.tag(), p.x, p.y);
  }
  for (const auto& child : o.children()) CollectPickups(*child, out);
}

}  // namespace

std::string Hex(std::uint64_t v) {
  // "0x", 16 digits and the terminator take 19 characters; 255 becomes 0x00000000000000ff.
  char buf[24];
  std::snprintf(buf, sizeof buf, "0x%016llx", static_cast<unsigned long long>(v));
  return buf;
}

std::uint64_t StateDigest(engine::Engine& e) {
  Fnv h;
  std::vector<FishRecord> fish;
  for (Stats* s : e.FindObjectsOfType<Stats>(true)) {
    const engine::Vec3 p = s->transform().position();
    fish.emplace_back(p.x, p.y, s->Level(), s->gameObject().activeInHierarchy(), s->IsDead(),
                      s->isPlayer);
  }
  std::sort(fish.begin(), fish.end());
  // The count marks where the fish end and the pickups begin. The cast picks the 64-bit overload
  // on platforms where size_t is another type.
  h.Add(static_cast<std::uint64_t>(fish.size()));
  for (const auto& [x, y, level, active, dead, player] : fish) {
    h.Add(x);
    h.Add(y);
    h.Add(level);
    h.Add(active);
    h.Add(dead);
    h.Add(player);
  }

  std::vector<PickupRecord> pickups;
  for (const auto& root : e.roots())
    if (!root->destroyed()) CollectPickups(*root, pickups);
  std::sort(pickups.begin(), pickups.end());
  h.Add(static_cast<std::uint64_t>(pickups.size()));
  for (const auto& [tag, x, y] : pickups) {
    h.Add(tag);
    h.Add(x);
    h.Add(y);
  }

  const PlayerStat* player = GameManager::playerStats.get();
  // Hashed even when null, so a missing player differs from one whose counters are all zero.
  h.Add(player != nullptr);
  if (player) {
    h.Add(player->enemyKillCounter);
    h.Add(player->foodAteNum);
    h.Add(player->gemsAteNum);
    h.Add(player->multiKillCounter);
  }
  const UiManager* ui = UiManager::instance.get();
  // -1 keeps a missing interface apart from one with 0 revives.
  h.Add(ui ? ui->revives : -1);
  h.Add(static_cast<int>(*MenuManager::difficulltyLevel));
  h.Add(MatchResult(e));
  h.Add(e.time().time);
  return h.value();
}

}  // namespace deepfin::testing
