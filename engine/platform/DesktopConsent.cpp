/*
 * Answers consent questions from one answer held in memory, read from the record at construction
 * and again on a refresh made while online. The form is a ServicePanel: Accept or Decline goes
 * through Answered, which closes the panel, changes the answer and writes the record, and only
 * then does the caller's callback run. The callbacks of a refresh and of loading a form are posted
 * to the engine's queue instead. Forms and button handlers hold weak references, so the service
 * must be owned by a shared_ptr for them to reach it.
 */
#include "engine/platform/DesktopConsent.h"

#include <spdlog/spdlog.h>

#include "engine/core/Engine.h"
#include "engine/platform/Network.h"

namespace engine {
namespace {

class DesktopConsentForm : public ConsentForm {
 public:
  explicit DesktopConsentForm(std::weak_ptr<DesktopConsent> owner) : owner_(std::move(owner)) {}
  void Show(Engine& engine, ConsentDone dismissed) override {
    if (auto owner = owner_.lock()) {
      owner->ShowForm(engine, std::move(dismissed));
    } else if (dismissed) {
      // Runs at once, not through the queue, so the caller must be ready for it inside Show().
      dismissed(ConsentError{"the consent service is gone"});
    }
  }

 private:
  std::weak_ptr<DesktopConsent> owner_;
};

// Hands `done` to the next frame's posted actions, as a platform's callback would come.
void Later(Engine& engine, std::function<void()> done) {
  engine.queue().Post(std::move(done));
}

}  // namespace

DesktopConsent::DesktopConsent(std::filesystem::path recordFile) : file_(std::move(recordFile)) {
  Reload();
}

void DesktopConsent::Reload() {
  std::string error;
  const auto answer = ReadRecord(file_, error);
  if (!answer) {
    // Asking again is the safe reading of a record that says nothing certain.
    spdlog::warn("consent: {}; the player will be asked again", error);
    answer_ = Answer::None;
    return;
  }
  answer_ = *answer;
}

ConsentStatus DesktopConsent::Status() const {
  // Denied and None both read as Required; IsConsentFormAvailable tells them apart, being true for
  // None alone.
  return answer_ == Answer::Granted ? ConsentStatus::Obtained : ConsentStatus::Required;
}

void DesktopConsent::RequestConsentInfoUpdate(Engine& engine, const ConsentRequestParameters&,
                                              ConsentDone done) {
  // Offline, the answer in memory stays as it was and the caller gets an error. The result is
  // captured here, so the posted callback reports the network as it was at the request.
  const bool online = engine.platform().network && engine.platform().network->Reachable();
  if (online) Reload();  // the record may have been changed since (`deepfin consent set`)
  Later(engine, [online, done = std::move(done)] {
    if (!done) return;
    if (online)
      done(std::nullopt);
    else
      done(ConsentError{"no network"});
  });
}

void DesktopConsent::LoadConsentForm(
    Engine& engine,
    std::function<void(std::shared_ptr<ConsentForm>, std::optional<ConsentError>)> done) {
  auto form = std::make_shared<DesktopConsentForm>(weak_from_this());
  Later(engine, [form, done = std::move(done)] {
    if (done) done(form, std::nullopt);
  });
}

void DesktopConsent::ShowPrivacyOptionsForm(Engine& engine, ConsentDone dismissed) {
  ShowForm(engine, std::move(dismissed), true);
}

void DesktopConsent::ShowForm(Engine& engine, ConsentDone dismissed, bool privacyOptions) {
  // One form at a time: a second request gets an error and leaves the open panel and its callback
  // alone.
  if (panel_ && panel_->open()) {
    Later(engine, [dismissed = std::move(dismissed)] {
      if (dismissed) dismissed(ConsentError{"the consent form is already on screen"});
    });
    return;
  }
  // Closing a panel does not release it; the closed one is held until the next form replaces it
  // here.
  panel_ = std::make_unique<ServicePanel>(engine, "ConsentForm", Vec2{560, 280});
  ServicePanel& p = *panel_;
  p.AddText("Title", {0, 102}, 26, "Your privacy");
  p.AddText("Line1", {0, 56}, 17, "With your consent, deepfin keeps a list of game events,");
  p.AddText("Line2", {0, 30}, 17, "such as a revive, in its profile on this computer.");
  p.AddText("Line3", {0, 4}, 17, "Nothing is sent anywhere.");
  auto answer = [weak = weak_from_this(), dismissed](Answer a) {
    // The answer is stored before `dismissed` runs, so a caller that checks Status() there sees
    // the new one. `dismissed` runs even if the service is gone.
    if (auto self = weak.lock()) self->Answered(a);
    if (dismissed) dismissed(std::nullopt);
  };
  const Color grey = Color::FromRgba8(110, 118, 130), green = Color::FromRgba8(30, 130, 70);
  // The first form offers just the two answers and sets no escape handler, so it returns before
  // the Close button is added.
  if (!privacyOptions) {
    p.AddText("Hint", {0, -30}, 15, "You can change your answer at any time: Settings, Privacy.",
              {0.3f, 0.33f, 0.4f, 1});
    p.AddButton("Decline", {-100, -92}, {170, 46}, "Decline", grey,
                [answer] { answer(Answer::Denied); });
    p.AddButton("Accept", {100, -92}, {170, 46}, "Accept", green,
                [answer] { answer(Answer::Granted); });
    return;
  }
  const char* now = answer_ == Answer::Granted  ? "Your answer now: Accept."
                    : answer_ == Answer::Denied ? "Your answer now: Decline."
                                                : "You have not answered yet.";
  p.AddText("Answer", {0, -30}, 17, now, Color::FromRgba8(20, 90, 50));
  p.AddButton("Decline", {-180, -92}, {160, 46}, "Decline", grey,
              [answer] { answer(Answer::Denied); });
  p.AddButton("Accept", {0, -92}, {160, 46}, "Accept", green,
              [answer] { answer(Answer::Granted); });
  // Left as it is: the answer kept stays.
  auto leave = [weak = weak_from_this(), dismissed] {
    if (auto self = weak.lock())
      if (self->panel_) self->panel_->Close();
    if (dismissed) dismissed(std::nullopt);
  };
  p.AddButton("Close", {180, -92}, {160, 46}, "Close", Color::FromRgba8(60, 80, 110), leave);
  p.SetEscape(leave);
}

void DesktopConsent::Answered(Answer answer) {
  if (panel_) panel_->Close();
  // Set whether or not the write below succeeds, so Status() follows the player's choice even when
  // the disk refuses it.
  answer_ = answer;
  std::string error;
  if (!WriteRecord(file_, answer, error))
    spdlog::warn("consent: the answer holds for this run only: {}", error);
}

}  // namespace engine
