#pragma once
// A wire that is cut with the cutter: the intact mesh gives way to the cut
// one, with a shower of sparks.
#include <glm/glm.hpp>

#include <string>

#include "bomb/module_class.h"

namespace fw {

class WireScript : public ModuleClass {
  FW_COMPONENT(WireScript)
 public:
  GameObject* normalVersionMesh = nullptr;
  GameObject* cutVersionMesh = nullptr;
  GameObject* sparkParticles = nullptr;  // a burst where the cutter bites; optional
  glm::vec4 color{1.f};  // as the instructions show it
  std::string colorName;

  // Cuts without asking for the cutter (the tutorial's shortcut).
  void Demine() override;
  void Interact(GameObject* interactObject) override;
  InstructionEntry DescribeInstruction() const override;
  void ResetModule() override;

  // The visual change only.
  void CutWire();
  // The intact wire's material colour, kept in `color`.
  glm::vec4 GetColor();

 protected:
  void Awake() override;

 private:
  void Cut();
};

}  // namespace fw
