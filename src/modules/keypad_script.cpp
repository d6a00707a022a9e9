#include "modules/keypad_script.h"

#include <algorithm>
#include <chrono>

#include "engine/core/world.h"
#include "engine/random/random.h"
#include "bomb/round_view.h"
#include "modules/button_dial_helpers.h"
#include "modules/part_motion.h"

namespace fw {

namespace {
// Entry stops at four characters and is checked there, whatever the code length.
constexpr size_t kEntryLength = 4;

// Child 0 of a key is its raised look, child 1 its pressed look.
void ShowKeyPressed(GameObject* key, bool pressed) {
  if (!key) return;
  const Transform& t = key->transform();
  if (t.childCount() > 0) t.GetChild(0)->gameObject().SetActive(!pressed);
  if (t.childCount() > 1) t.GetChild(1)->gameObject().SetActive(pressed);
  // The shown look travels in from the other's height (or back up to it).
  constexpr float kKeyTravel = 0.012f;
  const int shown = pressed ? 1 : 0;
  if (t.childCount() > shown)
    PartMotion::Settle(&t.GetChild(shown)->gameObject(), {0.f, 0.f, pressed ? -kKeyTravel : kKeyTravel});
}
}  // namespace

void KeypadScript::Awake() {
  moduleType = ModuleType::Keypad;
  RandomizePassword();
  modules::SetText(clueText, m_password);
  GetKeypadButtons();
  CreateInteractionArray();
  UpdateInputText("");
}

void KeypadScript::RandomizePassword() {
  m_password.clear();
  // Seeded with the millisecond part of the clock, so bombs made apart differ.
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                      world().clock().UtcNow().time_since_epoch())
                      .count() %
                  1000;
  Random random(static_cast<std::uint64_t>(ms));
  for (int i = 0; i < m_RandoMaxNumber; ++i) m_password += std::to_string(random.Range(1, m_RandoMaxNumber + 1));
}

void KeypadScript::GetKeypadButtons() {
  keypadButtons.clear();
  if (!buttons) return;
  for (Transform* child : buttons->transform().children()) keypadButtons.push_back(&child->gameObject());
}

void KeypadScript::CreateInteractionArray() {
  std::vector<GameObject*> targets = keypadButtons;
  targets.push_back(confirmButton);
  targets.push_back(clearButton);
  SetInteractionArray(std::move(targets));
}

void KeypadScript::AnimateButtonPress() {
  ShowKeyPressed(pressedButton, true);
  Invoke(&KeypadScript::ReturnButtonToPosition, pressedDuration);
}

void KeypadScript::ReturnButtonToPosition() { ShowKeyPressed(pressedButton, false); }

void KeypadScript::UpdateInputText(const std::string& newText) { modules::SetText(displayText, newText); }

void KeypadScript::ClearInput() {
  input.clear();
  UpdateInputText(input);
}

void KeypadScript::AddInput(GameObject* inputButton) {
  if (input.size() < kEntryLength) {
    const auto it = std::find(keypadButtons.begin(), keypadButtons.end(), inputButton);
    input += std::to_string(it - keypadButtons.begin() + 1);
    UpdateInputText(input);
  }
  if (input.size() != kEntryLength) return;
  if (CheckPassword()) {
    UpdateInputText("OK");
    CompletedModule();
  } else {
    ClearInput();
  }
}

void KeypadScript::Interact(GameObject* interactObject) {
  ModuleClass::Interact(interactObject);
  // A key still down from a quick earlier tap comes up first: the delayed
  // return only knows the key pressed last.
  if (pressedButton && pressedButton != interactObject) ShowKeyPressed(pressedButton, false);
  pressedButton = interactObject;
  AnimateButtonPress();
  if (interactObject == clearButton) {
    ClearInput();
  } else if (interactObject == confirmButton) {
    if (CheckPassword()) {
      UpdateInputText("OK");
      CompletedModule();
    } else {
      UpdateInputText("FAIL");
      FailedModule();
    }
  } else {
    AddInput(interactObject);
  }
  HideTip();
  if (RoundView* round = Round()) round->PlayKeypadSound();
}

void KeypadScript::ResetModule() {
  completed = false;
  moduleActive = true;
  ClearInput();
}

}  // namespace fw
