#pragma once
// The description on a bomb template's root: its modules, required count,
// countdown and penalty, and its crate group.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "bomb/module_class.h"

namespace fw {

class ModuleCompletionSpecialEvent;

class BombInfo : public Component {
  FW_COMPONENT(BombInfo)
 public:
  int m_SublevelIndex = 0;
  int modulesToSolve = 1;
  std::vector<ModuleClass*> _modules;
  std::vector<int> mandatoryModulesID;
  float extraTime = 0.f;
  bool useExtraTime = true;
  bool fixedModuleOrder = false;
  GameObject* blockingPanel = nullptr;
  float m_PenaltyDeltaTime = 3.f;
  bool hasExtraInstruction = false;
  std::string extraInstructions;
  ModuleCompletionSpecialEvent* specialEvent = nullptr;

  int SublevelIndex() const { return m_SublevelIndex; }
  const std::vector<ModuleClass*>& modules() const { return _modules; }
  int ModuleCount() const { return static_cast<int>(_modules.size()); }

  // Adds the listeners to every module (existing listeners stay).
  void SetupModuleCompletion(std::function<void(ModuleClass*)> onSuccess,
                             std::function<void(ModuleClass*)> onFailed);
  void DeactivateModules();
};

// A group of modules that opens the bomb's crate when all are completed.
class ModuleCompletionSpecialEvent : public Component {
  FW_COMPONENT(ModuleCompletionSpecialEvent)
 public:
  std::vector<ModuleClass*> modules;
  bool usedInstructions = false;
  // Callbacks set up by the controller (scene data cannot name code).
  Event<> completionEvent;

  virtual void SetupModules();
  virtual void OnModuleCompletion();
  virtual void OnCompleted();

 protected:
  void Awake() override { SetupModules(); }

 private:
  bool CheckForCompletion() const;
};

// On the crate: opens it when its special event fires.
class ModuleSpecialEventHelper : public Component {
  FW_COMPONENT(ModuleSpecialEventHelper)
 public:
  enum class EventType : std::int32_t { OpenCrate = 0 };
  EventType eventType = EventType::OpenCrate;

  void ActivateSpecialEvent();
  void OpenCrate();

 protected:
  void Awake() override;

 private:
  class Animator* animator_ = nullptr;
};

}  // namespace fw
