#include "frame/frame_components.h"

#include "engine/assets/component_registry.h"
#include "frame/loading/loading.h"

namespace fw {

void RegisterFrameComponents(ComponentRegistry& registry) {
  registry.Register<Loader>().Field("sceneName", &Loader::sceneName).Field("delay", &Loader::delay);
  registry.Register<LoadingController>()
      .Field("m_waiters", &LoadingController::m_waiters)
      .Field("m_loaders", &LoadingController::m_loaders)
      .Field("m_camera", &LoadingController::m_camera);
  registry.Register<LoadingMeta>()
      .Field("m_name", &LoadingMeta::m_name)
      .Field("m_loadingMode", &LoadingMeta::m_loadingMode)
      .Field("m_scenes", &LoadingMeta::m_scenes);
}

}  // namespace fw
