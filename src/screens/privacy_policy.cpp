/*
 * Asks for consent through the platform dialog and remembers the answer. TryShowGdprPopup checks
 * the flag in memory, then the stored value, and only then opens a dialog; Show numbers each
 * request and passes the answer to the matching handler. Accepting stores the consent, while the
 * other button opens the document and starts the question over.
 */
#include "screens/privacy_policy.h"

#include "ads/tolmar_ads_analytics.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/platform/device_region.h"
#include "engine/platform/platform_dialog.h"
#include "engine/platform/url_opener.h"
#include "engine/prefs/preferences.h"
#include "meta/localization.h"

namespace fw {

// The first link copies the address and the second moves it; this relies on PrivacyPolicyUrl being
// declared before TermsOfUseUrl.
PrivacyPolicy::PrivacyPolicy(World& world, std::string documentUrl)
    : PrivacyPolicyUrl(documentUrl), TermsOfUseUrl(std::move(documentUrl)), regionCode(DeviceRegionCode), world_(world) {}

PrivacyPolicy* PrivacyPolicy::Of(World& world) { return world.GetService<PrivacyPolicy>(); }

void PrivacyPolicy::TryShowGdprPopup(bool firstCall) {
  if (IsGdprAccepted) return;
  // Only the value this version writes counts as consent.
  if (world_.preferences().GetInt(kAcceptedKey, 0) == 1) {
    IsGdprAccepted = true;
    return;
  }
  if (!world_.GetService<PlatformDialog>()) {
    Log::Warning("no dialog to ask for the privacy consent with; asked again at the next level");
    return;
  }
  Show(Gdpr, &PrivacyPolicy::OnDialogPopupCompleteTermsAccept);
  if (firstCall) Send("gdpr_popup_show", true);
}

void PrivacyPolicy::ShowLinksTermsAndPrivacy() {
  if (world_.GetService<PlatformDialog>()) Show(PrivacyLinks, &PrivacyPolicy::OnDialogPopupCompleteLinks);
}

// Callers check that a PlatformDialog exists first, since the pointer is used here without a test.
void PrivacyPolicy::Show(const DialogTexts& texts, void (PrivacyPolicy::*onResult)(DialogResult)) {
  PlatformDialog* dialog = world_.GetService<PlatformDialog>();
  const int request = ++request_;
  DialogRequest r{Localization::In(world_, texts.Title), Localization::In(world_, texts.Description),
                  Localization::In(world_, texts.YesButton), Localization::In(world_, texts.NoButton)};
  dialog->Show(r, [this, request, onResult](DialogResult state) {
    // An answer to a dialog that a newer one replaced is not this one's.
    if (request != request_) return;
    // Retires this request before the handler runs, so a second answer to it is ignored. The order
    // matters because the handler may show a new dialog: request 1 is answered, the counter goes
    // to 2, and the repeated question becomes 3 and stays valid.
    ++request_;
    (this->*onResult)(state);
  });
}

void PrivacyPolicy::OnDialogPopupCompleteTermsAccept(DialogResult state) {
  if (state == DialogResult::No) {
    OpenDocument(TermsOfUseUrl);
    // Passing false keeps the show event from being sent again for the repeated question.
    TryShowGdprPopup(false);
    Send("gdpr_popup_terms", false);
    return;
  }
  IPreferences& prefs = world_.preferences();
  prefs.SetInt(kAcceptedKey, 1);
  prefs.Save();
  IsGdprAccepted = true;
  Send("gdpr_popup_accept", false);
}

// Either button leads to the document, so the result is not looked at.
void PrivacyPolicy::OnDialogPopupCompleteLinks(DialogResult) { OpenDocument(PrivacyPolicyUrl); }

void PrivacyPolicy::OpenDocument(const std::string& url) {
  if (UrlOpener* opener = world_.GetService<UrlOpener>()) opener->Open(url);
}

// Without an analytics hub the event is dropped. An unset regionCode sends an empty country.
void PrivacyPolicy::Send(const std::string& name, bool withCountry) {
  TolmarAdsAnalytics* hub = TolmarAdsAnalytics::Instance(world_);
  if (!hub) return;
  Json params = Json::object();
  if (withCountry) params["country"] = regionCode ? regionCode() : std::string();
  hub->CustomEvent(name, params, AnalyticsType::AppMetrica);
}

}  // namespace fw
