/*
 * Checks that currency labels show the stored balance once started, follow the profile manager's
 * change events, and can be destroyed before or after that manager. A label subscribes when it
 * starts, so a frame has to run before its text or the handler counts are checked.
 */
#include "profile/UpdateCurrencyText.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/Ui.h"
#include "profile/GlobalManager.h"
#include "support/EngineFixture.h"

namespace deepfin {
namespace {

class UpdateCurrencyTextTest : public testing::EngineFixture {
 protected:
  engine::Text* Label(UpdateCurrencyText::CurrencyType type) {
    engine::Engine::ConstructionScope scope(*e);
    engine::GameObject* o = e->CreateObject("Label");
    auto* text = o->AddComponent<engine::Text>();
    // Set before the first frame, when the label starts and reads the value of its type.
    o->AddComponent<UpdateCurrencyText>()->currencyType = type;
    return text;
  }
};

TEST_F(UpdateCurrencyTextTest, LabelsShowTheValueAtStartAndFollowChanges) {
  using Type = UpdateCurrencyText::CurrencyType;
  store().SetInt("coins", 50);
  store().SetInt("XP", 7);
  engine::Text* first = Label(Type::Coins);
  engine::Text* xp = Label(Type::XP);
  Frames(1);
  EXPECT_EQ(first->text, "50");
  EXPECT_EQ(xp->text, "7");

  // SetCoins takes a change, not a new total: 50 - 30 leaves 20.
  GlobalManager::Instance()->SetCoins(-30);  // the other label was not started yet
  engine::Text* second = Label(Type::Coins);
  Frames(1);
  EXPECT_EQ(first->text, "20");
  EXPECT_EQ(second->text, "20");
  EXPECT_EQ(xp->text, "7");

  e->DestroyImmediate(&first->gameObject());
  GlobalManager::Instance()->SetCoins(1234567);
  // 20 + 1234567, with no frame in between: the label is updated within the SetCoins call.
  EXPECT_EQ(second->text, "1234587");
  // One handler left shows that the destroyed label unsubscribed.
  EXPECT_EQ(GlobalManager::Instance()->onCoinsChange.Count(), 1u);
}

TEST_F(UpdateCurrencyTextTest, LabelOutlivingTheProfileManagerIsDestroyedQuietly) {
  engine::Text* label = Label(UpdateCurrencyText::CurrencyType::Gems);
  Frames(1);
  GlobalManager* g = GlobalManager::Instance();
  ASSERT_EQ(g->onGemsChange.Count(), 1u);
  auto* follower = label->gameObject().GetComponent<UpdateCurrencyText>();
  // The manager goes first here, so the label has nothing left to unsubscribe from.
  e->DestroyImmediate(&g->gameObject());
  EXPECT_EQ(follower->_instance.get(), nullptr) << "the label still points at the gone manager";
  e->DestroyImmediate(&label->gameObject());
  EXPECT_EQ(e->Find("Label"), nullptr);
  EXPECT_EQ(e->FindObjectOfType<GlobalManager>(true), nullptr)
      << "the label's teardown raised a new profile manager to unsubscribe from";
}

}  // namespace
}  // namespace deepfin
