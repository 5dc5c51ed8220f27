#pragma once
// Privacy consent: asks the platform's consent service for the player's answer (showing its form
// when one is needed), turns it into one yes or no (`HasConsent`) and hands that to the two
// services that collect data: the video service's ad mediation, as the entry "gdpr.consent", and
// the analytics service, as its four consent types. The flow runs once per creation of its
// object: an early hand-on at creation for a returning player's stored answer, then the refresh,
// at most one form and the final hand-on. An error ends the flow (logged) without the final
// hand-on.

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/EngineStatic.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/platform/Consent.h"

namespace engine {
class Engine;
}

namespace deepfin {

class GDPRScript : public engine::Behaviour {
 public:
  static constexpr const char* kMediationConsentKey = "gdpr.consent";

  static inline const engine::EngineStatic<engine::Ref<GDPRScript>> instance;
  // The game's consent answer: true unless the status is Required.
  static inline const engine::EngineStatic<bool> HasConsent{false};

  // The consent entries handed to the ad mediation, kept for a video service that starts later
  // (it applies them when it starts) and raised as they are set.
  static inline const engine::EngineStatic<std::map<std::string, bool>> mediationMetadata;
  static inline const engine::EngineStatic<engine::Event<const std::string&, bool>>
      OnMediationMetadata;

  // Makes the consent object of the app (kept across scene loads) unless there is one; its flow
  // starts at once.
  static GDPRScript* Ensure(engine::Engine& e);
  // The form again, for a player who wants to change the answer (the settings' Privacy button);
  // the answer is handed on once the form is dismissed.
  static void OpenPrivacyForm(engine::Engine& e);

  void ApplyConsentSettings();
  void OnConsentInfoUpdated(std::optional<engine::ConsentError> error);
  void LoadConsentForm();
  void OnLoadConsentForm(std::shared_ptr<engine::ConsentForm> consentForm,
                         std::optional<engine::ConsentError> error);
  void OnShowForm(std::optional<engine::ConsentError> error);

 protected:
  void Awake() override;
  void Start() override;

 private:
  engine::ConsentService* Service() const;
};

}  // namespace deepfin
