/*
 * Carries the player's consent answer from the platform's consent service to the ad mediation and
 * the analytics. Awake applies an answer that is already stored; Start then requests an update,
 * whose callbacks may load and show a form before they reach ApplyConsentSettings. That method
 * reads the status afresh, keeps the result in HasConsent and mediationMetadata, and passes it on.
 * A step that reports an error logs it and ends the chain there, so the values applied earlier
 * stay in force.
 */
#include "services/GDPRScript.h"

#include <spdlog/spdlog.h>

#include <exception>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Analytics.h"

namespace deepfin {

using engine::ConsentError;
using engine::ConsentStatus;

GDPRScript* GDPRScript::Ensure(engine::Engine& e) {
  if (GDPRScript* g = instance.get()) return g;
  engine::GameObject* o = e.CreateObject("Consent");
  // The object outlives scene changes, so a consent reply that arrives after one still finds its
  // component.
  e.DontDestroyOnLoad(o);
  return o->AddComponent<GDPRScript>();
}

// Ends in the same OnShowForm as the start-up form, so an answer changed here reaches the ads and
// the analytics without a restart.
void GDPRScript::OpenPrivacyForm(engine::Engine& e) {
  GDPRScript* g = Ensure(e);
  engine::ConsentService* service = g->Service();
  if (!service) return;
  try {
    service->ShowPrivacyOptionsForm(
        e, [self = engine::Ref<GDPRScript>(g)](std::optional<ConsentError> error) {
          if (GDPRScript* s = self.get()) s->OnShowForm(std::move(error));
        });
  } catch (const std::exception& ex) {
    spdlog::error("Consent form show error: {}", ex.what());
  }
}

engine::ConsentService* GDPRScript::Service() const {
  return engine().platform().consent.get();
}

void GDPRScript::Awake() {
  instance.Of(engine()) = this;
  engine::ConsentService* service = Service();
  if (!service) return;
  // Only a settled status is applied this early; with another one nothing is sent on until the
  // update requested in Start has replied.
  const ConsentStatus stored = service->Status();
  // A returning player's answer reaches the other services before any network exchange.
  if (stored == ConsentStatus::NotRequired || stored == ConsentStatus::Obtained) {
    HasConsent = true;
    ApplyConsentSettings();
  }
}

void GDPRScript::Start() {
  engine::ConsentService* service = Service();
  if (!service) return;
  engine::ConsentRequestParameters parameters;
  parameters.tagForUnderAgeOfConsent = false;
  try {
    // The callback holds a Ref instead of a bare this, so a reply that comes after the component
    // is destroyed does nothing.
    service->RequestConsentInfoUpdate(
        engine(), parameters,
        [self = engine::Ref<GDPRScript>(this)](std::optional<ConsentError> e) {
          if (GDPRScript* s = self.get()) s->OnConsentInfoUpdated(std::move(e));
        });
  } catch (const std::exception& ex) {
    spdlog::error("Consent update error: {}", ex.what());
  }
}

void GDPRScript::OnConsentInfoUpdated(std::optional<ConsentError> error) {
  if (error) {
    spdlog::error("Consent update error: {}", error->message);
    return;
  }
  engine::ConsentService* service = Service();
  if (!service) return;
  spdlog::info("Consent Status: {}", engine::ConsentStatusName(service->Status()));
  // Without a form there is nothing to ask, so the updated status is applied as it stands.
  if (service->IsConsentFormAvailable())
    LoadConsentForm();
  else
    ApplyConsentSettings();
}

void GDPRScript::LoadConsentForm() {
  engine::ConsentService* service = Service();
  if (!service) return;
  try {
    service->LoadConsentForm(
        engine(), [self = engine::Ref<GDPRScript>(this)](std::shared_ptr<engine::ConsentForm> form,
                                                         std::optional<ConsentError> error) {
          if (GDPRScript* s = self.get()) s->OnLoadConsentForm(std::move(form), std::move(error));
        });
  } catch (const std::exception& ex) {
    spdlog::error("Consent form load error: {}", ex.what());
  }
}

void GDPRScript::OnLoadConsentForm(std::shared_ptr<engine::ConsentForm> consentForm,
                                   std::optional<ConsentError> error) {
  if (error || !consentForm) {
    spdlog::error("Consent form load error: {}", error ? error->message : "no form");
    return;
  }
  engine::ConsentService* service = Service();
  if (!service) return;
  // A form can be available although the player has already answered; it is shown only while the
  // status is Required, so a settled answer is not asked for again.
  if (service->Status() != ConsentStatus::Required) {
    ApplyConsentSettings();
    return;
  }
  try {
    consentForm->Show(engine(),
                      [self = engine::Ref<GDPRScript>(this)](std::optional<ConsentError> e) {
                        if (GDPRScript* s = self.get()) s->OnShowForm(std::move(e));
                      });
  } catch (const std::exception& ex) {
    spdlog::error("Consent form show error: {}", ex.what());
  }
}

void GDPRScript::OnShowForm(std::optional<ConsentError> error) {
  if (error) {
    spdlog::error("Consent form show error: {}", error->message);
    return;
  }
  ApplyConsentSettings();
}

void GDPRScript::ApplyConsentSettings() {
  engine::ConsentService* service = Service();
  // With Obtained, for example, this is true and the four analytics types below become Granted;
  // with Required, or without a service, it is false and they become Denied.
  HasConsent = service != nullptr && service->Status() != ConsentStatus::Required;
  spdlog::info("Applying Consent Settings - HasConsent: {}", HasConsent ? "True" : "False");

  // Stored before the event is raised: AdsManager reads this map when it starts the video network
  // and hears later changes through the event, so it gets the answer whichever comes first.
  mediationMetadata[kMediationConsentKey] = HasConsent;
  // Has its own try block, so a listener that throws does not keep the answer from the analytics
  // below.
  try {
    OnMediationMetadata->Invoke(kMediationConsentKey, HasConsent);
  } catch (const std::exception& ex) {
    spdlog::error("Ad mediation consent not set: {}", ex.what());
  }

  using engine::AnalyticsConsentType;
  const auto value =
      HasConsent ? engine::AnalyticsConsentValue::Granted : engine::AnalyticsConsentValue::Denied;
  const engine::AnalyticsConsent consent = {{AnalyticsConsentType::AnalyticsStorage, value},
                                            {AnalyticsConsentType::AdStorage, value},
                                            {AnalyticsConsentType::AdUserData, value},
                                            {AnalyticsConsentType::AdPersonalization, value}};
  try {
    if (engine::AnalyticsService* analytics = engine().platform().analytics.get())
      analytics->SetConsent(consent);
  } catch (const std::exception& ex) {
    spdlog::error("Analytics consent not set: {}", ex.what());
    // Leaves before the last log line, which would otherwise report a consent that was not set.
    return;
  }
  spdlog::info("Analytics consent set: {}", HasConsent ? "Granted" : "Denied");
}

}  // namespace deepfin
