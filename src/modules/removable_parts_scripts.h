#pragma once
// A part that goes through its visual states one tap each: a cap, a plug, a
// fuse, a coloured press button or a toy piece. After the last state it shows
// its used look (if it has one) and is done.
#include <glm/glm.hpp>

#include <string>
#include <vector>

#include "bomb/module_class.h"

namespace fw {

class RemovablePartsScripts : public ModuleClass {
  FW_COMPONENT(RemovablePartsScripts)
 public:
  GameObject* partStates = nullptr;  // parent of the states, in order
  GameObject* usedState = nullptr;   // may be absent
  GameObject* pressParticles = nullptr;
  std::vector<GameObject*> partState;
  int numberOfTapsNeeded = 1;
  glm::vec4 imageColor{1.f};
  std::string colorName;
  bool popOut = false;   // pops out (remove sound) rather than being pressed
  bool toyPart = false;  // the instructions show its picture alone

  void Interact(GameObject* interactObject) override;
  InstructionEntry DescribeInstruction() const override;

  void GetPartStates();
  void PullPart();

 protected:
  void Awake() override;

 private:
  void ShowState(int index, bool shown);
};

}  // namespace fw
