#pragma once
#include "frame/commands/command.h"
#include "frame/loading/scene_loading_settings.h"

namespace fw {

class World;

// Loads one scene; reports true on the next scene-loaded notification,
// whichever scene it names, and false when its own scene fails to load (else
// a sequence waiting on it would wait for ever).
class LoadSceneCommand : public AbstractCommand {
 public:
  struct Factory {
    World* world = nullptr;
    std::shared_ptr<LoadSceneCommand> Create(SceneLoadingSettings settings) const {
      return std::make_shared<LoadSceneCommand>(*world, std::move(settings));
    }
  };
  LoadSceneCommand(World& world, SceneLoadingSettings settings) : world_(world), m_sceneSettings(std::move(settings)) {}
  ~LoadSceneCommand() override;
  void Execute() override;
  std::string ToString() const override { return "LoadSceneCommand(" + m_sceneSettings.m_name + ")"; }

 private:
  World& world_;
  SceneLoadingSettings m_sceneSettings;
  void Finish(bool result);
  Event<Scene&, LoadSceneMode>::Token token_ = 0;
  Event<const std::string&, const std::string&>::Token failToken_ = 0;
};

}  // namespace fw
