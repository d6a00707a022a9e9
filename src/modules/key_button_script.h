#pragma once
// A key turned through a fixed series of positions, one tap each; reaching
// the last position completes the module.
#include <glm/glm.hpp>

#include <string>
#include <vector>

#include "bomb/module_class.h"

namespace fw {

class KeyButtonScript : public ModuleClass {
  FW_COMPONENT(KeyButtonScript)
 public:
  std::vector<GameObject*> states = std::vector<GameObject*>(3, nullptr);
  GameObject* pressParticles = nullptr;
  int currentState = 0;
  glm::vec4 imageColor{1.f};
  std::string colorName;

  void Interact(GameObject* interactObject) override;

  void Use();
  // Shows the current position and hides every other one.
  void ChangeState();

 protected:
  void Awake() override;
};

}  // namespace fw
