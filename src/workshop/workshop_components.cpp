#include "workshop/workshop_components.h"

#include "engine/assets/component_registry.h"
#include "engine/camera/camera_blender.h"
#include "engine/ui/pointer_handler.h"
#include "engine/ui/ui_elements.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "workshop/character.h"
#include "workshop/workshop_commands.h"
#include "workshop/workshop_view.h"

namespace fw {

void RegisterWorkshopComponents(ComponentRegistry& registry) {
  registry.Register<WorkshopView>().Field("cameraBlender", &WorkshopView::cameraBlender);
  registry.Register<LoadingWorkshop>()
      .Field("m_name", &LoadingWorkshop::m_name)
      .Field("m_loadingMode", &LoadingWorkshop::m_loadingMode)
      .Field("m_scenes", &LoadingWorkshop::m_scenes);
  registry.Register<GetCharacterGift>();
}

}  // namespace fw
