#pragma once
// Privacy consent: the platform keeps the player's answer from one start to the next, says
// whether an answer is still needed, and shows its own form to ask. A phone build plugs in its
// consent service; the desktop keeps a record in the data folder and asks with an in-game form
// (DesktopConsent); tests script a fake. Every callback runs on the main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class Engine;

enum class ConsentStatus : std::int32_t {
  Unknown = 0,
  NotRequired = 1,
  Required = 2,
  Obtained = 3
};
const char* ConsentStatusName(ConsentStatus status);

struct ConsentRequestParameters {
  bool tagForUnderAgeOfConsent = false;
};

struct ConsentError {
  std::string message;
};
using ConsentDone = std::function<void(std::optional<ConsentError>)>;

class ConsentForm {
 public:
  virtual ~ConsentForm() = default;
  // Shows the form; `dismissed` runs once when the player has answered it, or with the error
  // that kept it from showing.
  virtual void Show(Engine& engine, ConsentDone dismissed) = 0;
};

class ConsentService {
 public:
  virtual ~ConsentService() = default;
  // The status as last known (stored from an earlier start until a refresh).
  virtual ConsentStatus Status() const = 0;
  virtual void RequestConsentInfoUpdate(Engine& engine, const ConsentRequestParameters& parameters,
                                        ConsentDone done) = 0;
  // A form can be loaded to ask the player (known after a refresh).
  virtual bool IsConsentFormAvailable() const = 0;
  virtual void LoadConsentForm(
      Engine& engine,
      std::function<void(std::shared_ptr<ConsentForm>, std::optional<ConsentError>)> done) = 0;
  // The form again whatever the status, for a player who changes the answer.
  virtual void ShowPrivacyOptionsForm(Engine& engine, ConsentDone dismissed) = 0;
};

// Scripted by tests; answers at once. The status moves to `statusAfterUpdate` on a refresh and
// to `statusAfterForm` when a shown form is dismissed (each when set).
class FakeConsent : public ConsentService {
 public:
  ConsentStatus status = ConsentStatus::NotRequired;
  std::optional<ConsentStatus> statusAfterUpdate;
  std::optional<ConsentStatus> statusAfterForm;
  bool formAvailable = false;
  std::optional<std::string> updateError, loadError, showError;
  std::vector<ConsentRequestParameters> updates;
  int formsShown = 0;

  ConsentStatus Status() const override { return status; }
  void RequestConsentInfoUpdate(Engine& engine, const ConsentRequestParameters& parameters,
                                ConsentDone done) override;
  bool IsConsentFormAvailable() const override { return formAvailable; }
  void LoadConsentForm(
      Engine& engine,
      std::function<void(std::shared_ptr<ConsentForm>, std::optional<ConsentError>)> done) override;
  void ShowPrivacyOptionsForm(Engine& engine, ConsentDone dismissed) override;

 private:
  friend class FakeConsentForm;
  void Dismiss(const ConsentDone& dismissed);
};

}  // namespace engine
