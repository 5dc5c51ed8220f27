#pragma once
// The desktop's consent service. The player's answer is kept in a small record in the data
// folder (`consent.json`); without one the status is Required and the form is offered. The form
// is an in-game panel ("ConsentForm") with Accept and Decline. An accepted answer reads as
// Obtained; a declined one stays Required with no form to offer, so the game hands on "no
// consent" at every start without asking again, until the player changes the answer through
// the privacy options form. Like a phone's consent service, a refresh needs a network.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/platform/Consent.h"
#include "engine/platform/ConsentRecord.h"
#include "engine/platform/ServicePanel.h"

namespace engine {

class DesktopConsent : public ConsentService, public std::enable_shared_from_this<DesktopConsent> {
 public:
  using Answer = ConsentAnswer;

  explicit DesktopConsent(std::filesystem::path recordFile);

  ConsentStatus Status() const override;
  void RequestConsentInfoUpdate(Engine& engine, const ConsentRequestParameters& parameters,
                                ConsentDone done) override;
  bool IsConsentFormAvailable() const override { return answer_ == Answer::None; }
  void LoadConsentForm(
      Engine& engine,
      std::function<void(std::shared_ptr<ConsentForm>, std::optional<ConsentError>)> done) override;
  void ShowPrivacyOptionsForm(Engine& engine, ConsentDone dismissed) override;

  // The record's reading and writing (ConsentRecord.h).
  static std::optional<Answer> ReadRecord(const std::filesystem::path& file, std::string& error) {
    return ReadConsentRecord(file, error);
  }
  static bool WriteRecord(const std::filesystem::path& file, Answer answer, std::string& error) {
    return WriteConsentRecord(file, answer, error);
  }
  static const char* AnswerName(Answer answer) { return ConsentAnswerName(answer); }

  // Shows the form; `dismissed` runs once it is answered. Used by the loaded form and by the
  // privacy options, whose form also says the answer kept now and can be left without a new
  // one (Close or Escape; `dismissed` runs then too).
  void ShowForm(Engine& engine, ConsentDone dismissed, bool privacyOptions = false);

 private:
  void Reload();
  void Answered(Answer answer);

  std::filesystem::path file_;
  Answer answer_ = Answer::None;
  std::unique_ptr<ServicePanel> panel_;
};

}  // namespace engine
