#pragma once
// A clock face with one hour hand, a button that moves the hand on by an hour
// and a confirm button: confirming on the hour the instructions name
// completes the module, confirming on another hour is a failure.
#include <vector>

#include "bomb/module_class.h"

namespace fw {

class ClockScript : public ModuleClass {
  FW_COMPONENT(ClockScript)
 public:
  int hourPosition = 12;
  int desiredHour = 1;
  GameObject* hourPointer = nullptr;
  GameObject* hourChangeButton = nullptr;
  GameObject* confirmButton = nullptr;
  GameObject* buttonUsedState = nullptr;
  std::vector<GameObject*> materialsToChangeColor;
  GameObject* pressParticles = nullptr;

  void Interact(GameObject* interactObject) override;
  InstructionEntry DescribeInstruction() const override;

  void SetSpecificHour(int hour);
  void AddHour();
  bool CheckHourPosition() const { return hourPosition == desiredHour; }

 protected:
  void Awake() override;
};

}  // namespace fw
