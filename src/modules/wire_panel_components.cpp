/*
 * Registers the component kinds behind wires, batteries, removable parts and panels, and publishes
 * chosen members of each under string names. Kinds that are modules first pass their builder
 * through ModuleClass::DescribeBase and then add their own fields; the plain components at the end
 * chain their fields straight onto Register. The strings stand apart from the member names, so
 * renaming a member does not rename its field.
 */
#include "modules/wire_panel_components.h"

#include "engine/animation/animator.h"
#include "engine/assets/component_registry.h"
#include "modules/battery_remove_script.h"
#include "modules/blocking_panel_script.h"
#include "modules/fuse_animation_control.h"
#include "modules/material_randomizer.h"
#include "modules/object_visual_removal.h"
#include "modules/removable_parts_scripts.h"
#include "modules/wire_script.h"

namespace fw {

void RegisterWireAndPanelModules(ComponentRegistry& registry) {
  {
    // The builder is kept in a variable because DescribeBase needs it before the fields are added;
    // the braces let each module reuse the name.
    auto b = registry.Register<WireScript>();
    ModuleClass::DescribeBase<WireScript>(b);
    b.Field("normalVersionMesh", &WireScript::normalVersionMesh)
        .Field("cutVersionMesh", &WireScript::cutVersionMesh)
        .Field("sparkParticles", &WireScript::sparkParticles)
        .Field("color", &WireScript::color)
        .Field("colorName", &WireScript::colorName);
  }
  {
    auto b = registry.Register<BatteryRemoveScript>();
    ModuleClass::DescribeBase<BatteryRemoveScript>(b);
    b.Field("batteries", &BatteryRemoveScript::batteries);
  }
  {
    auto b = registry.Register<RemovablePartsScripts>();
    ModuleClass::DescribeBase<RemovablePartsScripts>(b);
    // partState and numberOfTapsNeeded are not published because Awake derives them from the
    // children of partStates: three children make three taps.
    b.Field("partStates", &RemovablePartsScripts::partStates)
        .Field("usedState", &RemovablePartsScripts::usedState)
        .Field("pressParticles", &RemovablePartsScripts::pressParticles)
        .Field("imageColor", &RemovablePartsScripts::imageColor)
        .Field("colorName", &RemovablePartsScripts::colorName)
        .Field("popOut", &RemovablePartsScripts::popOut)
        .Field("toyPart", &RemovablePartsScripts::toyPart);
  }
  {
    auto b = registry.Register<BlockingPanelScript>();
    ModuleClass::DescribeBase<BlockingPanelScript>(b);
    b.Field("screws", &BlockingPanelScript::screws)
        .Field("panel", &BlockingPanelScript::panel)
        .Field("tapsToUnscrew", &BlockingPanelScript::tapsToUnscrew)
        .Field("screwParticles", &BlockingPanelScript::screwParticles);
  }
  // originalPosition and removing stay out, being run-time state that Awake and RemoveFromPlay
  // set.
  registry.Register<ObjectVisualRemoval>()
      .Field("distanceFromOrigin", &ObjectVisualRemoval::distanceFromOrigin)
      .Field("direction", &ObjectVisualRemoval::direction)
      .Field("speed", &ObjectVisualRemoval::speed)
      .Field("hudZ", &ObjectVisualRemoval::hudZ);
  registry.Register<FuseAnimationControl>()
      .Field("anim", &FuseAnimationControl::anim)
      .Field("moduleScript", &FuseAnimationControl::moduleScript);
  registry.Register<MaterialRandomizer>()
      .Field("materials", &MaterialRandomizer::materials)
      .Field("meshes", &MaterialRandomizer::meshes);
}

}  // namespace fw
