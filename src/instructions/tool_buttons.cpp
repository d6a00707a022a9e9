/*
 * Draws the player's tool choice from the round's state. The bar polls RoundView on each Update,
 * turns a press into SelectTool, then repaints its buttons from what the round reports, so it
 * keeps no copy of the current tool. The unlock picture is driven by SetTool and, like the bar,
 * goes dark when there is no round or the round uses no tools.
 */
#include "instructions/tool_buttons.h"

#include "engine/core/world.h"
#include "engine/ui/ui_elements.h"
#include "bomb/round_view.h"

namespace fw {

void ToolChangeButtonInfo::SwitchButtonState(bool active) {
  if (selectedGraphics) selectedGraphics->SetActive(active);
  if (unselectedGraphics) unselectedGraphics->SetActive(!active);
}

void ToolChangeButtonInfo::FlashTool() {
  if (flashObject) flashObject->SetActive(true);
  Invoke(&ToolChangeButtonInfo::StopFlash, flashDuration);
}

void ToolChangeButtonInfo::StopFlash() {
  if (flashObject) flashObject->SetActive(false);
}

void ToolUnlockScript::SetTool(Tool tool) {
  RoundView* round = RoundView::Of(world());
  if (!round || !round->UsesTools()) {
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
  RoundView* round = RoundView::Of(world());
  const bool shown = round && round->UsesTools();
  if (bar && bar->activeSelf() != shown) bar->SetActive(shown);
  if (!shown) return;
  const Input& input = world().input();
  if (input.GetMouseButtonDown(0)) {
    // The button under the press, if any: the tool it carries becomes the
    // current one when the player has it.
    for (GameObject* hit = UiRaycast(world(), input.mousePosition()); hit;
         hit = hit->transform().parent() ? &hit->transform().parent()->gameObject() : nullptr) {
      // The raycast may hit a child picture, so the walk climbs the parents to the nearest button.
      // A button whose tool the player lacks still ends the walk, changing nothing.
      if (auto* button = hit->GetComponent<ToolChangeButtonInfo>()) {
        if (round->HasTool(button->tool)) round->SelectTool(button->tool);
        break;
      }
    }
  }
  // Runs after the press is handled, so a tool picked in this frame can be highlighted in the same
  // frame.
  for (ToolChangeButtonInfo* b : buttons)
    if (b) {
      b->gameObject().SetActive(round->HasTool(b->tool));
      b->SwitchButtonState(b->tool == round->CurrentTool());
    }
}

}  // namespace fw
