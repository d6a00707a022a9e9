#pragma once
// A pin the player drags out: it follows the finger up to a limit, a release
// after a drag longer than `pullDistance` pulls it out, a shorter one lets it
// snap back. The bomb does not turn while the pin is held.
#include <glm/glm.hpp>

#include "bomb/module_class.h"

namespace fw {

class PullModuleScript : public ModuleClass {
  FW_COMPONENT(PullModuleScript)
 public:
  float pulledValue = 0.f;
  GameObject* pullObject = nullptr;
  float pullDistance = 2.f;  // screen pixels; 10 % of the screen width from creation on
  glm::vec3 pullDirection{0.f, 0.f, 1.f};
  glm::vec3 restPosition{0.f};
  float pulledObjectPositionVariation = 5.f;

  void Update() override;
  void ResetModule() override;

  void PullVerification();
  void SetObjectPosition();
  void ResetObjectPosition();
  void CheckCompletion();

 protected:
  void Awake() override;

 private:
  void StartPinFlight();
};

}  // namespace fw
