/*
 * Gives access to the catalogue by index and records ownership in the profile store. Instance
 * finds or creates the manager and caches it per engine. The getters go through At, which throws
 * on a bad index, while the unlock methods go through Own, which writes the keys that IsOwned
 * reads.
 */
#include "profile/DatabaseManager.h"

#include <spdlog/spdlog.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/store/ProfileStore.h"
#include "profile/Constants.h"

namespace deepfin {
namespace {

constexpr const char* kTemplateName = "Managers/DatabaseManager";

// The member pointer picks the list, so one bounds check serves fish, swords and crowns. The
// result refers into the catalogue itself and is valid only while that list is not resized.
template <typename T>
const T& At(const Database* data, std::vector<T> Database::*member, int index, const char* what) {
  if (!data) throw CatalogueIndexError(std::string("no catalogue loaded for ") + what);
  const std::vector<T>& list = data->*member;
  // With 15 entries, 14 is the last index accepted and 15 throws.
  if (index < 0 || static_cast<std::size_t>(index) >= list.size())
    throw CatalogueIndexError(std::string(what) + " index " + std::to_string(index) +
                              " outside the catalogue of " + std::to_string(list.size()));
  return list[static_cast<std::size_t>(index)];
}

void Own(engine::Engine& e, const char* prefix, int index) {
  // Index 3 under "Fish" sets "Fish3" to 1; IsOwned joins prefix and index the same way.
  e.store().SetInt(prefix + std::to_string(index), 1);
}

}  // namespace

DatabaseManager* DatabaseManager::Instance() {
  engine::Engine* e = engine::Engine::Current();
  return e ? Instance(*e) : nullptr;
}

DatabaseManager* DatabaseManager::Instance(engine::Engine& e) {
  engine::Ref<DatabaseManager>& published = instance.Of(e);
  if (published) return published.get();
  DatabaseManager* found = e.FindObjectOfType<DatabaseManager>();
  if (!found) {
    if (engine::Template t = e.resources().Find(kTemplateName)) {
      e.Instantiate(t);
      found = e.FindObjectOfType<DatabaseManager>();
    }
  }
  if (!found) {
    spdlog::error("no catalogue manager: the template '{}' is missing", kTemplateName);
    return nullptr;
  }
  // Cached so that later calls return at the first check, without searching the scene again.
  published = found;
  return found;
}

void DatabaseManager::Awake() {
  engine().DontDestroyOnLoad(&gameObject());
  // A manager already published, by an earlier Awake or by Instance, keeps its place; a later copy
  // still survives scene loads.
  if (!instance.Of(engine())) instance.Of(engine()) = this;
}

const FishGameData& DatabaseManager::GetFishData(int _index) const {
  return At(data, &Database::fishList, _index, "fish");
}

const engine::Template& DatabaseManager::GetSword(int _index) const {
  return At(data, &Database::swordList, _index, "sword");
}

const engine::Template& DatabaseManager::GetCrown(int _index) const {
  return At(data, &Database::crownList, _index, "crown");
}

const engine::Template& DatabaseManager::ReturnRandomSword() const {
  int count = data ? static_cast<int>(data->swordList.size()) : 0;
  // A missing or empty list asks for index 0, so At throws CatalogueIndexError and no number is
  // drawn from an empty range.
  return GetSword(count > 0 ? engine().random().Range(0, count) : 0);
}

const engine::Template& DatabaseManager::ReturnRandomCrown() const {
  int count = data ? static_cast<int>(data->crownList.size()) : 0;
  return GetCrown(count > 0 ? engine().random().Range(0, count) : 0);
}

void DatabaseManager::UnlockFish(int _index) {
  Own(engine(), Constants::currentFishPref, _index);
}
void DatabaseManager::UnlockCrown(int _index) {
  Own(engine(), Constants::currentCrownPref, _index);
}
void DatabaseManager::UnlockSword(int _index) {
  Own(engine(), Constants::currentSwordPref, _index);
}

void DatabaseManager::UnlockAllFish() {
  // Without a catalogue the count is 0 and nothing is unlocked, where GetFishData would throw.
  int count = data ? static_cast<int>(data->fishList.size()) : 0;
  for (int i = 0; i < count; ++i) UnlockFish(i);
}

void DatabaseManager::UnlockAllCrowns() {
  int count = data ? static_cast<int>(data->crownList.size()) : 0;
  for (int i = 0; i < count; ++i) UnlockCrown(i);
}

void DatabaseManager::UnlockAllSwords() {
  int count = data ? static_cast<int>(data->swordList.size()) : 0;
  for (int i = 0; i < count; ++i) UnlockSword(i);
}

bool DatabaseManager::IsOwned(std::string_view prefix, int _index) {
  return engine::Engine::Current()->store().GetInt(std::string(prefix) + std::to_string(_index)) ==
         1;
}

}  // namespace deepfin
