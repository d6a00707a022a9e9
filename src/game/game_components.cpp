// Registers the game's component types so that scenes and templates can
// create them by name.
#include "engine/assets/component_registry.h"
#include "engine/audio/audio_source.h"
#include "engine/camera/camera.h"
#include "frame/modules_controller.h"
#include "game/bomb_game_manager.h"
#include "game/bomb_info.h"
#include "engine/render/mesh_renderer.h"
#include "game/camera_zoom.h"
#include "game/game_screen.h"
#include "workshop/workshop_view.h"
#include "engine/animation/animator.h"
#include "engine/ui/pointer_handler.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "instructions/instruction_step_item.h"
#include "instructions/instruction_ui_helper.h"
#include "instructions/instructions_panel.h"
#include "instructions/tool_buttons.h"
#include "meta/coins_panel_view.h"
#include "modules/tap_module.h"
#include "modules/wire_panel_components.h"
#include "meta/ui/meta_ui_components.h"
#include "screens/extra_life_window.h"
#include "screens/menu_screen.h"
#include "screens/progression_bar_ui_helper.h"
#include "screens/result_ui_screen.h"
#include "screens/screen_components.h"

namespace fw {

template <>
struct EnumNames<ModuleSpecialEventHelper::EventType> {
  static constexpr std::array<std::pair<std::string_view, ModuleSpecialEventHelper::EventType>, 1> values{
      {{"OpenCrate", ModuleSpecialEventHelper::EventType::OpenCrate}}};
};

void RegisterButtonAndDialModules(ComponentRegistry& registry);

namespace {

template <typename T>
void RegisterManager(ComponentRegistry& registry) {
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
      .Field("switchToggle", &T::switchToggle);
}

}  // namespace

void RegisterGameComponents(ComponentRegistry& registry) {
  RegisterManager<BombGameManagerCasual>(registry);
  registry.Register<BombInfo>()
      .Field("m_SublevelIndex", &BombInfo::m_SublevelIndex)
      .Field("modulesToSolve", &BombInfo::modulesToSolve)
      .Field("_modules", &BombInfo::_modules)
      .Field("mandatoryModulesID", &BombInfo::mandatoryModulesID)
      .Field("extraTime", &BombInfo::extraTime)
      .Field("useExtraTime", &BombInfo::useExtraTime)
      .Field("fixedModuleOrder", &BombInfo::fixedModuleOrder)
      .Field("blockingPanel", &BombInfo::blockingPanel)
      .Field("m_PenaltyDeltaTime", &BombInfo::m_PenaltyDeltaTime)
      .Field("hasExtraInstruction", &BombInfo::hasExtraInstruction)
      .Field("extraInstructions", &BombInfo::extraInstructions)
      .Field("specialEvent", &BombInfo::specialEvent);
  registry.Register<ModuleCompletionSpecialEvent>().Field("modules", &ModuleCompletionSpecialEvent::modules);
  registry.Register<ModuleSpecialEventHelper>().Field("eventType", &ModuleSpecialEventHelper::eventType);
  {
    auto b = registry.Register<TapModule>();
    ModuleClass::DescribeBase<TapModule>(b);
    b.Field("tapsNeeded", &TapModule::tapsNeeded);
  }
  RegisterButtonAndDialModules(registry);
  RegisterWireAndPanelModules(registry);
  registry.Register<ModuleRegistrar>()
      .Field("m_name", &ModuleRegistrar::m_name)
      .Field("m_camera", &ModuleRegistrar::m_camera)
      .Field("m_environment", &ModuleRegistrar::m_environment)
      .Field("m_ui", &ModuleRegistrar::m_ui)
      .Field("m_hideOnLoad", &ModuleRegistrar::m_hideOnLoad);
  registry.Register<MenuScreen>();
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
  RegisterScreenComponents(registry);
  registry.Register<ToolChangeButtonInfo>()
      .Field("tool", &ToolChangeButtonInfo::tool)
      .Field("selectedGraphics", &ToolChangeButtonInfo::selectedGraphics)
      .Field("unselectedGraphics", &ToolChangeButtonInfo::unselectedGraphics)
      .Field("flashObject", &ToolChangeButtonInfo::flashObject)
      .Field("flashDuration", &ToolChangeButtonInfo::flashDuration);
  registry.Register<ToolUnlockScript>()
      .Field("screwdriver", &ToolUnlockScript::screwdriver)
      .Field("cutter", &ToolUnlockScript::cutter);
  registry.Register<ToolBar>().Field("buttons", &ToolBar::buttons).Field("bar", &ToolBar::bar);
  registry.Register<CameraZoom>().Field("position", &CameraZoom::position);
  registry.Register<WorkshopView>().Field("cameraBlender", &WorkshopView::cameraBlender);
  RegisterMetaUiComponents(registry);
  registry.Register<CoinsPanelView>();
  registry.Register<InstructionsPanel>()
      .Field("instructionsTouchScreen", &InstructionsPanel::instructionsTouchScreen)
      .Field("stepInstruction", &InstructionsPanel::stepInstruction)
      .Field("crateInstruction", &InstructionsPanel::crateInstruction)
      .Field("instructionStepsParent", &InstructionsPanel::instructionStepsParent)
      .Field("instructionsStepsPanel", &InstructionsPanel::instructionsStepsPanel)
      .Field("screenlocker", &InstructionsPanel::screenlocker);
  registry.Register<InstructionStepItem>()
      .Field("moduleType", &InstructionStepItem::moduleType)
      .Field("image", &InstructionStepItem::image)
      .Field("normalText", &InstructionStepItem::normalText)
      .Field("text", &InstructionStepItem::text)
      .Field("groupInfo", &InstructionStepItem::groupInfo)
      .Field("imageToColor", &InstructionStepItem::imageToColor);
  registry.Register<InstructionStepItemOpenCrate>()
      .Field("moduleType", &InstructionStepItemOpenCrate::moduleType)
      .Field("image", &InstructionStepItemOpenCrate::image)
      .Field("text", &InstructionStepItemOpenCrate::text)
      .Field("baseItem", &InstructionStepItemOpenCrate::baseItem);
  registry.Register<InstructionUIHelper>()
      .Field("m_defaultTextBgColor", &InstructionUIHelper::m_defaultTextBgColor)
      .Field("m_defaultTextColor", &InstructionUIHelper::m_defaultTextColor)
      .Field("m_selectTextBgColor", &InstructionUIHelper::m_selectTextBgColor)
      .Field("m_selectTextColor", &InstructionUIHelper::m_selectTextColor)
      .Field("numberBgImage", &InstructionUIHelper::numberBgImage)
      .Field("number", &InstructionUIHelper::number)
      .Field("itens", &InstructionUIHelper::itens)
      .Field("selectBackgrounds", &InstructionUIHelper::selectBackgrounds)
      .Field("hideElement", &InstructionUIHelper::hideElement)
      .Field("checkMark", &InstructionUIHelper::checkMark)
      .Field("openCrate", &InstructionUIHelper::openCrate)
      .Field("m_HideInstructionStepDuration", &InstructionUIHelper::m_HideInstructionStepDuration);
  registry.Register<ProgressionBarUIHelper>();
}

}  // namespace fw
