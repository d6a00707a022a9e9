#pragma once
// The settings: sound, vibration and the colour names on the bomb, each a
// two-state button saved as soon as it changes; the language, a button that
// steps through the texts' languages (kept, and shown at once); and the links to the
// privacy and terms documents. The panel listens to its toggles only while
// it is shown. The buttons it binds are its own children, so they go with it.
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "meta/user_commands.h"

namespace fw {

class GameObject;
class UiButton;
class User;

// A button with an on and an off look.
class ToggleButton : public Component {
  FW_COMPONENT(ToggleButton)
 public:
  Event<bool> OnToggleEvent;  // the new state, on presses only
  bool IsEnable = true;
  GameObject* m_enable = nullptr;   // the on look
  GameObject* m_disable = nullptr;  // the off look
  UiButton* button = nullptr;       // its own when not set

  void OnClick();
  // Sets the state and its look without raising the event.
  void SetState(bool isEnable);

 protected:
  void Awake() override;

 private:
  void ShowLook();
  Event<>::Token clickToken_ = 0;
};

class SettingsPanel : public Component {
  FW_COMPONENT(SettingsPanel)
 public:
  GameObject* panel = nullptr;  // what shows and hides; its own object when not set
  ToggleButton* m_soundButton = nullptr;
  ToggleButton* m_vibrateButton = nullptr;
  ToggleButton* m_colourCueButton = nullptr;  // the colour names on the bomb
  UiButton* m_languageButton = nullptr;
  UiButton* m_privacyButton = nullptr;
  UiButton* m_termsButton = nullptr;
  UiButton* m_closeButton = nullptr;

  void Initialize(User* user, SaveUserCommand::Factory saveUserCommandFactory);
  void ShowPanel();
  void HidePanel();
  bool IsShown() const;
  void SoundButtonToggle(bool isEnabled);
  void VibrationButtonToggle(bool isEnabled);
  void ColourCueToggle(bool isEnabled);
  // The next language of the texts, kept as the player's choice.
  void NextLanguage();
  // A short buzz, when vibration is on.
  void Vibration();
  void ShowPrivacyPolicy();
  void ShowTermsOfUse();

 protected:
  void Awake() override;

 private:
  GameObject* Panel();
  void Save();
  void OpenDocument();
  User* m_user = nullptr;
  SaveUserCommand::Factory m_saveUser;
  Event<bool>::Token soundToken_ = 0, vibrateToken_ = 0, cueToken_ = 0;
  Event<>::Token privacyToken_ = 0, termsToken_ = 0, closeToken_ = 0, languageToken_ = 0;
};

class ShowSettingsScreenButton : public Component {
  FW_COMPONENT(ShowSettingsScreenButton)
 public:
  SettingsPanel* m_settingsPanel = nullptr;
  UiButton* button = nullptr;  // its own when not set
  void OnClickShowSettings();

 protected:
  void Awake() override;

 private:
  Event<>::Token clickToken_ = 0;
};

}  // namespace fw
