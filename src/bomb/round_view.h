#pragma once
// What a module, the tool bar or a tip may know of the round in progress and
// ask of it, without reaching the controller that runs it. The controller
// implements it and publishes it as a world service.
#include <string>

#include "bomb/game_types.h"
#include "engine/core/world.h"

namespace fw {

class ModuleClass;

class RoundView {
 public:
  virtual ~RoundView() = default;

  // The world's round (null while no controller is alive).
  static RoundView* Of(World& world) { return world.GetService<RoundView>(); }

  virtual GameState RoundState() const = 0;
  // The instruction list is open over play: modules wait.
  virtual bool InGameInstructions() const = 0;
  // Modules act only in play and not under the instruction list.
  bool ModulesMayAct() const { return RoundState() == GameState::Play && !InGameInstructions(); }
  // The level in play (0 is the first) and the first module of the bomb on
  // screen (null while there is none).
  virtual int CurrentLevel() const = 0;
  virtual ModuleClass* FirstModuleToSolve() const = 0;

  // The bomb's countdown length; negative without a countdown.
  virtual float LevelTime() const = 0;

  // Tools: whether the game uses them, which one is in hand, which ones the
  // player has.
  virtual bool UsesTools() const = 0;
  virtual Tool CurrentTool() const = 0;
  virtual bool HasTool(Tool tool) const = 0;
  virtual void SelectTool(Tool tool) = 0;

  // A module held down (the pressure meter) keeps the bomb from turning.
  virtual void SetHoldingModule(bool holding) = 0;

  // The bomb's crate opened and freed `numberOfModules` modules.
  virtual void BoxOpened(int numberOfModules) = 0;

  // The tip line under the bomb.
  virtual void SetTipText(std::string text) = 0;
  virtual void HideToolMessage() = 0;

  // The bomb's sounds, each once on the bomb source while sound is on.
  virtual void PlayWireCutSound() = 0;
  virtual void PlayRemoveSound() = 0;
  virtual void PlayButtonSound() = 0;
  virtual void PlayKeypadSound() = 0;
  virtual void PlaySwitchSound() = 0;
};

}  // namespace fw
