#pragma once
// A push button beside a bar gauge: holding the button fills the gauge,
// letting go drains it at the same rate, and the module completes the moment
// the gauge is full (its lamp turns from grey to green).
#include <string>

#include "engine/routines/routine.h"
#include "bomb/module_class.h"

namespace fw {

class Animator;
class ButtonPress;
class TextMesh;

class PressureMeterModule : public ModuleClass {
  FW_COMPONENT(PressureMeterModule)
 public:
  std::string pressureLabel;
  TextMesh* labelText = nullptr;
  GameObject* fillBar = nullptr;
  Animator* fillBarAnimator = nullptr;
  std::string fillBarAnimationClip;  // a clip of `fillBarAnimator`
  GameObject* completeIndicator = nullptr;
  ButtonPress* button = nullptr;
  float totalHoldingTime = 3.f;
  float fillBarOriginalSize = 1.f;
  float fillBarOriginalPosition = 1.f;
  float holdingTime = 0.f;
  bool filling = false;

  void Update() override;
  std::string GetLabel() const override { return pressureLabel; }
  void CompletedModule() override;
  InstructionEntry DescribeInstruction() const override;
  void ResetModule() override;

  void HoldVerification();
  void HoldingButton(bool isHolding);
  Routine FillBar(bool increase);
  void SetAnimation(float time);

 protected:
  void Awake() override;

 private:
  void SetAnimatorEnabled(bool on);
  void SetLamp(const glm::vec4& color);
};

}  // namespace fw
