/*
 * Runs the life of a puzzle module: it becomes active while the round is in play, turns short
 * presses into ray casts and reports success or failure. Update feeds TapVerification, which calls
 * Tap; Tap hands a hit part to the virtual Interact, which just logs here and is the place for a
 * derived module's own rule. CompletedModule and FailedModule end in an event or, for a special
 * event module, in the opening of a crate. moduleActive gates the tap check, and completed keeps a
 * finished module from being activated by Update.
 */
#include "bomb/module_class.h"

#include <fmt/format.h>
#include <glm/gtx/norm.hpp>

#include "engine/camera/camera.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "bomb/bomb_info.h"
#include "bomb/colour_cue.h"
#include "bomb/round_view.h"

namespace fw {

InstructionEntry ModuleClass::DescribeInstruction() const {
  InstructionEntry e;
  // Screws become None, so their entry has neither a drawing nor a picture, whatever
  // instructionImage holds.
  e.kind = moduleType == ModuleType::Screws ? ModuleType::None : moduleType;
  switch (e.kind) {
    case ModuleType::None:
    case ModuleType::Keypad:         // the code is on the bomb's clue
    case ModuleType::Wire:           // the wire's colour says it
    case ModuleType::Clock:          // the hour says it
    case ModuleType::ColoredButton:  // the colour says it
    case ModuleType::HoldButton:     // the colour's name says it
      break;
    default:
      e.picture = instructionImage;
      break;
  }
  e.cue = colourCue;
  return e;
}

void ModuleClass::Start() {
  // Activation is left to Update, which waits for play and a closed instructions list.
  moduleActive = false;
  if (colourCueLabel) colourCueLabel->SetActive(!colourCue.empty() && ColourCue::OnIn(world()));
}

RoundView* ModuleClass::Round() const { return RoundView::Of(world()); }

bool ModuleClass::PressMayBegin() const {
  const RoundView* round = Round();
  return !round || !round->InGameInstructions();
}

// The tap check runs before activation, and `playing` is read once at the start. A module that
// fails in its tap check is therefore active again when this call ends, provided it is not
// completed and the list is closed. `round` needs no null check below, because `playing` is true
// only with a round.
void ModuleClass::Update() {
  RoundView* round = Round();
  const bool playing = round && round->RoundState() == GameState::Play;
  if (moduleActive) {
    if (playing)
      TapVerification();
    else
      moduleActive = false;
  }
  // Activation takes effect from the next frame's taps.
  if (!moduleActive && !completed && playing && !round->InGameInstructions()) moduleActive = true;
}

// The mouse is read only while there are no touches, so one press is not judged by both paths.
// Both paths need a press whose start was allowed: a release alone does nothing.
void ModuleClass::TapVerification() {
  const Input& input = world().input();
  const float now = static_cast<float>(world().time().time);
  if (input.touchCount() == 0) {
    // The press is handled before the release, so a tap that begins and ends within one frame
    // still counts.
    if (input.GetMouseButtonDown(0) && PressMayBegin()) {
      clickStartTime = now;
      clickStarted = true;
    }
    if (input.GetMouseButtonUp(0)) {
      // With tapMaxTime at 0.2, a press seen at 10.00 and released in a frame at 10.35 measures
      // 0.35 and is no tap; if the device timed it at 0.12, it is one.
      clickEndTime = now;
      // The press's own length where the device timed it: a slow frame
      // between press and release makes no tap a long press.
      clickTime = input.GetMouseButtonPressTime(0).value_or(clickEndTime - clickStartTime);
      // Pointer taps have no travel limit.
      if (clickTime <= tapMaxTime && clickStarted) {
        const glm::vec2 p = input.mousePosition();
        Tap({p.x, p.y, 0.f});
      }
      clickStarted = false;
    }
    return;
  }
  const Touch touch = input.GetTouch(0);
  if (touch.phase == TouchPhase::Began && PressMayBegin()) {
    startTouchTime = now;
    touchstarted = true;
    touchStartPosition = {touch.position.x, touch.position.y, 0.f};
  }
  if (touch.phase == TouchPhase::Ended) {
    endTouchTime = now;
    touchTime = touch.pressTime.value_or(endTouchTime - startTouchTime);
    touchEndPosition = {touch.position.x, touch.position.y, 0.f};
    // The distance limit is exclusive and the time limit inclusive. With tapMaxDistance at 25, a
    // move from (100, 200) to (112, 216) is 20 long and passes, while one to (115, 220) is exactly
    // 25 and does not.
    if (glm::distance(touchStartPosition, touchEndPosition) < tapMaxDistance && touchTime <= tapMaxTime &&
        touchstarted)
      Tap(touchEndPosition);
    touchstarted = false;
  }
}

// Parts are matched by identity with the hit object, so a hit on a child of a part does not count
// as a hit on the part. An object listed twice is passed to Interact twice.
void ModuleClass::Tap(glm::vec3 touchPosition) {
  Camera* cam = Camera::main(world());
  if (!cam) return;
  RaycastHit hit;
  if (!Physics::Of(world()).Raycast(cam->ScreenPointToRay(touchPosition), &hit)) return;
  GameObject* hitObject = &hit.transform->gameObject();
  // Copy: an interaction may replace the array.
  const std::vector<GameObject*> parts = InteractableParts();
  for (GameObject* part : parts)
    if (part == hitObject) Interact(hitObject);
}

void ModuleClass::SetInteractionArray(const std::vector<GameObject*>& newArray) {
  interactableObjects.clear();
  // A null entry stays as an empty handle, so the parts after it keep their index.
  for (GameObject* o : newArray) interactableObjects.push_back(o ? o->ref() : Ref<GameObject>());
}

// The result has one slot per handle, null where the object is gone; callers must test each entry.
std::vector<GameObject*> ModuleClass::InteractableParts() const {
  std::vector<GameObject*> parts;
  parts.reserve(interactableObjects.size());
  for (const Ref<GameObject>& o : interactableObjects) parts.push_back(o.get());
  return parts;
}

void ModuleClass::Interact(GameObject* interactObject) {
  Log::Debug("Interacted with: " + (interactObject ? interactObject->name() : std::string("null")));
}

void ModuleClass::CompletedModule() {
  // Both flags are set before the event fires, so listeners such as the crate group already see
  // this module as completed.
  completed = true;
  moduleActive = false;
  Log::Debug("Module Completed: " + gameObject().name());
  // A special event module does not raise OnCompleted: its listeners are not told, and the helper
  // on specialEventObject opens the crate instead.
  if (!specialEventModule) {
    if (OnCompleted.Empty())
      Log::Warning("[ModuleClass] OnCompleted event is null");
    else
      OnCompleted(this);
    return;
  }
  if (specialEventObject) {
    if (auto* helper = specialEventObject->GetComponent<ModuleSpecialEventHelper>())
      if (helper->eventType == ModuleSpecialEventHelper::EventType::OpenCrate) helper->OpenCrate();
  }
}

// Tool::Hand has no text, so the tip line is left as it was.
void ModuleClass::ShowTip(Tool ntool) {
  RoundView* round = Round();
  if (!round) return;
  if (ntool == Tool::Cutter)
    round->SetTipText("USE THE CUTTER");
  else if (ntool == Tool::Screwdriver)
    round->SetTipText("USE THE SCREWDRIVER");
}

// completed is not touched, so a failed module can be tried again.
void ModuleClass::FailedModule() {
  moduleActive = false;
  Log::Debug("Module Failed");
  if (OnFailed.Empty())
    Log::Warning("[ModuleClass] OnFailed event is null");
  else
    OnFailed(this);
}

void ModuleClass::HideTip() {
  if (RoundView* round = Round()) round->HideToolMessage();
}

void ModuleClass::HoldModule(bool isHolding) {
  if (RoundView* round = Round()) round->SetHoldingModule(isHolding);
}

// Active at once, without asking the round; outside play the next Update switches it off again.
void ModuleClass::ResetModule() {
  completed = false;
  moduleActive = true;
}

namespace {
// A missing object and an object without a collider both give found = false, but the second still
// yields a box of zero size at its position.
Bounds ObjectBounds(GameObject* o, bool* found) {
  *found = false;
  if (!o) return {};
  if (auto* c = o->GetComponent<Collider>()) {
    *found = true;
    return c->bounds();
  }
  return {o->transform().position(), glm::vec3(0.f)};
}
}  // namespace

Bounds ModuleClass::GetColliderBounds() const {
  Bounds b{};
  bool first = true;
  for (GameObject* o : InteractableParts()) {
    bool found;
    Bounds ob = ObjectBounds(o, &found);
    if (!o) continue;
    // The first part replaces the default box instead of extending it, so the default's place does
    // not enter the union. A part without a collider still widens the box to its position.
    if (first) {
      b = ob;
      first = false;
    } else {
      b.Encapsulate(ob);
    }
  }
  return b;
}

Bounds ModuleClass::GetInnerPartBounds(int i) const {
  // Checked before the cast, because a negative index would turn into a huge size_t.
  if (i < 0 || i >= GetInnerPartsCount()) return {};
  bool found;
  return ObjectBounds(InteractablePart(static_cast<size_t>(i)), &found);
}

// An empty result means no finding: a moduleTime of 0 passes, while -1.5 gives one finding that
// names the file and the entry.
DataFindings CheckModuleValues(const ModuleClass& module, const std::string& file, const std::string& entry) {
  DataFindings out;
  if (module.moduleTime < 0.f)
    out.push_back(DataFault(file, entry + " field 'moduleTime'",
                            fmt::format("{} is negative; the seconds a module adds to the countdown "
                                        "must be 0 or more",
                                        module.moduleTime)));
  return out;
}

}  // namespace fw
