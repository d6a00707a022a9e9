#pragma once
// A clock face with one hour hand, a button that moves the hand on by an hour
// and a confirm button: confirming on the hour the instructions name
// completes the module, confirming on another hour is a failure.
#include <vector>

#include "engine/animation/tweens.h"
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
  // The angle the hand shows now (mid-sweep after a press).
  float shownHandAngle() const { return handAngle_; }

 protected:
  void Awake() override;

 private:
  void ShowHand(float degrees);

  float handAngle_ = 0.f;
  // Owned by the hand: a clock destroyed mid-sweep ends its tween with it.
  Tweens::Id handSweep_ = 0;
};

}  // namespace fw
