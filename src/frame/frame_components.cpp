/*
 * Ties the names used in scene data to the members of the frame's components, so that boot, splash
 * and module objects can be built from data.
 */
#include "frame/frame_components.h"

#include "engine/assets/component_registry.h"
#include "engine/camera/camera.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "frame/loading/loading.h"
#include "frame/loading/splash_screen.h"
#include "frame/modules_controller.h"

namespace fw {

void RegisterFrameComponents(ComponentRegistry& registry) {
  // The scene name goes through SceneNameFault, which gives a message for a name that AssetLibrary
  // does not accept; the delay is registered without a check.
  registry.Register<Loader>().Field("sceneName", &Loader::sceneName, SceneNameFault).Field("delay", &Loader::delay);
  registry.Register<LoadingController>()
      .Field("m_waiters", &LoadingController::m_waiters)
      .Field("m_loaders", &LoadingController::m_loaders)
      .Field("m_camera", &LoadingController::m_camera);
  // These three members live in the Loading base; the command factory is not a field and has to
  // come through Initialize before Run.
  registry.Register<LoadingMeta>()
      .Field("m_name", &LoadingMeta::m_name)
      .Field("m_loadingMode", &LoadingMeta::m_loadingMode)
      .Field("m_scenes", &LoadingMeta::m_scenes);
  registry.Register<SplashScreen>()
      .Field("scenes", &SplashScreen::scenes)
      .Field("bootWait", &SplashScreen::bootWait)
      .Field("bootShare", &SplashScreen::bootShare)
      .Field("fadeTime", &SplashScreen::fadeTime)
      .Field("maxSeconds", &SplashScreen::maxSeconds)
      .Field("fill", &SplashScreen::fill)
      .Field("group", &SplashScreen::group);
  registry.Register<ModuleRegistrar>()
      .Field("m_name", &ModuleRegistrar::m_name)
      .Field("m_camera", &ModuleRegistrar::m_camera)
      .Field("m_environment", &ModuleRegistrar::m_environment)
      .Field("m_ui", &ModuleRegistrar::m_ui)
      .Field("m_hideOnLoad", &ModuleRegistrar::m_hideOnLoad);
}

}  // namespace fw
