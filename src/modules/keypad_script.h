#pragma once
// A keypad whose code is drawn when the bomb is made and printed on a clue
// label: typing the code's fourth digit, or confirming the correct code,
// completes it; confirming anything else shows "FAIL".
#include <string>
#include <vector>

#include "bomb/module_class.h"

namespace fw {

class KeypadScript : public ModuleClass {
  FW_COMPONENT(KeypadScript)
 public:

  std::string m_password;
  std::string input;
  GameObject* displayText = nullptr;
  GameObject* clueText = nullptr;
  GameObject* buttons = nullptr;
  GameObject* confirmButton = nullptr;
  GameObject* clearButton = nullptr;
  std::vector<GameObject*> keypadButtons;
  int m_RandoMaxNumber = 4;
  GameObject* pressedButton = nullptr;
  float pressedDuration = 0.1f;

  void Interact(GameObject* interactObject) override;
  void ResetModule() override;

  void RandomizePassword();
  void GetKeypadButtons();
  void AnimateButtonPress();
  void ReturnButtonToPosition();
  void UpdateInputText(const std::string& newText);
  void AddInput(GameObject* inputButton);
  void ClearInput();
  bool CheckPassword() const { return input == m_password; }

 protected:
  void Awake() override;

 private:
  void CreateInteractionArray();
};

}  // namespace fw
