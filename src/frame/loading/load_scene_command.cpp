#include "frame/loading/load_scene_command.h"

#include "engine/core/world.h"

namespace fw {

LoadSceneCommand::~LoadSceneCommand() {
  world_.sceneLoaded.Remove(token_);
  world_.sceneLoadFailed.Remove(failToken_);
}

void LoadSceneCommand::Finish(bool result) {
  auto self = shared_from_this();  // the handlers below held the last reference
  world_.sceneLoaded.Remove(token_);
  world_.sceneLoadFailed.Remove(failToken_);
  OnCompleted(result);
}

void LoadSceneCommand::Execute() {
  auto self = shared_from_this();
  token_ = world_.sceneLoaded.Add([this, self](Scene&, LoadSceneMode) { Finish(true); });
  failToken_ = world_.sceneLoadFailed.Add([this, self](const std::string& name, const std::string&) {
    if (name == m_sceneSettings.m_name) Finish(false);
  });
  world_.LoadScene(m_sceneSettings.m_name, m_sceneSettings.m_mode);
}

}  // namespace fw
