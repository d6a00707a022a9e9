#include "sim/autoplay.h"

#include "engine/backend/headless/headless_runner.h"
#include "engine/camera/camera.h"
#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "game/bomb_game_manager.h"
#include "game/bomb_info.h"
#include "game/module_class.h"

namespace fw {

namespace {
// A person needs a moment between actions.
constexpr float kThinkTime = 0.25f;
}  // namespace

void AutoplayBot::Step() {
  BombGameManager* gm = BombGameManager::Instance(world_);
  if (!gm || !runner_.script().Idle()) return;
  const float now = static_cast<float>(world_.time().unscaledTime);
  if (now < waitUntil_) return;
  waitUntil_ = now + kThinkTime;

  const Screen& screen = world_.screen();
  const glm::vec2 center{screen.width * 0.5f, screen.height * 0.5f};
  switch (gm->currentGameState) {
    case GameState::Ready:
      if (gm->instructionsShown) {
        gm->OnInstructionsClick();  // the panel's touch area (no UI input layer yet)
      } else {
        runner_.script().Tap(center);  // the press that starts play
        ++taps_;
      }
      break;
    case GameState::Play:
      if (!TapNextModule(*gm)) {
        // Nothing in sight: turn the bomb half way round.
        runner_.script().Drag(center - glm::vec2(180.f, 0.f), center + glm::vec2(180.f, 0.f), 12);
        ++drags_;
      }
      break;
    default: break;
  }
}

bool AutoplayBot::TapNextModule(BombGameManager& gm) {
  if (!gm.currentBomb) return false;
  Camera* cam = Camera::main(world_);
  if (!cam) return false;
  const auto& modules = gm.currentBomb->modules();
  for (int i = 0; i < gm.modulesToSolve && i < static_cast<int>(gm.modulesOrder.size()); ++i) {
    const int idx = gm.modulesOrder[static_cast<size_t>(i)];
    if (idx < 0 || idx >= static_cast<int>(modules.size())) continue;
    ModuleClass* m = modules[static_cast<size_t>(idx)];
    if (!m || m->completed || gm.m_ModulesSolvedHashSet.count(m)) continue;
    for (GameObject* part : m->interactableObjects) {
      if (!part) continue;
      const glm::vec3 sp = cam->WorldToScreenPoint(part->transform().position());
      if (sp.z <= 0.f) continue;
      // Only what the player can see: the first thing under the point must be the part.
      RaycastHit hit;
      if (!Physics::Of(world_).Raycast(cam->ScreenPointToRay(sp), &hit)) continue;
      if (&hit.transform->gameObject() != part) continue;
      runner_.script().Tap({sp.x, sp.y});
      ++taps_;
      return true;
    }
  }
  return false;
}

}  // namespace fw
