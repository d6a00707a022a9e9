#pragma once
// The privacy consent: until the player accepts the terms of use, every
// level start asks with a two-button dialog ("Accept", "Terms of Use"); the
// second button opens the terms document and asks again. Once accepted,
// kept in the preferences and never asked again.
#include <functional>
#include <string>

namespace fw {

class World;
enum class DialogResult;

class PrivacyPolicy {
 public:
  // The dialog's texts are terms of the localisation table.
  struct DialogTexts {
    std::string Title, Description, YesButton, NoButton;
  };
  static constexpr const char* kAcceptedKey = "IsGdprAccepted";

  // Both links lead to one document, `documentUrl` (a setting).
  PrivacyPolicy(World& world, std::string documentUrl);
  // The world's consent (null when none is installed).
  static PrivacyPolicy* Of(World& world);

  std::string PrivacyPolicyUrl, TermsOfUseUrl;
  bool IsGdprAccepted = false;
  DialogTexts Gdpr{"Information", "By pressing Accept you confirm that you agree with Terms of Use.", "Accept",
                   "Terms of Use"};
  // The device region for the show event; the locale's by default.
  std::function<std::string()> regionCode;
  DialogTexts PrivacyLinks{"Information", "Terms of Use & Terms of Use", "Terms of Use", "Terms of Use"};

  // Asks unless already accepted; `firstCall` also reports the showing.
  void TryShowGdprPopup(bool firstCall);
  void ShowLinksTermsAndPrivacy();
  void OnDialogPopupCompleteTermsAccept(DialogResult state);
  void OnDialogPopupCompleteLinks(DialogResult state);

 private:
  void Show(const DialogTexts& texts, void (PrivacyPolicy::*onResult)(DialogResult));
  void OpenDocument(const std::string& url);
  void Send(const std::string& name, bool withCountry);
  World& world_;
  // Each dialog answers the request it was shown for; a newer one replaces it.
  int request_ = 0;
};

}  // namespace fw
