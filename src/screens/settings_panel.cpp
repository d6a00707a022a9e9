/*
 * Turns presses on the settings buttons into changes of the user model, the colour cue service and
 * the language table. A ToggleButton flips its own state and raises OnToggleEvent; SettingsPanel
 * subscribes in ShowPanel, writes the new value where it belongs, and unsubscribes in HidePanel.
 * Initialize has to come before ShowPanel, or the sound and vibration toggles show their previous
 * look and their presses are not stored. The plain buttons are bound in Awake instead.
 */
#include "screens/settings_panel.h"

#include "bomb/colour_cue.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/platform/url_opener.h"
#include "engine/prefs/preferences.h"
#include "engine/ui/ui_button.h"
#include "meta/localization.h"
#include "meta/user.h"
#include "screens/haptic.h"
#include "screens/privacy_policy.h"

namespace fw {

namespace {
constexpr long kToggleBuzzMilliseconds = 25;
}  // namespace

// ---- ToggleButton ----

void ToggleButton::Awake() {
  if (!button) button = gameObject().GetComponent<UiButton>();
  if (button) button->onClick.Replace(clickToken_, [this] { OnClick(); });
  ShowLook();
}

void ToggleButton::ShowLook() {
  if (m_enable) m_enable->SetActive(IsEnable);
  if (m_disable) m_disable->SetActive(!IsEnable);
}

// The state flips before the event goes out, so a listener that reads IsEnable sees the same value
// it is passed.
void ToggleButton::OnClick() {
  IsEnable = !IsEnable;
  ShowLook();
  OnToggleEvent(IsEnable);
}

void ToggleButton::SetState(bool isEnable) {
  IsEnable = isEnable;
  ShowLook();
}

// ---- SettingsPanel ----

void SettingsPanel::Awake() {
  if (m_privacyButton) m_privacyButton->onClick.Replace(privacyToken_, [this] { ShowPrivacyPolicy(); });
  if (m_termsButton) m_termsButton->onClick.Replace(termsToken_, [this] { ShowTermsOfUse(); });
  if (m_closeButton) m_closeButton->onClick.Replace(closeToken_, [this] { HidePanel(); });
  if (m_languageButton) m_languageButton->onClick.Replace(languageToken_, [this] { NextLanguage(); });
}

GameObject* SettingsPanel::Panel() { return panel ? panel : &gameObject(); }

// An inactive parent counts as hidden too. The fallback is written out here because Panel() is not
// const.
bool SettingsPanel::IsShown() const { return (panel ? panel : &gameObject())->activeInHierarchy(); }

// The user is kept as a raw pointer and must stay alive as long as the panel may use it.
void SettingsPanel::Initialize(User* user, SaveUserCommand::Factory saveUserCommandFactory) {
  m_user = user;
  m_saveUser = saveUserCommandFactory;
}

void SettingsPanel::ShowPanel() {
  Panel()->SetActive(true);
  if (m_soundButton) m_soundButton->OnToggleEvent.Replace(soundToken_, [this](bool on) { SoundButtonToggle(on); });
  if (m_vibrateButton)
    m_vibrateButton->OnToggleEvent.Replace(vibrateToken_, [this](bool on) { VibrationButtonToggle(on); });
  if (m_colourCueButton)
    m_colourCueButton->OnToggleEvent.Replace(cueToken_, [this](bool on) { ColourCueToggle(on); });
  // SetState raises no event, so filling in the stored values does not save them again.
  if (m_user) {
    if (m_soundButton) m_soundButton->SetState(m_user->UserModel().SoundEnabled);
    if (m_vibrateButton) m_vibrateButton->SetState(m_user->UserModel().VibrationEnabled);
  }
  if (m_colourCueButton) m_colourCueButton->SetState(ColourCue::OnIn(world()));
}

void SettingsPanel::HidePanel() {
  if (m_soundButton) m_soundButton->OnToggleEvent.Remove(soundToken_);
  if (m_vibrateButton) m_vibrateButton->OnToggleEvent.Remove(vibrateToken_);
  if (m_colourCueButton) m_colourCueButton->OnToggleEvent.Remove(cueToken_);
  Panel()->SetActive(false);
}

void SettingsPanel::Save() {
  // A default-made factory has no storage or user, and then the change stays in memory.
  if (m_saveUser.storage && m_saveUser.user) m_saveUser.Create()->Execute();
}

void SettingsPanel::SoundButtonToggle(bool isEnabled) {
  if (!m_user) return;
  m_user->UserModel().SoundEnabled = isEnabled;
  Save();
}

void SettingsPanel::VibrationButtonToggle(bool isEnabled) {
  if (!m_user) return;
  m_user->UserModel().VibrationEnabled = isEnabled;
  Save();
  // Runs after the new value is written, since Vibration reads it back: switching on buzzes as a
  // sample, switching off stays silent.
  Vibration();
}

void SettingsPanel::ColourCueToggle(bool isEnabled) {
  // This setting lives in the world's service, not in the user model, so it needs neither m_user
  // nor Save.
  if (ColourCue* cue = world().GetService<ColourCue>()) cue->Set(isEnabled);
}

void SettingsPanel::NextLanguage() {
  Localization* table = Localization::Of(world());
  if (!table) return;
  table->SetLanguage(table->NextLanguage());
  // Stores what the table reports after the switch, so the preference matches the language in use.
  world().preferences().SetString(Localization::kPreferenceKey, table->language());
}

void SettingsPanel::Vibration() {
  if (m_user && m_user->UserModel().VibrationEnabled) Haptic::Vibrate(world(), kToggleBuzzMilliseconds);
}

void SettingsPanel::OpenDocument() {
  const PrivacyPolicy* policy = PrivacyPolicy::Of(world());
  UrlOpener* opener = world().GetService<UrlOpener>();
  if (policy && opener) opener->Open(policy->PrivacyPolicyUrl);
}

void SettingsPanel::ShowPrivacyPolicy() { OpenDocument(); }
void SettingsPanel::ShowTermsOfUse() { OpenDocument(); }

// ---- ShowSettingsScreenButton ----

void ShowSettingsScreenButton::Awake() {
  if (!button) button = gameObject().GetComponent<UiButton>();
  if (button) button->onClick.Replace(clickToken_, [this] { OnClickShowSettings(); });
}

void ShowSettingsScreenButton::OnClickShowSettings() {
  if (m_settingsPanel) m_settingsPanel->ShowPanel();
}

}  // namespace fw
