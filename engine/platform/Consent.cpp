/*
 * Names the consent statuses and plays out a scripted consent service that runs each callback
 * before the call that took it returns. A loaded form and the privacy options end in the same
 * dismissal step, which reports the scripted error or counts the form and moves the status.
 */
#include "engine/platform/Consent.h"

namespace engine {

const char* ConsentStatusName(ConsentStatus status) {
  switch (status) {
    case ConsentStatus::Unknown:
      return "Unknown";
    case ConsentStatus::NotRequired:
      return "NotRequired";
    case ConsentStatus::Required:
      return "Required";
    case ConsentStatus::Obtained:
      return "Obtained";
  }
  return "Unknown";
}

class FakeConsentForm : public ConsentForm {
 public:
  explicit FakeConsentForm(FakeConsent& owner) : owner_(owner) {}
  void Show(Engine&, ConsentDone dismissed) override { owner_.Dismiss(dismissed); }

 private:
  // A plain reference, so a form must not be shown once its fake is gone.
  FakeConsent& owner_;
};

void FakeConsent::RequestConsentInfoUpdate(Engine&, const ConsentRequestParameters& parameters,
                                           ConsentDone done) {
  updates.push_back(parameters);
  if (updateError) {
    done(ConsentError{*updateError});
    return;
  }
  // The status moves before the callback runs, so the callback already reads the new one.
  if (statusAfterUpdate) status = *statusAfterUpdate;
  done(std::nullopt);
}

void FakeConsent::LoadConsentForm(
    Engine&, std::function<void(std::shared_ptr<ConsentForm>, std::optional<ConsentError>)> done) {
  if (loadError) {
    done(nullptr, ConsentError{*loadError});
    return;
  }
  done(std::make_shared<FakeConsentForm>(*this), std::nullopt);
}

void FakeConsent::ShowPrivacyOptionsForm(Engine&, ConsentDone dismissed) {
  Dismiss(dismissed);
}

void FakeConsent::Dismiss(const ConsentDone& dismissed) {
  if (showError) {
    dismissed(ConsentError{*showError});
    return;
  }
  ++formsShown;
  if (statusAfterForm) status = *statusAfterForm;
  dismissed(std::nullopt);
}

}  // namespace engine
