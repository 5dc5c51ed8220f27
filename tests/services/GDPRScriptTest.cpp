// The consent flow: what is handed on (the mediation's "gdpr.consent" and the four analytics
// consent types) for each status the consent service reports, and where an error ends it.
#include "services/GDPRScript.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/Consent.h"
#include "support/EngineFixture.h"

namespace deepfin {
namespace {

using engine::AnalyticsConsent;
using engine::AnalyticsConsentType;
using engine::AnalyticsConsentValue;
using engine::ConsentStatus;

AnalyticsConsent All(AnalyticsConsentValue v) {
  // In the order the flow hands them on.
  return {{AnalyticsConsentType::AnalyticsStorage, v},
          {AnalyticsConsentType::AdStorage, v},
          {AnalyticsConsentType::AdUserData, v},
          {AnalyticsConsentType::AdPersonalization, v}};
}
const AnalyticsConsent kGranted = All(AnalyticsConsentValue::Granted);
const AnalyticsConsent kDenied = All(AnalyticsConsentValue::Denied);

class ConsentFlow : public testing::EngineFixture {
 protected:
  engine::FakeConsent& consent() {
    return static_cast<engine::FakeConsent&>(*e->platform().consent);
  }
  engine::FakeAnalytics& analytics() {
    return static_cast<engine::FakeAnalytics&>(*e->platform().analytics);
  }
  // Creates the consent object and runs its first frame; returns what the mediation was told,
  // in order.
  std::vector<bool> Run() {
    told.clear();
    GDPRScript::OnMediationMetadata->Add([this](const std::string& key, bool value) {
      EXPECT_EQ(key, "gdpr.consent");
      told.push_back(value);
    });
    GDPRScript::Ensure(*e);
    Frames(2);
    return told;
  }
  std::vector<bool> told;  // what the mediation was told, in order

  int Count(const std::string& part) {
    int n = 0;
    for (const std::string& line : engine::Log::CapturedLines())
      n += line.find(part) != std::string::npos;
    return n;
  }
};

TEST_F(ConsentFlow, EachStatusHandsOnItsAnswer) {
  struct Case {
    const char* name;
    ConsentStatus stored;
    std::optional<ConsentStatus> afterUpdate;
    bool formAvailable;
    std::optional<ConsentStatus> afterForm;
    int formsShown;
    std::vector<bool> mediation;  // each hand-on, in order
  };
  const Case cases[] = {
      // A returning player: handed on at creation, and again after the refresh.
      {"Obtained", ConsentStatus::Obtained, std::nullopt, false, std::nullopt, 0, {true, true}},
      // Asked, and still Required once the form is dismissed: no consent.
      {"RequiredDismissed",
       ConsentStatus::Unknown,
       ConsentStatus::Required,
       true,
       ConsentStatus::Required,
       1,
       {false}},
      {"RequiredAccepted",
       ConsentStatus::Required,
       std::nullopt,
       true,
       ConsentStatus::Obtained,
       1,
       {true}},
      // Unknown counts as consent.
      {"UnknownNoForm", ConsentStatus::Unknown, std::nullopt, false, std::nullopt, 0, {true}},
      {"RequiredNoForm", ConsentStatus::Required, std::nullopt, false, std::nullopt, 0, {false}},
      // A form that loads while nothing is required is not shown.
      {"NotRequiredWithForm",
       ConsentStatus::NotRequired,
       std::nullopt,
       true,
       std::nullopt,
       0,
       {true, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    consent().status = c.stored;
    consent().statusAfterUpdate = c.afterUpdate;
    consent().formAvailable = c.formAvailable;
    consent().statusAfterForm = c.afterForm;
    EXPECT_EQ(Run(), c.mediation);
    EXPECT_EQ(consent().formsShown, c.formsShown);
    ASSERT_EQ(consent().updates.size(), 1u);
    EXPECT_FALSE(consent().updates[0].tagForUnderAgeOfConsent);
    const bool answer = c.mediation.back();
    EXPECT_EQ(GDPRScript::HasConsent, answer);
    EXPECT_EQ(GDPRScript::mediationMetadata->at("gdpr.consent"), answer);
    ASSERT_EQ(analytics().consents.size(), c.mediation.size());
    EXPECT_EQ(analytics().consents.back(), answer ? kGranted : kDenied);
    EXPECT_GE(Count(std::string("Applying Consent Settings - HasConsent: ") +
                    (answer ? "True" : "False")),
              1);
    EXPECT_GE(Count(std::string("Analytics consent set: ") + (answer ? "Granted" : "Denied")), 1);
  }
}

TEST_F(ConsentFlow, AnErrorEndsTheFlowWithoutTheFinalHandOn) {
  struct Case {
    const char* name;
    const char* step;  // "update", "load" or "show"
    const char* log;
  };
  const Case cases[] = {
      {"Update", "update", "[error] Consent update error: offline"},
      {"Load", "load", "[error] Consent form load error: offline"},
      {"Show", "show", "[error] Consent form show error: offline"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    // A returning player whose stored answer was handed on at creation.
    consent().status = ConsentStatus::Obtained;
    consent().statusAfterUpdate = ConsentStatus::Required;
    consent().formAvailable = true;
    const std::string step = c.step;
    (step == "update" ? consent().updateError
     : step == "load" ? consent().loadError
                      : consent().showError) = "offline";
    EXPECT_EQ(Run(), std::vector<bool>{true}) << "only the early hand-on";
    EXPECT_EQ(Count(c.log), 1);
    EXPECT_TRUE(GDPRScript::HasConsent) << "the early answer stands";
    EXPECT_EQ(analytics().consents.size(), 1u);
  }
}

TEST_F(ConsentFlow, ThePrivacyFormChangesTheAnswerHandedOn) {
  consent().status = ConsentStatus::Obtained;
  Run();
  ASSERT_TRUE(GDPRScript::HasConsent);
  consent().statusAfterForm = ConsentStatus::Required;  // the player now declines
  GDPRScript::OpenPrivacyForm(*e);
  Frames(1);
  EXPECT_EQ(consent().formsShown, 1);
  EXPECT_FALSE(GDPRScript::HasConsent);
  EXPECT_FALSE(GDPRScript::mediationMetadata->at("gdpr.consent"));
  EXPECT_EQ(analytics().consents.back(), kDenied);
}

}  // namespace
}  // namespace deepfin
