#pragma once
// A plate held by screws in front of other modules. Each screwdriver tap backs
// a screw out a step with a puff of particles; a screw out of taps flies off,
// and once every screw is gone the plate flies off too. Taking the plate off
// is no step of the bomb: the controller is not told.
#include <vector>

#include "bomb/module_class.h"

namespace fw {

class BlockingPanelScript : public ModuleClass {
  FW_COMPONENT(BlockingPanelScript)
 public:
  static constexpr float kTurnDegrees = 30.f;  // per tap, about the screw's own Z
  static constexpr float kBackOut = 0.08f;     // per tap, along the screw's own Z

  GameObject* screws = nullptr;  // parent of the screws
  GameObject* panel = nullptr;   // the plate; carries an ObjectVisualRemoval
  int tapsToUnscrew = 3;
  GameObject* screwParticles = nullptr;  // template of the puff made at every turn
  std::vector<GameObject*> screw;
  std::vector<int> screwTaps;
  std::vector<bool> screwsState;  // true while the screw is in place

  void Interact(GameObject* interactObject) override;
  // Takes the plate off instead of reporting the panel as a solved module.
  void CompletedModule() override;

  void GetScrews();
  void SetScrewTapsArray();
  void RemoveScrew(GameObject* screwObject);
  void CheckScrews();

 protected:
  void Start() override;

 private:
  void Puff(GameObject& screwObject);
};

}  // namespace fw
