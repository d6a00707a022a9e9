// Registers the instructions panel, its entries and the tool bar.
#include "instructions/instructions_components.h"

#include "engine/assets/component_registry.h"
#include "engine/ui/pointer_handler.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_elements.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "instructions/instruction_step_item.h"
#include "instructions/instruction_ui_helper.h"
#include "instructions/instructions_panel.h"
#include "instructions/tool_buttons.h"
#include "instructions/tutorial.h"
#include "workshop/cash_machine.h"

namespace fw {

// Each Field pairs a name with a pointer to a member. The names are plain strings that the
// compiler does not check against the members, so renaming a member leaves its old name
// registered. Spellings such as itens and m_backgroung match the members as they stand.
void RegisterInstructionsComponents(ComponentRegistry& registry) {
  registry.Register<ToolChangeButtonInfo>()
      .Field("tool", &ToolChangeButtonInfo::tool)
      .Field("selectedGraphics", &ToolChangeButtonInfo::selectedGraphics)
      .Field("unselectedGraphics", &ToolChangeButtonInfo::unselectedGraphics)
      .Field("flashObject", &ToolChangeButtonInfo::flashObject)
      .Field("flashDuration", &ToolChangeButtonInfo::flashDuration);
  registry.Register<ToolUnlockScript>()
      .Field("screwdriver", &ToolUnlockScript::screwdriver)
      .Field("cutter", &ToolUnlockScript::cutter);
  registry.Register<Tutorial>()
      .Field("m_currentStep", &Tutorial::m_currentStep)
      .Field("m_colorBackground", &Tutorial::m_colorBackground)
      .Field("m_delayStartShowBackground", &Tutorial::m_delayStartShowBackground)
      .Field("m_delayShowBackground", &Tutorial::m_delayShowBackground)
      .Field("m_delayHideBackground", &Tutorial::m_delayHideBackground)
      .Field("m_target", &Tutorial::m_target)
      .Field("m_target3D", &Tutorial::m_target3D)
      .Field("m_tutorialObj", &Tutorial::m_tutorialObj)
      .Field("m_caption", &Tutorial::m_caption)
      .Field("m_buttonTutorial", &Tutorial::m_buttonTutorial)
      .Field("m_upgradeWorkshop", &Tutorial::m_upgradeWorkshop)
      .Field("m_backgroung", &Tutorial::m_backgroung)
      .Field("m_cashMachine", &Tutorial::m_cashMachine);
  registry.Register<ToolBar>().Field("buttons", &ToolBar::buttons).Field("bar", &ToolBar::bar);
  // instructionStepsParent is the card that FitCard resizes, and instructionsStepsPanel is the
  // list whose rows it fits. Without the first, the card is not fitted and the list's layout is
  // merely rebuilt; without the second, the panel's own object serves as the list. stepInstruction
  // also supplies the row height that MeasureCard reads.
  registry.Register<InstructionsPanel>()
      .Field("instructionsTouchScreen", &InstructionsPanel::instructionsTouchScreen)
      .Field("stepInstruction", &InstructionsPanel::stepInstruction)
      .Field("crateInstruction", &InstructionsPanel::crateInstruction)
      .Field("instructionStepsParent", &InstructionsPanel::instructionStepsParent)
      .Field("instructionsStepsPanel", &InstructionsPanel::instructionsStepsPanel)
      .Field("screenlocker", &InstructionsPanel::screenlocker);
  // normalText may point at the same object as text; ShowCaption then leaves its anchor where it
  // is.
  registry.Register<InstructionStepItem>()
      .Field("moduleType", &InstructionStepItem::moduleType)
      .Field("image", &InstructionStepItem::image)
      .Field("normalText", &InstructionStepItem::normalText)
      .Field("text", &InstructionStepItem::text)
      .Field("groupInfo", &InstructionStepItem::groupInfo)
      .Field("imageToColor", &InstructionStepItem::imageToColor);
  // Inherited members are named through the derived class, yet in C++ such pointers have the base
  // class's type, so Field has to accept those. normalText, groupInfo and imageToColor are not
  // registered for this component and start from their defaults.
  registry.Register<InstructionStepItemOpenCrate>()
      .Field("moduleType", &InstructionStepItemOpenCrate::moduleType)
      .Field("image", &InstructionStepItemOpenCrate::image)
      .Field("text", &InstructionStepItemOpenCrate::text)
      .Field("baseItem", &InstructionStepItemOpenCrate::baseItem);
  // The order of itens matters, because a copy and its template match their items by slot.
  // itemsDictionary, currentItem and the crate item list have no field here: LoadItems, ShowOnly,
  // SetupInfo and SetupOpenCrate fill them at run time.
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
}

}  // namespace fw
