#pragma once
// The player's tools on screen: the look of one tool button, the picture
// that presents a newly unlocked tool, and the tool bar that lets the player
// pick a tool (shown only when the game uses tools).
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "bomb/game_types.h"

namespace fw {

class ToolChangeButtonInfo : public Component {
  FW_COMPONENT(ToolChangeButtonInfo)
 public:
  Tool tool = Tool::Hand;
  GameObject* selectedGraphics = nullptr;
  GameObject* unselectedGraphics = nullptr;
  GameObject* flashObject = nullptr;
  float flashDuration = 0.5f;  // seconds

  void SwitchButtonState(bool active);
  // Shows the flash and asks for StopFlash after flashDuration; a second
  // flash does not move the first one's end.
  void FlashTool();
  void StopFlash();
};

class ToolUnlockScript : public Component {
  FW_COMPONENT(ToolUnlockScript)
 public:
  GameObject* screwdriver = nullptr;
  GameObject* cutter = nullptr;

  // Hand changes nothing; without tools in the game both pictures hide.
  void SetTool(Tool tool);
  void SetAllToolsOff();

 protected:
  void Awake() override { SetAllToolsOff(); }
};

class ToolBar : public Component {
  FW_COMPONENT(ToolBar)
 public:
  std::vector<ToolChangeButtonInfo*> buttons;
  GameObject* bar = nullptr;  // the visible strip; hidden while the game uses no tools

 protected:
  void Update() override;
};

}  // namespace fw
