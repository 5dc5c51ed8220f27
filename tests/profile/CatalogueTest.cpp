// The authored catalogue, its start-up check, and the catalogue manager's lookups, draws and
// ownership keys.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "arena/Layers.h"
#include "arena/Sword.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/store/ProfileStore.h"
#include "profile/DatabaseManager.h"
#include "profile/FishData.h"
#include "scenes/Catalogue.h"
#include "support/EngineFixture.h"

namespace deepfin {
namespace {

using engine::GameObject;

// A body template that claims to be fish `id`.
engine::Template Body(int id) {
  // The id is captured by value, so the build function still has it after Body has returned. It
  // ends up in FishData, which is where the catalogue check reads it from.
  return engine::MakeTemplate("Body" + std::to_string(id),
                              [id](GameObject& o) { o.AddComponent<FishData>()->fishID = id; });
}
// An object with no components at all. That is enough for a crown, but as a fish body or a sword
// it is the fault the broken-catalogue cases plant.
engine::Template Plain(const std::string& name) {
  return engine::MakeTemplate(name, [](GameObject&) {});
}
// Carries the Sword component that the start-up check demands of a sword entry.
engine::Template Armed(const std::string& name) {
  return engine::MakeTemplate(name, [](GameObject& o) { o.AddComponent<Sword>(); });
}

// A sound catalogue of `fish` plain bodies, 2 crowns and 2 swords.
Database SmallCatalogue(int fish = 15) {
  Database db;
  // Body i goes in at index i because the check compares a body's own id with its place in the
  // list. The default of 15 is the smallest list accepted; one fish fewer is a fault.
  for (int i = 0; i < fish; ++i) db.fishList.push_back({Body(i), ""});
  db.crownList = {Plain("c0"), Plain("c1")};
  db.swordList = {Armed("s0"), Armed("s1")};
  return db;
}

// The pixels a sprite paints.
engine::PixelBuffer Painted(const engine::Sprite& s) {
  engine::PixelBuffer buf;
  // A null sprite or one without a paint function leaves the buffer as it was constructed, instead
  // of being called through.
  if (s && s->paint) s->paint(buf);
  return buf;
}
int OpaquePixels(const engine::PixelBuffer& buf) {
  int n = 0;
  // Alpha is the top byte of a pixel, and the comparison adds 0 or 1. An alpha of 200 is not
  // counted and 201 is, so faint edges and glows do not pass for a painted picture.
  for (std::uint32_t p : buf.rgba) n += (p >> 24) > 200;
  return n;
}

class Catalogue : public testing::EngineFixture {
 protected:
  // A manager over `db`, not registered as the singleton.
  DatabaseManager* Manager(const Database& db) {
    auto* m = e->CreateObject("db")->AddComponent<DatabaseManager>();
    // The manager keeps a pointer, not a copy. The caller's Database must outlive every use of the
    // manager, and later changes to its lists show through it.
    m->data = &db;
    return m;
  }
};

TEST_F(Catalogue, TheAuthoredCatalogueStartsAndIsServedByTheManager) {
  // The result is the text of the fault found, so an empty string means the catalogue passed and
  // was registered.
  EXPECT_EQ(RegisterCatalogue(*e), "");
  const Database& db = CatalogueDatabase();
  EXPECT_GE(db.fishList.size(), 16u);
  EXPECT_GE(db.crownList.size(), 8u);
  EXPECT_GE(db.swordList.size(), 8u);

  DatabaseManager* m = DatabaseManager::Instance();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->data, &db);
  EXPECT_EQ(m->gameObject().sceneHandle(), 0) << "survives scene loads";
  // Asking again must give the same manager, and the count below shows that no second one was left
  // in the engine.
  EXPECT_EQ(DatabaseManager::Instance(), m);
  EXPECT_EQ(e->FindObjectsOfType<DatabaseManager>().size(), 1u);
}

TEST_F(Catalogue, EveryBodyCarriesItsPartsAndEveryPictureDiffers) {
  ASSERT_EQ(RegisterCatalogue(*e), "");
  const Database& db = CatalogueDatabase();
  // Holds the full pixel data of every fish, crown and sword seen so far. One set serves all three
  // loops, so a crown painted exactly like a fish fails as well as two equal fish. Heads are not
  // entered and may repeat.
  std::set<std::vector<std::uint32_t>> pictures;
  for (std::size_t i = 0; i < db.fishList.size(); ++i) {
    SCOPED_TRACE("fish " + std::to_string(i));
    // Trails, head and mount points can be examined only on a built object, so each template is
    // instantiated first.
    GameObject* body = e->Instantiate(db.fishList[i].bodyTemplate);
    auto* data = body->GetComponent<FishData>();
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->normalTrail);
    ASSERT_TRUE(data->turboTrail);
    EXPECT_FALSE(data->turboTrail->activeSelf());
    EXPECT_TRUE(data->fishHead);
    ASSERT_TRUE(data->crownPosition && data->swordPosition);
    // Both mounts must be direct children of the body, not of some part of it, so that their local
    // positions are relative to the body itself.
    EXPECT_EQ(data->crownPosition->parent(), &body->transform());
    EXPECT_EQ(data->swordPosition->parent(), &body->transform());
    auto* sprite = body->GetComponent<engine::SpriteRenderer>();
    ASSERT_NE(sprite, nullptr);
    engine::PixelBuffer buf = Painted(sprite->sprite);
    EXPECT_EQ(buf.width, sprite->sprite->width);
    // More than a fifth of the picture must be opaque: a 100 by 100 sprite needs at least 2001
    // such pixels. This catches a body that paints nothing or next to nothing.
    EXPECT_GT(OpaquePixels(buf), buf.width * buf.height / 5);
    EXPECT_TRUE(pictures.insert(buf.rgba).second) << "same picture as an earlier fish";
    GameObject* head = e->Instantiate(data->fishHead);
    EXPECT_GT(OpaquePixels(Painted(head->GetComponent<engine::SpriteRenderer>()->sprite)), 100);
  }
  for (std::size_t i = 0; i < db.crownList.size(); ++i) {
    SCOPED_TRACE("crown " + std::to_string(i));
    GameObject* crown = e->Instantiate(db.crownList[i]);
    engine::PixelBuffer buf = Painted(crown->GetComponent<engine::SpriteRenderer>()->sprite);
    EXPECT_GT(OpaquePixels(buf), 100);
    EXPECT_TRUE(pictures.insert(buf.rgba).second);
  }
  for (std::size_t i = 0; i < db.swordList.size(); ++i) {
    SCOPED_TRACE("sword " + std::to_string(i));
    GameObject* sword = e->Instantiate(db.swordList[i]);
    EXPECT_EQ(sword->layer(), Layers::Sword);
    auto* blade = sword->GetComponent<engine::Collider2D>();
    ASSERT_NE(blade, nullptr);
    EXPECT_TRUE(blade->isTrigger());
    engine::PixelBuffer buf = Painted(sword->GetComponent<engine::SpriteRenderer>()->sprite);
    EXPECT_GT(OpaquePixels(buf), 100);
    EXPECT_TRUE(pictures.insert(buf.rgba).second);
  }
}

TEST_F(Catalogue, ABrokenCatalogueIsAStartUpError) {
  struct Case {
    const char* what;
    std::function<void(Database&)> breakIt;
  };
  // Each entry pairs a fragment of the expected message with one change that causes it. For
  // example, putting Body(4) at index 5 makes the place and the id disagree, and the message must
  // name the id the body claims, 4.
  const std::vector<Case> cases = {
      {"at least 15", [](Database& db) { db.fishList.pop_back(); }},  // no reward fish
      {"says it is fish 4", [](Database& db) { db.fishList[5].bodyTemplate = Body(4); }},
      {"no fish data", [](Database& db) { db.fishList[2].bodyTemplate = Plain("bare"); }},
      {"no body template", [](Database& db) { db.fishList[3].bodyTemplate = nullptr; }},
      {"no crown", [](Database& db) { db.crownList.clear(); }},
      {"no sword", [](Database& db) { db.swordList.clear(); }},
      {"no sword behaviour", [](Database& db) { db.swordList[1] = Plain("stick"); }},
  };
  // The unbroken catalogue has to pass first; otherwise a fault below could come from the helper
  // and not from the planted change.
  EXPECT_EQ(CheckCatalogue(*e, SmallCatalogue()), "");
  for (const Case& c : cases) {
    // A fresh catalogue for each case, so that faults do not pile up and hide one another.
    Database db = SmallCatalogue();
    c.breakIt(db);
    std::string fault = CheckCatalogue(*e, db);
    // Only the fragment is searched for, so the rest of the message may be reworded without
    // touching this test.
    EXPECT_NE(fault.find(c.what), std::string::npos) << c.what << ": got \"" << fault << "\"";
  }
  EXPECT_TRUE(e->FindObjectsOfType<FishData>(true).empty()) << "inspected copies are removed";
}

TEST_F(Catalogue, LookupsOutsideTheListsAreErrors) {
  Database db = SmallCatalogue();
  DatabaseManager* m = Manager(db);
  // With 15 fish the valid indices are 0 to 14. The last one must work, while 15 and -1 on either
  // side must throw.
  EXPECT_EQ(m->GetFishData(14).bodyTemplate, db.fishList[14].bodyTemplate);
  EXPECT_EQ(m->GetCrown(1), db.crownList[1]);
  EXPECT_EQ(m->GetSword(0), db.swordList[0]);
  EXPECT_THROW(m->GetFishData(-1), CatalogueIndexError);
  EXPECT_THROW(m->GetFishData(15), CatalogueIndexError);
  EXPECT_THROW(m->GetCrown(2), CatalogueIndexError);
  EXPECT_THROW(m->GetSword(-1), CatalogueIndexError);
  // The manager sees the emptied list through its pointer. A draw from an empty list has no valid
  // index, so it must throw like any other bad lookup.
  db.swordList.clear();
  EXPECT_THROW(m->ReturnRandomSword(), CatalogueIndexError);
}

TEST_F(Catalogue, RandomDrawsCoverTheListAndAOneEntryListAlwaysGivesIt) {
  Database db = SmallCatalogue();
  db.crownList = {Plain("only")};
  DatabaseManager* m = Manager(db);
  // Collects the distinct templates drawn, told apart by address.
  std::set<const engine::TemplateData*> swords;
  // If both swords are equally likely, 100 draws miss one of them with a chance of 2 in 2^100, so
  // the test does not fail by bad luck.
  for (int i = 0; i < 100; ++i) {
    EXPECT_EQ(m->ReturnRandomCrown(), db.crownList[0]);
    swords.insert(m->ReturnRandomSword().get());
  }
  EXPECT_EQ(swords.size(), 2u) << "the last entry can be drawn too";
}

TEST_F(Catalogue, UnlockAllWritesExactlyOneKeyPerItem) {
  Database db = SmallCatalogue();
  // A third crown makes the count differ from the helper's usual two, so the unlocking has to
  // follow the list's real length.
  db.crownList.push_back(Plain("c2"));
  Manager(db)->UnlockAllCrowns();
  using Entry = std::pair<std::string, engine::ProfileStore::Value>;
  // Compares the whole store, so a missing crown, a stray key or a value other than 1 all fail.
  EXPECT_EQ(store().Entries(), (std::vector<Entry>{{"Crown0", 1}, {"Crown1", 1}, {"Crown2", 1}}));
}

TEST_F(Catalogue, OnlyTheValueOneCountsAsOwned) {
  EXPECT_FALSE(DatabaseManager::IsOwned("Fish", 3)) << "absent";
  // A plain test for non-zero would take 2 and -1 as owned; these values rule that out.
  for (int value : {0, 2, -1}) {
    store().SetInt("Fish3", value);
    EXPECT_FALSE(DatabaseManager::IsOwned("Fish", 3)) << value;
  }
  Database db = SmallCatalogue();
  Manager(db)->UnlockFish(3);
  EXPECT_TRUE(DatabaseManager::IsOwned("Fish", 3));
  // The key is the prefix followed by the index, so Fish3 and Fish13 are separate keys, and
  // unlocking one must leave the other alone.
  EXPECT_FALSE(DatabaseManager::IsOwned("Fish", 13));
}

}  // namespace
}  // namespace deepfin
