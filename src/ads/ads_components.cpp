/*
 * Registers UAEventsController with the component registry and binds three of its members to text
 * keys spelled exactly like the members themselves.
 */
#include "ads/ads_components.h"

#include "ads/ua_events_controller.h"
#include "engine/assets/component_registry.h"

namespace fw {

void RegisterAdsComponents(ComponentRegistry& registry) {
  registry.Register<UAEventsController>()
      .Field("m_sessionsForLog", &UAEventsController::m_sessionsForLog)
      .Field("m_watchAdsForLog", &UAEventsController::m_watchAdsForLog)
      .Field("m_setsForLog", &UAEventsController::m_setsForLog);
}

}  // namespace fw
