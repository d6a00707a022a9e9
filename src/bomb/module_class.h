#pragma once
// The contract every puzzle module implements: activation, tap detection
// through ray casts, interaction with its parts, completion and failure.
#include <glm/glm.hpp>

#include <string>
#include <vector>

#include "engine/assets/data_finding.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/physics/bounds.h"
#include "bomb/game_types.h"
#include "bomb/instruction_entry.h"

namespace fw {

class RoundView;
class ComponentRegistry;

class ModuleClass : public Component {
 public:
  ModuleClass() = default;

  // Data (in declaration order).
  bool specialEventModule = false;
  GameObject* specialEventObject = nullptr;
  bool moduleActive = false;
  bool isBlockedByPanel = false;
  ModuleType moduleType = ModuleType::None;
  bool groupInfo = false;
  float startTouchTime = 0.f, endTouchTime = 0.f, touchTime = 0.f;
  glm::vec3 touchStartPosition{0.f}, touchEndPosition{0.f};
  float tapMaxDistance = 25.f;
  float clickStartTime = 0.f, clickEndTime = 0.f, clickTime = 0.f;
  bool clickStarted = false;
  float tapMaxTime = 0.2f;
  bool touchstarted = false;
  float moduleTime = 3.f;
  bool completed = false;
  std::string instructionImage;
  std::string label;
  std::vector<Ref<GameObject>> interactableObjects;
  // The colour cue of a module whose colour decides its step: the words the
  // instruction entry shows and the mark on the bomb (a child object, shown
  // only while the player's colour cue is on).
  std::string colourCue;
  GameObject* colourCueLabel = nullptr;

  Event<ModuleClass*> OnCompleted;
  Event<ModuleClass*> OnFailed;

  // Virtual operations, in slot order after the per-frame step.
  void Update() override;  // the per-frame step; the controller calls it too
  virtual void Demine() {}
  virtual std::string GetLabel() const { return label; }
  virtual void Tap(glm::vec3 touchPosition);
  virtual void Interact(GameObject* interactObject);
  virtual void SetInteractionArray(const std::vector<GameObject*>& newArray);
  virtual void CompletedModule();
  virtual void FailedModule();
  // Tells the player which tool the action needs (the tip line under the bomb).
  virtual void ShowTip(Tool ntool);
  virtual void HideTip();
  virtual void HoldModule(bool isHolding);
  virtual void ResetModule();
  // This module's step in the instructions list. The base shows the kind's
  // drawing with the module's picture; kinds drawn without one, or with a
  // caption or a colour, say so in their own override.
  virtual InstructionEntry DescribeInstruction() const;

  void StartModule() { moduleActive = !completed; }
  void DeactivateModule() { moduleActive = false; }
  bool IsCompleted() const { return completed; }
  std::string Label() const { return GetLabel(); }
  void TapVerification();
  Bounds GetColliderBounds() const;
  int GetInnerPartsCount() const { return static_cast<int>(interactableObjects.size()); }
  // The i-th interactable part (null when out of range or destroyed), and
  // all of them in order.
  GameObject* InteractablePart(size_t i) const { return i < interactableObjects.size() ? interactableObjects[i].get() : nullptr; }
  std::vector<GameObject*> InteractableParts() const;
  Bounds GetInnerPartBounds(int i) const;

  // The fields every module shares, for the component registry.
  template <typename T, typename B>
  static void DescribeBase(B& b) {
    b.Field("specialEventModule", &T::specialEventModule)
        .Field("specialEventObject", &T::specialEventObject)
        .Field("isBlockedByPanel", &T::isBlockedByPanel)
        .Field("moduleType", &T::moduleType)
        .Field("groupInfo", &T::groupInfo)
        .Field("tapMaxDistance", &T::tapMaxDistance)
        .Field("tapMaxTime", &T::tapMaxTime)
        .Field("moduleTime", &T::moduleTime)
        .Field("instructionImage", &T::instructionImage)
        .Field("label", &T::label)
        .Field("interactableObjects", &T::interactableObjects)
        .Field("colourCue", &T::colourCue)
        .Field("colourCueLabel", &T::colourCueLabel);
  }

 protected:
  // Derived starts call this: it also shows or hides the colour cue.
  void Start() override;
  // The round this module plays in (null while no controller is alive).
  RoundView* Round() const;
  // False while the instructions list covers the bomb: a press begun then
  // is the list's (it closes it), and its release must not work the module
  // under the finger either.
  bool PressMayBegin() const;
};

// Value checks of a module's shared fields; `entry` names the module inside
// `file` ("object 'Clock' component 'ClockScript'").
DataFindings CheckModuleValues(const ModuleClass& module, const std::string& file, const std::string& entry);

}  // namespace fw
