#pragma once
// The first-run tutorial: four one-time hints, each a darkened backdrop that
// fades in, a pointer on the thing to press and a button over it. Each hint
// is one Tutorial on the screen it belongs to; the player's progress is the
// last step done, kept under the "tutorial" preference. A hint whose step is
// done removes itself.
#include <glm/glm.hpp>

#include <string_view>

#include "engine/core/component.h"
#include "engine/core/object_ref.h"

namespace fw {

class CashMachineCalculation;
class GameObject;
class IPreferences;
class ModuleClass;
class RectTransform;
class UiButton;
class UiImage;
class User;
class Workshop;
class World;

enum class ETutorStep {
  undefined = 0,
  tapToRefuse = 1,  // the first wire
  workshopButton = 2,
  upgradeWorkshop = 3,
  cashboxIncome = 4,
};

// The shown and closed events of a step (empty outside 1..4).
std::string_view TutorialShownEvent(int step);
std::string_view TutorialClosedEvent(int step);

class Tutorial : public Component {
  FW_COMPONENT(Tutorial)
 public:
  static constexpr const char* kKey = "tutorial";
  static constexpr int kLastStep = static_cast<int>(ETutorStep::cashboxIncome);

  // The last step done, as stored (a value outside 0..4 is held to it).
  static int TutorialStep(const IPreferences& prefs);
  static void SetTutorialStep(IPreferences& prefs, int step);
  // Moves the key past hints a returning player has outgrown: step 1 for a
  // player past the first level, step 3 for a workshop already upgraded.
  static void CheckTutorial(IPreferences& prefs, int currentLevelIndex, int stepIndex);

  // ---- scene ----
  int m_currentStep = 0;
  glm::vec4 m_colorBackground{0.02f, 0.04f, 0.1f, 0.78f};
  float m_delayStartShowBackground = 1.f;
  float m_delayShowBackground = 2.f;
  float m_delayHideBackground = 2.f;
  RectTransform* m_target = nullptr;  // an interface element to point at
  GameObject* m_target3D = nullptr;   // a scene object to point at
  GameObject* m_tutorialObj = nullptr;  // the pointer
  GameObject* m_caption = nullptr;      // the words of the hint, shown with the pointer
  UiButton* m_buttonTutorial = nullptr;
  UiButton* m_upgradeWorkshop = nullptr;  // the workshop-upgrade hint's button underneath
  UiImage* m_backgroung = nullptr;        // the backdrop
  CashMachineCalculation* m_cashMachine = nullptr;

  Ref<ModuleClass> m_targetModule;  // the first hint's module
  bool m_ActiveHint = false;

  void Initialize(Workshop* data, User* user) {
    m_workshop = data;
    m_user = user;
  }

  void ShowTutorial();
  void HideTutorial();
  void HideTutorialForce();
  void OnDemineClick();
  // What the hint's button does for this step.
  void OnTutorialButton();
  void StartTutorial(float time);
  void FinishTutorial(float time);
  void CheckLifeTimeStep();
  void AnalyticsTutorialHide();

  bool IsStarting() const { return IsRunning(starting_); }
  bool IsFinishing() const { return IsRunning(finishing_); }
  // The button is up: the hint waits for its press.
  bool WaitsForPress() const;

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  // Starts the hint when its situation is met (the three self-started cases).
  void TryStartSelf();
  bool IsFirstRunSituation() const;
  void PlacePointer();
  void SetBackdrop(const glm::vec4& color);
  void SetShown(GameObject* object, bool shown);
  void ShowPointer(bool shown);
  IPreferences& prefs() const;
  Routine StartRoutine(float time);
  Routine FinishRoutine(float time);

  Workshop* m_workshop = nullptr;
  User* m_user = nullptr;
  RectTransform* rectTutorObj = nullptr;
  RoutineHandle starting_;
  RoutineHandle finishing_;
  bool hasStarted_ = false;
};

}  // namespace fw
