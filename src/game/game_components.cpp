// Registers the game folder's component types: the controller, the game
// screen, the feedback effects and the camera zoom.
#include "game/game_components.h"

#include "engine/animation/animator.h"
#include "engine/assets/component_registry.h"
#include "engine/audio/audio_source.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "game/bomb_feedback.h"
#include "game/bomb_game_manager.h"
#include "game/camera_zoom.h"
#include "game/game_screen.h"
#include "instructions/instructions_panel.h"
#include "meta/coins_panel_view.h"
#include "screens/extra_life_window.h"
#include "screens/menu_screen.h"
#include "screens/progression_bar_ui_helper.h"
#include "screens/result_ui_screen.h"

namespace fw {

namespace {

// Binds a manager type's members to field names in the registry. The type is a parameter, so
// whatever is passed must have every member listed here, accessible from outside the class; a
// missing one stops the build where the template is instantiated. The text and the member pointer
// are separate arguments: the compiler checks the pointer but not the text, so a misspelt name
// still compiles. Each text repeats its member's spelling exactly, capitals and m_ prefix
// included, so a rename has to consider both.
template <typename T>
void RegisterManager(ComponentRegistry& registry) {
  // The whole list is one chained expression: every Field call works on what the call before it
  // returned, and the semicolon stands after wrongStep. A new field goes in before it.
  registry.Register<T>()
      .Field("useTools", &T::useTools)
      .Field("invertedRotation", &T::invertedRotation)
      .Field("rotationSensitivity", &T::rotationSensitivity)
      .Field("m_minStartLevelsCount", &T::m_minStartLevelsCount)
      .Field("bombScenePosition", &T::bombScenePosition)
      .Field("useBombsExtraTime", &T::useBombsExtraTime)
      .Field("instructionsChecksAvailable", &T::instructionsChecksAvailable)
      .Field("allInstructionsTogether", &T::allInstructionsTogether)
      .Field("instructionsAlwaysVisible", &T::instructionsAlwaysVisible)
      .Field("timeUpText", &T::timeUpText)
      .Field("AnimateBombRemovalDelay", &T::AnimateBombRemovalDelay)
      .Field("HidePopUpDelay", &T::HidePopUpDelay)
      .Field("EndCurrentLevelDelay", &T::EndCurrentLevelDelay)
      .Field("LevelUpDelay", &T::LevelUpDelay)
      .Field("tutorialUiHints", &T::tutorialUiHints)
      .Field("menuScreen", &T::menuScreen)
      .Field("gameScreen", &T::gameScreen)
      .Field("m_ResultUIScreen", &T::m_ResultUIScreen)
      .Field("m_CoinsPanelView", &T::m_CoinsPanelView)
      .Field("instructionsPanel", &T::instructionsPanel)
      .Field("rankBarUI", &T::rankBarUI)
      .Field("m_targetShopBombSize", &T::m_targetShopBombSize)
      .Field("gameOverObject", &T::gameOverObject)
      .Field("defusedPopUpMessage", &T::defusedPopUpMessage)
      .Field("feedback", &T::feedback)
      .Field("clockPanel", &T::clockPanel)
      .Field("mainGameWindow", &T::mainGameWindow)
      .Field("instructionStepsArea", &T::instructionStepsArea)
      .Field("showInstructionButton", &T::showInstructionButton)
      .Field("instructionsChecksText", &T::instructionsChecksText)
      .Field("tipsText", &T::tipsText)
      .Field("extraInstructionsText", &T::extraInstructionsText)
      .Field("musicAudioSource", &T::musicAudioSource)
      .Field("bombAudioSource", &T::bombAudioSource)
      .Field("explosion", &T::explosion)
      .Field("cutWire", &T::cutWire)
      .Field("bombTimer", &T::bombTimer)
      .Field("reward", &T::reward)
      .Field("defused", &T::defused)
      .Field("removed", &T::removed)
      .Field("pressButton", &T::pressButton)
      .Field("pressKeypad", &T::pressKeypad)
      .Field("switchToggle", &T::switchToggle)
      .Field("stepDone", &T::stepDone)
      .Field("wrongStep", &T::wrongStep);
}

}  // namespace

// The fields of each type are listed by hand, so a new member is not bound here until a line is
// added for it.
void RegisterGameComponents(ComponentRegistry& registry) {
  RegisterManager<BombGameManagerCasual>(registry);
  // onInstructionsClick and timerHighlighted are not listed: SetScreen gives them their values at
  // run time. The pointers that are listed start as null in the class, and GameScreen's methods
  // test the ones they use before following them.
  registry.Register<GameScreen>()
      .Field("instructions", &GameScreen::instructions)
      .Field("clock", &GameScreen::clock)
      .Field("clockText", &GameScreen::clockText)
      .Field("m_PenaltyText", &GameScreen::m_PenaltyText)
      .Field("penaltyAnimator", &GameScreen::penaltyAnimator)
      .Field("mainGameWindow", &GameScreen::mainGameWindow)
      .Field("extraLifeWindow", &GameScreen::extraLifeWindow)
      .Field("animator", &GameScreen::animator)
      .Field("elements", &GameScreen::elements);
  registry.Register<BombFeedback>()
      .Field("flash", &BombFeedback::flash)
      .Field("clockText", &BombFeedback::clockText)
      .Field("blast", &BombFeedback::blast)
      .Field("smoke", &BombFeedback::smoke)
      .Field("sparkle", &BombFeedback::sparkle)
      .Field("wrongColor", &BombFeedback::wrongColor)
      .Field("blastColor", &BombFeedback::blastColor)
      .Field("tintColor", &BombFeedback::tintColor)
      .Field("shakeIntensity", &BombFeedback::shakeIntensity)
      .Field("shakeDuration", &BombFeedback::shakeDuration);
  // position starts at 1 in the class, and CameraZoom reads it anew in each Update, so a changed
  // value takes effect at the next one.
  registry.Register<CameraZoom>().Field("position", &CameraZoom::position);
}

}  // namespace fw
