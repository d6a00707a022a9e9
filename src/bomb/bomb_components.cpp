// Registers the bomb description and its crate group so that bomb templates
// can create them by name.
#include "bomb/bomb_components.h"

#include "bomb/bomb_info.h"
#include "bomb/module_status_led.h"
#include "engine/assets/component_registry.h"
#include "engine/ui/pointer_handler.h"
#include "engine/ui/ui_elements.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"

namespace fw {

// Ties the event type's value to its text name. It stands ahead of the registrations because a
// specialisation must be declared before the first use that would instantiate the template.
template <>
struct EnumNames<ModuleSpecialEventHelper::EventType> {
  // The array's size is written out, so another event type needs both its own pair here and a
  // larger count.
  static constexpr std::array<std::pair<std::string_view, ModuleSpecialEventHelper::EventType>, 1> values{
      {{"OpenCrate", ModuleSpecialEventHelper::EventType::OpenCrate}}};
};

// Each field pairs a text name with a pointer to the member. The text is separate from the C++
// name: renaming a member leaves the registered name as it was, and a new member stays
// unregistered until it gets its own Field call.
void RegisterBombComponents(ComponentRegistry& registry) {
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
  registry.Register<ModuleStatusLed>()
      .Field("module", &ModuleStatusLed::module)
      .Field("offColor", &ModuleStatusLed::offColor)
      .Field("greenColor", &ModuleStatusLed::greenColor)
      .Field("redColor", &ModuleStatusLed::redColor)
      .Field("litEmission", &ModuleStatusLed::litEmission);
}

}  // namespace fw
