#pragma once

namespace fw {

class ComponentRegistry;

// The ads folder's scene components: UAEventsController.
void RegisterAdsComponents(ComponentRegistry& registry);

}  // namespace fw
