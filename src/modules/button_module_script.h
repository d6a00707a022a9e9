#pragma once
// The press button (tapped once per look, optionally behind a cover that the
// first tap opens) and, with `haveToHold`, the hold button: pressed and held
// for longer than `timeToHold`, with a seconds read-out, a filling bar and a
// rising hum; letting go too early is a failure of the module.
#include <glm/glm.hpp>

#include <string>
#include <vector>

#include "engine/routines/routine.h"
#include "bomb/module_class.h"

namespace fw {

class Animator;
class AudioSource;
class MeshRenderer;
class User;

class ButtonModuleScript : public ModuleClass {
  FW_COMPONENT(ButtonModuleScript)
 public:
  User* m_user = nullptr;  // injected; taken from the world when left empty
  GameObject* partStates = nullptr;
  GameObject* usedState = nullptr;
  GameObject* pressParticles = nullptr;
  GameObject* completionEffect = nullptr;
  MeshRenderer* holdProgressionBar = nullptr;
  std::vector<GameObject*> partState;
  int numberOfTapsNeeded = 1;
  glm::vec4 imageColor{1.f};
  std::string colorName;
  bool haveToHold = false;
  float timeToHold = 2.f;
  float holdingTime = 0.f;
  bool holdedCorrectly = false;
  bool ready = false;
  bool covered = false;
  Animator* coverAnimator = nullptr;
  GameObject* holdingTimeTxt = nullptr;
  std::vector<GameObject*> materialsToChangeColor;
  AudioSource* holdButtonAudio = nullptr;
  std::string m_ShaderPropertyCutoff = "_Cutoff";

  void Update() override;
  void Interact(GameObject* interactObject) override;
  InstructionEntry DescribeInstruction() const override;
  void ResetModule() override;

  void GetPartStates();
  void HoldVerification();
  void HoldingButton(bool isHolding);
  void UpdateHoldingFeedback();
  void Use();
  Routine PlayCompletionEffect();

 protected:
  void Awake() override;

 private:
  void CreateInteractionArray() { SetInteractionArray({&gameObject()}); }
  // The look shown now, or null once every look is used.
  GameObject* CurrentLook() const;
  void SetPartColor(const glm::vec4& color);
  bool Pressing() const { return touchstarted || clickStarted; }
  bool SoundEnabled() const;
  void SetReadout(const std::string& text);
};

}  // namespace fw
