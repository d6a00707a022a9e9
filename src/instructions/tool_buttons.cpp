#include "instructions/tool_buttons.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/ui/ui_elements.h"
#include "game/bomb_game_manager.h"

namespace fw {

ToolChangeButtonInfo::ToolChangeButtonInfo() { RegisterOperation("StopFlash", [this] { StopFlash(); }); }

void ToolChangeButtonInfo::SwitchButtonState(bool active) {
  if (selectedGraphics) selectedGraphics->SetActive(active);
  if (unselectedGraphics) unselectedGraphics->SetActive(!active);
}

void ToolChangeButtonInfo::FlashTool() {
  if (flashObject) flashObject->SetActive(true);
  Invoke("StopFlash", flashDuration);
}

void ToolChangeButtonInfo::StopFlash() {
  if (flashObject) flashObject->SetActive(false);
}

void ToolUnlockScript::SetTool(Tool tool) {
  BombGameManager* gm = BombGameManager::Instance(world());
  if (!gm || !gm->useTools) {
    SetAllToolsOff();
    return;
  }
  if (tool == Tool::Hand) return;
  if (cutter) cutter->SetActive(tool == Tool::Cutter);
  if (screwdriver) screwdriver->SetActive(tool == Tool::Screwdriver);
}

void ToolUnlockScript::SetAllToolsOff() {
  if (cutter) cutter->SetActive(false);
  if (screwdriver) screwdriver->SetActive(false);
}

void ToolBar::Update() {
  BombGameManager* gm = BombGameManager::Instance(world());
  const bool shown = gm && gm->useTools;
  if (bar && bar->activeSelf() != shown) bar->SetActive(shown);
  if (!shown) return;
  auto has = [gm](Tool t) {
    return std::find(gm->availableTools.begin(), gm->availableTools.end(), t) != gm->availableTools.end();
  };
  const Input& input = world().input();
  if (input.GetMouseButtonDown(0)) {
    // The button under the press, if any: the tool it carries becomes the
    // current one when the player has it.
    for (GameObject* hit = UiRaycast(world(), input.mousePosition()); hit;
         hit = hit->transform().parent() ? &hit->transform().parent()->gameObject() : nullptr) {
      if (auto* button = hit->GetComponent<ToolChangeButtonInfo>()) {
        if (has(button->tool)) gm->tool = button->tool;
        break;
      }
    }
  }
  for (ToolChangeButtonInfo* b : buttons)
    if (b) {
      b->gameObject().SetActive(has(b->tool));
      b->SwitchButtonState(b->tool == gm->tool);
    }
}

}  // namespace fw
