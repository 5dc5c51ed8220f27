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

  GlobalManager::Instance()->SetCoins(-100);  // the other label was not started yet
  engine::Text* second = Label(Type::Coins);
  Frames(1);
  EXPECT_EQ(first->text, "-50");
  EXPECT_EQ(second->text, "-50");
  EXPECT_EQ(xp->text, "7");

  e->DestroyImmediate(&first->gameObject());
  GlobalManager::Instance()->SetCoins(1234567);
  EXPECT_EQ(second->text, "1234517");
  EXPECT_EQ(GlobalManager::Instance()->onCoinsChange.Count(), 1u);
}

TEST_F(UpdateCurrencyTextTest, LabelOutlivingTheProfileManagerIsDestroyedQuietly) {
  engine::Text* label = Label(UpdateCurrencyText::CurrencyType::Gems);
  Frames(1);
  GlobalManager* g = GlobalManager::Instance();
  e->DestroyImmediate(&g->gameObject());
  e->DestroyImmediate(&label->gameObject());  // must not reach the gone manager
}

}  // namespace
}  // namespace deepfin
