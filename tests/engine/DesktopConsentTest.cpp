// The desktop's consent: first start asks with the in-game form, the answer is kept in the data
// folder and read at the next start; a declined answer is not asked again but can be changed
// through the privacy options; without a network the refresh fails.
#include "engine/platform/DesktopConsent.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/input/Input.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/Network.h"
#include "engine/ui/Ui.h"
#include "services/GDPRScript.h"
#include "support/EngineFixture.h"
#include "support/TempFolder.h"

namespace deepfin {
namespace {

namespace fs = std::filesystem;
using engine::ConsentStatus;
using engine::DesktopConsent;

// The game behind the form: it counts the Escape presses it gets to take.
class EscapeTaker : public engine::Behaviour {
 public:
  int taken = 0;

 protected:
  // A press the form takes first is gone by the time this asks for it, so taken rises only for
  // presses that reach the game.
  void Update() override {
    if (engine().input().TakeKeyDown(engine::Key::Escape)) ++taken;
  }
};

class DesktopConsentTest : public testing::EngineFixture {
 protected:
  // The value of online is copied into the fake network here, so a test has to set it before
  // Start(); a later change does not reach an engine already configured.
  void ConfigureEngine(engine::Engine::Options& o) override {
    auto net = std::make_shared<engine::FakeNetworkReachability>();
    net->reachable = online;
    o.platform.network = net;
    o.platform.consent = std::make_shared<DesktopConsent>(record());
  }
  fs::path record() const { return dir / "consent.json"; }
  // A start of the game: a fresh engine on the same data folder, and the consent flow.
  void Start() {
    // The fixture's engine of the moment goes down before the next comes up, so whatever the new
    // one knows of the consent it can only have from the file. The folder is a member of the test
    // and outlives both engines.
    EngineFixture::TearDown();
    EngineFixture::SetUp();
    GDPRScript::Ensure(*e);
    Frames(3);
  }
  bool FormShown() { return e->Find("ConsentForm") != nullptr; }
  // Reads the file rather than the engine's status, so the checks are about what was really kept.
  // A failed read gives a text that equals neither "granted" nor "denied", and the failing check
  // then prints the reason.
  std::string Answer() {
    std::string error;
    const auto a = DesktopConsent::ReadRecord(record(), error);
    return a ? DesktopConsent::AnswerName(*a) : "unreadable: " + error;
  }
  bool Logged(const std::string& part) {
    for (const std::string& line : engine::Log::CapturedLines())
      if (line.find(part) != std::string::npos) return true;
    return false;
  }

  // Has to stay above dir, which is initialised from it; members are built in the order they are
  // declared.
  testing::TempFolder folder{"deepfin-consent"};
  fs::path dir = folder.path();
  bool online = true;
};

TEST_F(DesktopConsentTest, TheFirstStartAsksAndTheNextStartsHandOnTheAnswer) {
  for (const char* button : {"Accept", "Decline"}) {
    SCOPED_TRACE(button);
    // The second round would otherwise start with the "granted" of the first and show no form.
    fs::remove(record());
    Start();
    EXPECT_EQ(e->platform().consent->Status(), ConsentStatus::Required);
    ASSERT_TRUE(FormShown());
    EXPECT_FALSE(GDPRScript::HasConsent);
    ClickOn(button);
    EXPECT_FALSE(FormShown());
    const bool accepted = std::string(button) == "Accept";
    EXPECT_EQ(GDPRScript::HasConsent, accepted);
    EXPECT_EQ(Answer(), accepted ? "granted" : "denied");

    Start();
    EXPECT_FALSE(FormShown()) << "asked once";
    // A kept decline still reports Required, so that status alone does not mean the form is due.
    // After Accept it is Obtained.
    EXPECT_EQ(e->platform().consent->Status(),
              accepted ? ConsentStatus::Obtained : ConsentStatus::Required);
    EXPECT_EQ(GDPRScript::HasConsent, accepted);
    auto& analytics = static_cast<engine::FakeAnalytics&>(*e->platform().analytics);
    ASSERT_FALSE(analytics.consents.empty());
    // Looks at the last consent handed to analytics, at the value of its first entry, because
    // earlier entries may come from before the answer was applied.
    EXPECT_EQ(analytics.consents.back()[0].second, accepted
                                                       ? engine::AnalyticsConsentValue::Granted
                                                       : engine::AnalyticsConsentValue::Denied);
  }
}

TEST_F(DesktopConsentTest, ThePrivacyOptionsChangeAKeptAnswer) {
  std::string error;
  // Written before Start(), so this start finds an answer and leaves the form closed; the form
  // seen further down can then only come from OpenPrivacyForm.
  ASSERT_TRUE(DesktopConsent::WriteRecord(record(), DesktopConsent::Answer::Denied, error));
  Start();
  ASSERT_FALSE(GDPRScript::HasConsent);
  GDPRScript::OpenPrivacyForm(*e);
  Frames(1);
  ASSERT_TRUE(FormShown());
  ClickOn("Accept");
  EXPECT_TRUE(GDPRScript::HasConsent);
  EXPECT_EQ(Answer(), "granted");
  // The second change runs on the same engine, from granted back to denied, so both directions
  // work without a new start.
  GDPRScript::OpenPrivacyForm(*e);
  Frames(1);
  ClickOn("Decline");
  EXPECT_FALSE(GDPRScript::HasConsent);
  EXPECT_EQ(Answer(), "denied");
}

TEST_F(DesktopConsentTest, ThePrivacyOptionsSayTheKeptAnswerAndCanBeLeftAsTheyAre) {
  std::string error;
  ASSERT_TRUE(DesktopConsent::WriteRecord(record(), DesktopConsent::Answer::Granted, error));
  Start();
  // Escape is the form's alone: nothing of the game behind it sees the press.
  auto* behind = e->CreateObject("Behind")->AddComponent<EscapeTaker>();
  // Both ways out have to leave the record, the flag and the game behind untouched. The engine is
  // the same in both rounds, so the second also shows that the form opens again after Close.
  for (const bool byEscape : {false, true}) {
    SCOPED_TRACE(byEscape ? "Escape" : "Close");
    GDPRScript::OpenPrivacyForm(*e);
    Frames(1);
    ASSERT_TRUE(FormShown());
    engine::GameObject* said = e->Find("Answer");
    ASSERT_NE(said, nullptr);
    EXPECT_EQ(said->GetComponent<engine::Text>()->text, "Your answer now: Accept.");
    if (byEscape)
      PressKey(engine::Key::Escape);
    else
      ClickOn("Close");
    EXPECT_FALSE(FormShown());
    EXPECT_EQ(Answer(), "granted");
    EXPECT_TRUE(GDPRScript::HasConsent);
  }
  EXPECT_EQ(behind->taken, 0);
  // The counterpart to the zero above: without it, a counter that never sees any key would pass as
  // well.
  PressKey(engine::Key::Escape);
  EXPECT_EQ(behind->taken, 1) << "with the form gone, Escape is the game's again";
}

TEST_F(DesktopConsentTest, WithoutANetworkTheRefreshFailsAndTheKeptAnswerStands) {
  std::string error;
  ASSERT_TRUE(DesktopConsent::WriteRecord(record(), DesktopConsent::Answer::Granted, error));
  // Set ahead of Start(), since the fake network takes its value while the engine is being
  // configured.
  online = false;
  Start();
  EXPECT_TRUE(Logged("[error] Consent update error: no network"));
  EXPECT_FALSE(FormShown());
  EXPECT_TRUE(GDPRScript::HasConsent) << "handed on at creation";
}

TEST_F(DesktopConsentTest, ARecordThatCannotBeReadAsksAgain) {
  // Well-formed JSON with an answer that is neither of the known ones: it has to count as no
  // answer, with a warning, and not as a consent.
  std::ofstream(record()) << "{\"consent\": \"maybe\"}";
  Start();
  EXPECT_TRUE(Logged("[warning] consent:"));
  EXPECT_TRUE(FormShown());
  ClickOn("Decline");
  EXPECT_EQ(Answer(), "denied") << "the record is whole again";
}

}  // namespace
}  // namespace deepfin
