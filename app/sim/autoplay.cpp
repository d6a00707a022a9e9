/*
 * Drives the bot one decision at a time. Step waits until the scripted input is idle and the think
 * time has passed, then offers the turn to ads, consent, tutorial, workshop and album before the
 * bomb itself. During play, ReadSteps turns the instructions into plan_, and WorkNextModule walks
 * it with a strategy per module kind. Strategies get an AutoplayContext, whose VisiblePoint tells
 * where a part can be tapped. Plan and reopening are tied to the bomb's serial, so a new bomb
 * starts afresh.
 */
#include "sim/autoplay.h"

#include "engine/backend/headless/headless_runner.h"
#include "engine/camera/camera.h"
#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "game/bomb_game_manager.h"
#include "bomb/bomb_info.h"
#include "game/game_screen.h"
#include "bomb/module_class.h"
#include "engine/ui/ui_button.h"
#include "screens/result_ui_screen.h"
#include "engine/ui/pointer_handler.h"
#include "engine/ui/rect_transform.h"
#include "instructions/instructions_panel.h"
#include "sim/autoplay_instructions.h"
#include "sim/autoplay_wires.h"

namespace fw {

namespace {
// A person needs a moment between actions.
constexpr float kThinkTime = 0.25f;
}  // namespace

// Projects the object's position to the screen, then casts a ray back through that point to see
// what is hit first. Null and inactive objects give nullopt, so callers need not check.
std::optional<glm::vec2> AutoplayContext::VisiblePoint(GameObject* object) const {
  if (!object || !object->activeInHierarchy()) return std::nullopt;
  const glm::vec3 sp = camera.WorldToScreenPoint(object->transform().position());
  // Behind the camera, where x and y could still fall inside the screen.
  if (sp.z <= 0.f) return std::nullopt;
  const Screen& s = world.screen();
  if (sp.x < 0 || sp.y < 0 || sp.x >= s.width || sp.y >= s.height) return std::nullopt;
  RaycastHit hit;
  if (!Physics::Of(world).Raycast(camera.ScreenPointToRay(sp), &hit)) return std::nullopt;
  // When a cover is in front, the hit belongs to another object and the part counts as hidden.
  if (!hit.transform->IsChildOf(&object->transform())) return std::nullopt;
  return glm::vec2(sp.x, sp.y);
}

// Leaves the counting to the caller: WorkNextModule adds one tap for whichever strategy succeeded.
bool TapFirstVisiblePart(ModuleClass& module, AutoplayContext& ctx) {
  for (GameObject* part : module.InteractableParts()) {
    if (auto p = ctx.VisiblePoint(part)) {
      ctx.script.Tap(*p);
      return true;
    }
  }
  return false;
}

AutoplayBot::AutoplayBot(World& world, headless::HeadlessRunner& runner) : world_(world), runner_(runner) {
  RegisterAutoplayStrategies(*this);
}

void AutoplayBot::Step() {
  BombGameManager* gm = BombGameManager::Instance(world_);
  // While earlier input is still playing out nothing new is decided, so gestures do not overlap.
  if (!gm || !runner_.script().Idle()) return;
  const float now = static_cast<float>(world_.time().unscaledTime);
  if (now < waitUntil_) return;
  // Set before the outcome is known, so a step that finds nothing to do also costs think time:
  // after one at 10.0 the next comes at 10.25 or later.
  waitUntil_ = now + kThinkTime;
  if (AdOnScreen()) {
    MaybeCloseVideo();  // else watched to its end
    return;
  }

  if (AnswerConsent()) return;
  if (TutorialStep()) return;
  if (WorkshopStep(*gm)) return;
  if (VisitAlbum(*gm)) return;

  const Screen& screen = world_.screen();
  const glm::vec2 center{screen.width * 0.5f, screen.height * 0.5f};
  switch (gm->currentGameState) {
    case GameState::Ready:
      if (gm->instructionsShown) {
        // Read first, because the steps are taken from the panel that the next call closes.
        ReadSteps(*gm);
        CloseInstructions(*gm);
      } else {
        runner_.script().Tap(center);  // the press that starts play
        ++taps_;
      }
      break;
    case GameState::Play:
      if (gm->inGameInstructions) {
        CloseInstructions(*gm);
        break;
      }
      // Comes before reopening and working, so a bomb meant to run out gets neither.
      if (LetsThisBombTimeOut(*gm)) break;
      if (MaybeReopenInstructions(*gm)) break;
      // The drag is 360 pixels wide through the centre: on a screen 1080 wide it goes from x 360
      // to 720.
      if (!WorkNextModule(*gm)) {
        // Nothing in sight: turn the bomb half way round.
        runner_.script().Drag(center - glm::vec2(180.f, 0.f), center + glm::vec2(180.f, 0.f), 12);
        ++drags_;
      }
      break;
    case GameState::ExtraEventTimeOut:
      AnswerOffer(*gm);
      break;
    case GameState::Transition:
    case GameState::RankUp:
      AnswerResult(*gm);
      break;
    default: break;
  }
}

void AutoplayBot::ReadSteps(BombGameManager& gm) {
  // Cleared even when the panel or bomb is missing, so modules of the previous bomb do not stay
  // under the new serial.
  plan_.clear();
  if (gm.instructionsPanel && gm.currentBomb)
    for (ModuleClass* m : ReadInstructionSteps(*gm.instructionsPanel, *gm.currentBomb, gm.modulesOrder))
      plan_.push_back(m ? m->ref<ModuleClass>() : Ref<ModuleClass>());
  planBomb_ = gm.bombSerial;
}

void AutoplayBot::CloseInstructions(BombGameManager& gm) {
  PointerHandler* area = gm.instructionsPanel ? gm.instructionsPanel->instructionsTouchScreen : nullptr;
  UiRect r;
  // The tap lands 16% of the height up from min.y: with min.y 100 and height 1000, at y 260.
  if (area && area->isActiveAndEnabled() && UiScreenRect(area->gameObject(), &r)) {
    // Low on the screen, below the list and above the banner, where a thumb rests.
    runner_.script().Tap({r.center().x, r.min.y + r.size.y * 0.16f});
    ++taps_;
  } else {
    // With no usable touch area the handler is called directly, and no tap is counted.
    gm.OnInstructionsClick();
  }
}

bool AutoplayBot::MaybeReopenInstructions(BombGameManager& gm) {
  // Once per bomb, after the first step, the bot checks the list again.
  if (!gm.currentBomb || reopenedBomb_ == gm.bombSerial || gm.m_ModulesSolvedHashSet.empty() ||
      gm.currentInstructionsChecksAvailable <= 0 || !gm.showInstructionButton ||
      !gm.showInstructionButton->activeInHierarchy())
    return false;
  UiRect r;
  if (!UiScreenRect(*gm.showInstructionButton, &r)) return false;
  // Marked only once the button's rectangle is known, so a failed lookup is tried again at a later
  // step.
  reopenedBomb_ = gm.bombSerial;
  runner_.script().Tap(r.center());
  ++taps_;
  ++reopens_;
  return true;
}

// True once input for some module is queued; false makes Step turn the bomb.
bool AutoplayBot::WorkNextModule(BombGameManager& gm) {
  if (!gm.currentBomb) return false;
  Camera* cam = Camera::main(world_);
  if (!cam) return false;
  if (planBomb_ != gm.bombSerial) ReadSteps(gm);  // instructions skipped: read them now
  AutoplayContext ctx{world_, runner_.script(), *cam, gm};
  auto work = [&](ModuleClass& m) {
    // A screwed panel in front of any module comes off first.
    if (WorkBlockingPanelInFront(m, ctx)) return true;
    // A kind without a registered strategy falls back to tapping its first visible part.
    auto it = strategies_.find(std::string(m.typeName()));
    return it != strategies_.end() ? it->second(m, ctx) : TapFirstVisiblePart(m, ctx);
  };
  // The crate's entry comes first in the list: what opens it is worked first.
  if (ModuleCompletionSpecialEvent* crate = gm.currentBomb->specialEvent; crate && crate->usedInstructions)
    for (ModuleClass* m : crate->modules)
      if (m && !m->completed && work(*m)) {
        ++taps_;
        return true;
      }
  // The plan's order is a preference: if the first module is out of sight and the second is not,
  // the second is worked now and the first is tried again next step.
  for (const Ref<ModuleClass>& step : plan_) {
    ModuleClass* m = step.get();
    // Empty entries come from instruction steps that had no module; solved modules stay in the
    // plan and are passed over here.
    if (!m || m->completed || gm.IsSolved(m)) continue;
    if (work(*m)) {
      ++taps_;
      return true;
    }
  }
  return false;
}

}  // namespace fw
