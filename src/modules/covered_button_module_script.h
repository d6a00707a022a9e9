#pragma once
// A button under a hinged cover: the first tap opens the cover, the second
// presses the button and completes the module.
#include <string>
#include <vector>

#include "bomb/module_class.h"

namespace fw {

class Animator;

class CoveredButtonModuleScript : public ModuleClass {
  FW_COMPONENT(CoveredButtonModuleScript)
 public:
  GameObject* buttonUp = nullptr;
  GameObject* buttonPressed = nullptr;
  GameObject* pressParticles = nullptr;
  std::string instructionsName;
  bool isCovered = true;
  Animator* coverAnimator = nullptr;
  std::vector<GameObject*> materialsToChangeColor;

  void Interact(GameObject* interactObject) override;
  InstructionEntry DescribeInstruction() const override;
  void ResetModule() override;

  void SetPressedButtonColor();
  void Use();

 protected:
  void Awake() override;
};

}  // namespace fw
