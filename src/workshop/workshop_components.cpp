#include "workshop/workshop_components.h"

#include "engine/assets/component_registry.h"
#include "engine/camera/camera_blender.h"
#include "engine/ui/pointer_handler.h"
#include "engine/ui/ui_elements.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "workshop/workshop_view.h"

namespace fw {

void RegisterWorkshopComponents(ComponentRegistry& registry) {
  registry.Register<WorkshopView>().Field("cameraBlender", &WorkshopView::cameraBlender);
}

}  // namespace fw
