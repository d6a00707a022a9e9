// Registers the button, covered-button, keypad, key-button, clock,
// pressure-meter, toggle-switch and pull-pin modules for data.
#include "engine/animation/animator.h"
#include "engine/assets/component_registry.h"
#include "engine/audio/audio_source.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/text_mesh.h"
#include "modules/button_module_script.h"
#include "modules/button_press.h"
#include "modules/part_motion.h"
#include "modules/clock_script.h"
#include "modules/covered_button_module_script.h"
#include "modules/key_button_script.h"
#include "modules/keypad_script.h"
#include "modules/pressure_meter_module.h"
#include "modules/pull_module_script.h"
#include "modules/toggle_switch_module_script.h"

namespace fw {

// Each Field call ties a data name to a member through a member pointer. The compiler checks that
// the member exists, but the name is plain text and must be kept in step with the data by hand.
// The blocks in braces limit the scope of the builder, so each module class can reuse the name b.
void RegisterButtonAndDialModules(ComponentRegistry& registry) {
  {
    // The builder is held in a variable because two steps need it: DescribeBase works on it first,
    // then the class's own fields are chained on.
    auto b = registry.Register<ButtonModuleScript>();
    // The template argument has to name the class just registered. When a block is copied for a
    // new module, change it along with the Register call and the member pointers.
    ModuleClass::DescribeBase<ButtonModuleScript>(b);
    b.Field("partStates", &ButtonModuleScript::partStates)
        .Field("usedState", &ButtonModuleScript::usedState)
        .Field("pressParticles", &ButtonModuleScript::pressParticles)
        .Field("completionEffect", &ButtonModuleScript::completionEffect)
        .Field("holdProgressionBar", &ButtonModuleScript::holdProgressionBar)
        .Field("colorName", &ButtonModuleScript::colorName)
        .Field("haveToHold", &ButtonModuleScript::haveToHold)
        .Field("timeToHold", &ButtonModuleScript::timeToHold)
        .Field("covered", &ButtonModuleScript::covered)
        .Field("coverAnimator", &ButtonModuleScript::coverAnimator)
        .Field("holdingTimeTxt", &ButtonModuleScript::holdingTimeTxt)
        .Field("materialsToChangeColor", &ButtonModuleScript::materialsToChangeColor)
        .Field("holdButtonAudio", &ButtonModuleScript::holdButtonAudio);
  }
  {
    auto b = registry.Register<CoveredButtonModuleScript>();
    ModuleClass::DescribeBase<CoveredButtonModuleScript>(b);
    // The cover flag is named isCovered here but covered in ButtonModuleScript, so data for one
    // class cannot be copied to the other unchanged.
    b.Field("buttonUp", &CoveredButtonModuleScript::buttonUp)
        .Field("buttonPressed", &CoveredButtonModuleScript::buttonPressed)
        .Field("pressParticles", &CoveredButtonModuleScript::pressParticles)
        .Field("instructionsName", &CoveredButtonModuleScript::instructionsName)
        .Field("isCovered", &CoveredButtonModuleScript::isCovered)
        .Field("coverAnimator", &CoveredButtonModuleScript::coverAnimator)
        .Field("materialsToChangeColor", &CoveredButtonModuleScript::materialsToChangeColor);
  }
  // This class and ButtonPress take no DescribeBase step, so their fields are chained straight
  // onto Register and need no local builder.
  registry.Register<PartMotion>()
      .Field("restPosition", &PartMotion::restPosition)
      .Field("restRotation", &PartMotion::restRotation)
      .Field("restScale", &PartMotion::restScale);
  // Only these two fields are bound here; none of the fields shared by modules are added.
  registry.Register<ButtonPress>()
      .Field("normalState", &ButtonPress::normalState)
      .Field("pressedState", &ButtonPress::pressedState);
  {
    auto b = registry.Register<KeypadScript>();
    ModuleClass::DescribeBase<KeypadScript>(b);
    // The spelling m_RandoMaxNumber is part of the data name, so data has to write it exactly like
    // this.
    b.Field("displayText", &KeypadScript::displayText)
        .Field("clueText", &KeypadScript::clueText)
        .Field("buttons", &KeypadScript::buttons)
        .Field("confirmButton", &KeypadScript::confirmButton)
        .Field("clearButton", &KeypadScript::clearButton)
        .Field("m_RandoMaxNumber", &KeypadScript::m_RandoMaxNumber)
        .Field("pressedDuration", &KeypadScript::pressedDuration);
  }
  {
    auto b = registry.Register<KeyButtonScript>();
    ModuleClass::DescribeBase<KeyButtonScript>(b);
    // The names colorName and pressParticles also occur in ButtonModuleScript. Each class binds
    // its own member, so renaming one leaves the other as it is.
    b.Field("states", &KeyButtonScript::states)
        .Field("pressParticles", &KeyButtonScript::pressParticles)
        .Field("imageColor", &KeyButtonScript::imageColor)
        .Field("colorName", &KeyButtonScript::colorName);
  }
  {
    auto b = registry.Register<ClockScript>();
    ModuleClass::DescribeBase<ClockScript>(b);
    // The used state is bound as buttonUsedState here, while ButtonModuleScript has usedState;
    // confirmButton is a name shared with KeypadScript.
    b.Field("hourPointer", &ClockScript::hourPointer)
        .Field("hourChangeButton", &ClockScript::hourChangeButton)
        .Field("confirmButton", &ClockScript::confirmButton)
        .Field("buttonUsedState", &ClockScript::buttonUsedState)
        .Field("materialsToChangeColor", &ClockScript::materialsToChangeColor)
        .Field("pressParticles", &ClockScript::pressParticles);
  }
  {
    auto b = registry.Register<PressureMeterModule>();
    ModuleClass::DescribeBase<PressureMeterModule>(b);
    // The animator and its clip are two separate fields, so data has to set each of them by its
    // own name.
    b.Field("pressureLabel", &PressureMeterModule::pressureLabel)
        .Field("labelText", &PressureMeterModule::labelText)
        .Field("fillBar", &PressureMeterModule::fillBar)
        .Field("fillBarAnimator", &PressureMeterModule::fillBarAnimator)
        .Field("fillBarAnimationClip", &PressureMeterModule::fillBarAnimationClip)
        .Field("completeIndicator", &PressureMeterModule::completeIndicator)
        .Field("button", &PressureMeterModule::button)
        .Field("totalHoldingTime", &PressureMeterModule::totalHoldingTime);
  }
  {
    auto b = registry.Register<ToggleSwitchModuleScript>();
    ModuleClass::DescribeBase<ToggleSwitchModuleScript>(b);
    // OffState and OnState begin with a capital, unlike the other names in this block, because the
    // strings follow the members' spelling.
    b.Field("switchLabel", &ToggleSwitchModuleScript::switchLabel)
        .Field("labelText", &ToggleSwitchModuleScript::labelText)
        .Field("OffState", &ToggleSwitchModuleScript::OffState)
        .Field("OnState", &ToggleSwitchModuleScript::OnState)
        .Field("isOn", &ToggleSwitchModuleScript::isOn);
  }
  {
    auto b = registry.Register<PullModuleScript>();
    ModuleClass::DescribeBase<PullModuleScript>(b);
    // A further module class takes one more block of this shape, and its header has to be included
    // above for the member pointers to compile.
    b.Field("pullObject", &PullModuleScript::pullObject)
        .Field("pullDirection", &PullModuleScript::pullDirection)
        .Field("pulledObjectPositionVariation", &PullModuleScript::pulledObjectPositionVariation);
  }
}

}  // namespace fw
