/*
 * Keeps the on/off state and the two looks that show it. Interact goes through Use, which flips
 * the state and completes the module only while it is off.
 */
#pragma once
// A labelled switch that one tap turns on for good.
#include <string>

#include "bomb/module_class.h"

namespace fw {

class TextMesh;

class ToggleSwitchModuleScript : public ModuleClass {
  FW_COMPONENT(ToggleSwitchModuleScript)
 public:
  std::string switchLabel;
  TextMesh* labelText = nullptr;
  GameObject* OffState = nullptr;
  GameObject* OnState = nullptr;
  bool isOn = false;

  std::string GetLabel() const override { return switchLabel; }
  void Interact(GameObject* interactObject) override;
  InstructionEntry DescribeInstruction() const override;

  void Use();
  // Flips either way; the guard against switching back is in Use.
  void SwitchState();

 protected:
  void Awake() override;
  void Start() override;

 private:
  void ShowState();
};

}  // namespace fw
