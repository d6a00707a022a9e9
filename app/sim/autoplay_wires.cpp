#include "sim/autoplay_wires.h"

#include "engine/camera/camera.h"
#include "engine/core/world.h"
#include "engine/input/scripted_input.h"
#include "engine/physics/physics.h"
#include "game/bomb_game_manager.h"
#include "bomb/bomb_info.h"
#include "bomb/module_class.h"
#include "modules/blocking_panel_script.h"
#include "modules/object_visual_removal.h"

namespace fw {

namespace {

// Frames to let a plate that is flying off clear the view.
constexpr int kPlateClearFrames = 6;

BlockingPanelScript* PanelOf(AutoplayContext& ctx) {
  BombInfo* bomb = ctx.gm.currentBomb.get();
  if (!bomb || !bomb->blockingPanel || !bomb->blockingPanel->IsAlive()) return nullptr;
  return bomb->blockingPanel->GetComponent<BlockingPanelScript>();
}

// What the player's finger would hit at the module's place on screen.
Transform* FirstHitOver(GameObject& object, AutoplayContext& ctx) {
  const glm::vec3 sp = ctx.camera.WorldToScreenPoint(object.transform().position());
  if (sp.z <= 0.f) return nullptr;
  const Screen& s = ctx.world.screen();
  if (sp.x < 0 || sp.y < 0 || sp.x >= s.width || sp.y >= s.height) return nullptr;
  RaycastHit hit;
  if (!Physics::Of(ctx.world).Raycast(ctx.camera.ScreenPointToRay(sp), &hit)) return nullptr;
  return hit.transform;
}

// Taps the module's own object, first picking `tool` when tools are in use.
bool TapModuleWith(ModuleClass& module, AutoplayContext& ctx, bool needsTool, Tool tool) {
  if (WorkBlockingPanelInFront(module, ctx)) return true;
  auto p = ctx.VisiblePoint(&module.gameObject());
  if (!p) return false;
  // As the tool bar does it: only a tool the player has can be picked.
  if (needsTool && ctx.gm.useTools && ctx.gm.HasTool(tool)) ctx.gm.tool = tool;
  ctx.script.Tap(*p);
  return true;
}

}  // namespace

bool WorkBlockingPanelInFront(ModuleClass& module, AutoplayContext& ctx) {
  BlockingPanelScript* panel = PanelOf(ctx);
  if (!panel) return false;
  Transform* hit = FirstHitOver(module.gameObject(), ctx);
  if (!hit) return false;
  const bool onPlate = panel->panel && hit->IsChildOf(&panel->panel->transform());
  if (!hit->IsChildOf(&panel->transform()) && !onPlate) return false;
  for (size_t i = 0; i < panel->screw.size() && i < panel->screwsState.size(); ++i) {
    if (!panel->screwsState[i]) continue;
    if (auto p = ctx.VisiblePoint(panel->screw[i])) {
      if (ctx.gm.useTools && ctx.gm.HasTool(Tool::Screwdriver)) ctx.gm.tool = Tool::Screwdriver;
      ctx.script.Tap(*p);
      return true;
    }
  }
  // Every screw is out: the plate is on its way off.
  auto* flight = panel->panel ? panel->panel->GetComponent<ObjectVisualRemoval>() : nullptr;
  if (onPlate && flight && flight->removing) {
    ctx.script.Wait(kPlateClearFrames);
    return true;
  }
  return false;
}

void RegisterWireAndPanelStrategies(AutoplayBot& bot) {
  bot.SetStrategy("WireScript", [](ModuleClass& m, AutoplayContext& ctx) {
    return TapModuleWith(m, ctx, true, Tool::Cutter);
  });
  for (const char* type : {"BatteryRemoveScript", "RemovablePartsScripts"})
    bot.SetStrategy(type, [](ModuleClass& m, AutoplayContext& ctx) {
      return TapModuleWith(m, ctx, false, Tool::Hand);
    });
}

}  // namespace fw
