/*
 * Runs one hint from waiting to removal. Awake hides the parts, Start or a later OnEnable calls
 * TryStartSelf, and StartRoutine fades in the backdrop and puts the button up last. A press goes
 * through OnTutorialButton, which closes the hint and passes the action on to the thing
 * underneath. Closing stores the step in the preference key, and CheckLifeTimeStep destroys the
 * object once the key has reached its step. The two routine handles tell which phase is running,
 * so OnDisable has to stop both.
 */
#include "instructions/tutorial.h"

#include <algorithm>

#include "ads/tolmar_ads_analytics.h"
#include "bomb/module_class.h"
#include "bomb/round_view.h"
#include "engine/camera/camera.h"
#include "engine/core/checked.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/prefs/preferences.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_image.h"
#include "workshop/cash_machine.h"
#include "workshop/workshop.h"

namespace fw {

namespace {

constexpr glm::vec4 kClear{0.f};
// Big enough to cover any screen whatever the canvas scale.
constexpr float kBackdropSize = 5000.f;

}  // namespace

// Shown and closed events interleave in one numbering: step n is 2n-1 when shown and 2n when
// closed, so step 3 gives 5 here and 6 in TutorialClosedEvent. An empty result tells the caller to
// send nothing.
std::string_view TutorialShownEvent(int step) {
  switch (step) {
    case 1: return "tut_1_wire_dimmed";
    case 2: return "tut_3_workshop_button_dimmed";
    case 3: return "tut_5_location_upgrade_dimmed";
    case 4: return "tut_7_cashbox_dimmed";
    default: return {};
  }
}

std::string_view TutorialClosedEvent(int step) {
  switch (step) {
    case 1: return "tut_2_wire_snipped";
    case 2: return "tut_4_workshop_button_tapped";
    case 3: return "tut_6_location_upgrade_tapped";
    case 4: return "tut_8_cashbox_tapped";
    default: return {};
  }
}

// ---- the key ------------------------------------------------------------------------

int Tutorial::TutorialStep(const IPreferences& prefs) {
  return ClampStored(prefs.GetInt(kKey, 0), 0, kLastStep, kKey);
}

void Tutorial::SetTutorialStep(IPreferences& prefs, int step) { prefs.SetInt(kKey, std::clamp(step, 0, kLastStep)); }

// Both branches can only raise the key. A player at level index 2 with key 1 goes to 3, which
// marks the workshop button hint done along with the upgrade hint; other step indices change
// nothing.
void Tutorial::CheckTutorial(IPreferences& prefs, int currentLevelIndex, int stepIndex) {
  const int key = TutorialStep(prefs);
  if (stepIndex == static_cast<int>(ETutorStep::upgradeWorkshop)) {
    if (currentLevelIndex > 1 && key <= 2) SetTutorialStep(prefs, 3);
  } else if (stepIndex == static_cast<int>(ETutorStep::tapToRefuse)) {
    if (currentLevelIndex > 0 && key == 0) SetTutorialStep(prefs, 1);
  }
}

IPreferences& Tutorial::prefs() const { return const_cast<World&>(world()).preferences(); }

// ---- life cycle ----------------------------------------------------------------------

void Tutorial::Awake() {
  if (m_tutorialObj) rectTutorObj = m_tutorialObj->GetComponent<RectTransform>();
  if (m_buttonTutorial) m_buttonTutorial->onClick.Add([this] { OnTutorialButton(); });
  // Nothing of the hint shows until it starts.
  ShowPointer(false);
  if (m_buttonTutorial) SetShown(&m_buttonTutorial->gameObject(), false);
  if (m_backgroung) SetShown(&m_backgroung->gameObject(), false);
  // The parts are hidden first, so a hint whose step is already done shows nothing while it is
  // being removed.
  CheckLifeTimeStep();
}

void Tutorial::Start() {
  // From here on OnEnable may start the hint by itself when its screen comes back.
  hasStarted_ = true;
  CheckLifeTimeStep();  // the controller may have moved the key on since Awake
  TryStartSelf();
}

void Tutorial::OnEnable() {
  // The first activation waits for Start: every other object is awake by then.
  if (hasStarted_) TryStartSelf();
}

void Tutorial::OnDisable() {
  // A screen that goes away takes its hint with it: a closing hint closes at
  // once, one still fading in starts over when the screen comes back.
  const bool finishing = IsFinishing();
  // Whether a close was under way is read above, because stopping finishing_ makes IsFinishing
  // false.
  StopRoutine(starting_);
  StopRoutine(finishing_);
  if (gameObject().DestroyRequested()) return;  // going away with its screen
  ShowPointer(false);
  if (m_buttonTutorial) SetShown(&m_buttonTutorial->gameObject(), false);
  if (m_backgroung) SetShown(&m_backgroung->gameObject(), false);
  // FinishRoutine stores the step before its first wait, so this check removes the hint instead of
  // leaving it to start again.
  if (finishing) CheckLifeTimeStep();
}

bool Tutorial::IsFirstRunSituation() const {
  const RoundView* round = RoundView::Of(const_cast<World&>(world()));
  return m_currentStep == static_cast<int>(ETutorStep::tapToRefuse) && TutorialStep(prefs()) == 0 && round &&
         round->CurrentLevel() == 0;
}

// A hint that is fading in, closing or waiting for its press is left alone, so enabling it again
// cannot restart it. The workshop button step has no case here and needs ShowTutorial or
// StartTutorial.
void Tutorial::TryStartSelf() {
  if (gameObject().DestroyRequested() || IsStarting() || IsFinishing() || WaitsForPress()) return;
  const int key = TutorialStep(prefs());
  const RoundView* round = RoundView::Of(world());
  const int level = round ? round->CurrentLevel() : 0;
  bool start = false;
  if (IsFirstRunSituation()) {
    start = true;
  } else if (key == 1 && m_upgradeWorkshop && m_currentStep == static_cast<int>(ETutorStep::upgradeWorkshop) &&
             m_workshop) {
    const WorkshopData& d = m_workshop->Data();
    // The workshop level, its coefficient and the cash machine must all stand at 1; a single
    // upgrade in any of them keeps the hint back.
    start = d.Level().Value() == 1 && d.LevelCoefficient().Value() == 1 && d.CashMachine.Level == 1;
  } else if (key == 3 && m_currentStep == static_cast<int>(ETutorStep::cashboxIncome) && round && level > 3) {
    // Reached from a current level of 4 up, and only with a round present.
    start = true;
    if (m_cashMachine) m_cashMachine->PlayAnimation();
  }
  if (start) StartTutorial(m_delayShowBackground);
}

void Tutorial::CheckLifeTimeStep() {
  // A hint with step 0 is met by any key, since the key is held to 0 or more, and so goes at its
  // first check. The DestroyRequested test keeps repeated calls from asking twice.
  if (TutorialStep(prefs()) >= m_currentStep && !gameObject().DestroyRequested()) world().Destroy(&gameObject());
}

// ---- showing and closing -----------------------------------------------------------

void Tutorial::SetShown(GameObject* object, bool shown) {
  if (object && object->activeSelf() != shown) object->SetActive(shown);
}

void Tutorial::SetBackdrop(const glm::vec4& color) {
  if (m_backgroung) m_backgroung->color = color;
}

void Tutorial::ShowPointer(bool shown) {
  SetShown(m_tutorialObj, shown);
  SetShown(m_caption, shown);
}

bool Tutorial::WaitsForPress() const {
  return m_buttonTutorial && m_buttonTutorial->gameObject().activeSelf() && !IsFinishing() &&
         gameObject().activeInHierarchy();
}

void Tutorial::ShowTutorial() { StartTutorial(m_delayShowBackground); }

void Tutorial::StartTutorial(float time) {
  if (!gameObject().activeInHierarchy()) return;
  // Replaces a fade-in already running, so a second call starts the hint over from a clear
  // backdrop.
  RestartRoutine(starting_, StartRoutine(time));
}

void Tutorial::FinishTutorial(float time) {
  // A start still running would go on to put the button up over a closing hint, so it is stopped
  // first.
  StopRoutine(starting_);
  if (!gameObject().activeInHierarchy()) {
    // No frames to fade over: close at once.
    ShowPointer(false);
    if (m_buttonTutorial) SetShown(&m_buttonTutorial->gameObject(), false);
    // Stored before CheckLifeTimeStep, which destroys the hint only when the key has reached its
    // step. With the key at 3, closing step 1 leaves 3.
    SetTutorialStep(prefs(), std::max(TutorialStep(prefs()), m_currentStep));
    if (m_backgroung) SetShown(&m_backgroung->gameObject(), false);
    CheckLifeTimeStep();
    return;
  }
  RestartRoutine(finishing_, FinishRoutine(time));
}

// Uses the first source that is set: m_target, then the module, then m_target3D; with none the
// pointer stays where it is. StartRoutine calls this on each frame of the fade, so a moving target
// is followed until the button comes up.
void Tutorial::PlacePointer() {
  if (!rectTutorObj) return;
  if (m_target) {
    // The pointer takes the target's place and size, wherever the two sit in
    // the canvas.
    UiRect target, parent;
    const Transform* up = rectTutorObj->transform().parent();
    if (UiCanvasRect(m_target->gameObject(), &target) && up && UiCanvasRect(up->gameObject(), &parent)) {
      // Anchoring to the parent's bottom-left corner makes the position plain canvas units from
      // there: a target centred at (300, 200) in a parent whose min is (100, 50) goes to (200,
      // 150).
      rectTutorObj->anchorMin = rectTutorObj->anchorMax = glm::vec2(0.f);
      rectTutorObj->pivot = glm::vec2(0.5f);
      rectTutorObj->sizeDelta = target.size;
      rectTutorObj->anchoredPosition = target.center() - parent.min;
    }
    return;
  }
  glm::vec3 point;
  if (ModuleClass* module = m_targetModule.get())
    point = module->GetColliderBounds().center;
  else if (m_target3D)
    point = m_target3D->transform().position();
  else
    return;
  Camera* camera = Camera::main(world());
  if (!camera) return;
  const glm::vec3 v = camera->WorldToViewportPoint(point);
  // The viewport point is a fraction of the view and serves directly as the anchor: (0.5, 0.25)
  // puts the pointer halfway across and a quarter up its parent, at any resolution. This matches
  // the view as long as the parent covers the whole screen.
  rectTutorObj->anchorMin = rectTutorObj->anchorMax = glm::vec2(v.x, v.y);
  rectTutorObj->pivot = glm::vec2(0.5f);
  rectTutorObj->anchoredPosition = glm::vec2(0.f);
}

Routine Tutorial::StartRoutine(float time) {
  Log::Debugf("Current size screen: {}/{}", world().screen().width, world().screen().height);
  if (m_backgroung) {
    if (auto* r = m_backgroung->gameObject().GetComponent<RectTransform>()) {
      r->anchorMin = r->anchorMax = glm::vec2(0.5f);
      r->sizeDelta = glm::vec2(kBackdropSize);
      r->anchoredPosition = glm::vec2(0.f);
    }
    // The backdrop is switched on fully transparent before the delay and takes its colour in the
    // fade loop; elapsed counts that fade alone, not the waits.
    SetBackdrop(kClear);
    SetShown(&m_backgroung->gameObject(), true);
  }
  float elapsed = 0.f;
  co_await Wait::Seconds(m_delayStartShowBackground);
  if (IsFirstRunSituation()) {
    // The wire is cut through this hint, and a cut counts only in play: wait
    // for the bomb and for play to begin.
    co_await Wait::Until([this] {
      RoundView* round = RoundView::Of(world());
      return round && round->FirstModuleToSolve() && round->ModulesMayAct();
    });
    // Held as a Ref so that PlacePointer finds null, not a dangling pointer, if the module is
    // destroyed during the fade.
    if (RoundView* round = RoundView::Of(world()); round && round->FirstModuleToSolve())
      m_targetModule = round->FirstModuleToSolve()->ref<ModuleClass>();
  }
  ShowPointer(true);
  if (const std::string_view shown = TutorialShownEvent(m_currentStep); !shown.empty())
    if (TolmarAdsAnalytics* hub = TolmarAdsAnalytics::Instance(world()))
      hub->CustomEvent(std::string(shown), Json::object(), AnalyticsType::AppMetrica);
  // Arms AnalyticsTutorialHide: a hint closed before this point sends no closed event.
  m_ActiveHint = true;
  while (elapsed < time) {
    // With time 2 and elapsed 0.5, a quarter of the colour is in. A time of 0 skips the loop, so
    // there is no division by 0.
    SetBackdrop(kClear + (m_colorBackground - kClear) * (elapsed / time));
    elapsed += world().time().deltaTime;
    PlacePointer();
    co_await Wait::NextFrame();
  }
  // The fade ends at the full colour, also when there was none to run.
  SetBackdrop(m_colorBackground);
  PlacePointer();
  // Goes up last, so the hint cannot be pressed through its button before the fade is over. Its
  // active state is also what WaitsForPress looks at.
  if (m_buttonTutorial) SetShown(&m_buttonTutorial->gameObject(), true);
}

Routine Tutorial::FinishRoutine(float time) {
  ShowPointer(false);
  if (m_buttonTutorial) SetShown(&m_buttonTutorial->gameObject(), false);
  // A hint never takes the key back.
  SetTutorialStep(prefs(), std::max(TutorialStep(prefs()), m_currentStep));
  float elapsed = 0.f;
  if (time > 0.f) {
    // Fades from the colour now showing, so a hint closed halfway through its fade-in does not
    // jump to the full colour first.
    const glm::vec4 from = m_backgroung ? m_backgroung->color : kClear;
    while (elapsed < time) {
      SetBackdrop(from + (kClear - from) * (elapsed / time));
      elapsed += world().time().deltaTime;
      co_await Wait::NextFrame();
    }
  }
  if (m_backgroung) SetShown(&m_backgroung->gameObject(), false);
  CheckLifeTimeStep();
}

void Tutorial::HideTutorial() {
  FinishTutorial(m_delayHideBackground);
  AnalyticsTutorialHide();
}

// Closes within the call, with no fade. Unlike FinishTutorial it does not store the step;
// OnDemineClick does that itself.
void Tutorial::HideTutorialForce() {
  StopRoutine(starting_);
  StopRoutine(finishing_);
  ShowPointer(false);
  if (m_buttonTutorial) SetShown(&m_buttonTutorial->gameObject(), false);
  if (m_backgroung) SetShown(&m_backgroung->gameObject(), false);
  AnalyticsTutorialHide();
  CheckLifeTimeStep();
}

void Tutorial::OnDemineClick() {
  HideTutorialForce();
  SetTutorialStep(prefs(), std::max(TutorialStep(prefs()), m_currentStep));
  RoundView* round = RoundView::Of(world());
  // The step is stored by now, so code that reads the key during Demine finds the first hint done.
  // A module already completed is left alone.
  if (ModuleClass* first = round ? round->FirstModuleToSolve() : nullptr; first && !first->completed) first->Demine();
}

void Tutorial::OnTutorialButton() {
  switch (static_cast<ETutorStep>(m_currentStep)) {
    case ETutorStep::tapToRefuse:
      OnDemineClick();
      return;
    case ETutorStep::upgradeWorkshop:
      HideTutorial();
      if (m_upgradeWorkshop) m_upgradeWorkshop->Click();
      return;
    case ETutorStep::cashboxIncome:
      // The free popup first: it opens only while the key is below this step.
      if (m_cashMachine) m_cashMachine->ShowTutorialPopup();
      HideTutorial();
      return;
    case ETutorStep::workshopButton:
      HideTutorial();
      // The press goes through to the button under the hint.
      if (m_target)
        if (auto* button = m_target->gameObject().GetComponent<UiButton>()) button->Click();
      return;
    case ETutorStep::undefined:
      HideTutorial();
      return;
  }
  // Reached by a step number outside the enum, which still has to close its hint.
  HideTutorial();
}

void Tutorial::AnalyticsTutorialHide() {
  if (!m_ActiveHint) return;
  // Cleared before anything is sent, so one showing gives at most one closed event even when
  // several close calls follow each other.
  m_ActiveHint = false;
  const std::string_view closed = TutorialClosedEvent(m_currentStep);
  if (closed.empty()) return;
  if (TolmarAdsAnalytics* hub = TolmarAdsAnalytics::Instance(world()))
    hub->CustomEvent(std::string(closed), Json::object(), AnalyticsType::AppMetrica);
}

}  // namespace fw
