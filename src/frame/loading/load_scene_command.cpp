#include "frame/loading/load_scene_command.h"

#include "engine/core/world.h"

namespace fw {

LoadSceneCommand::~LoadSceneCommand() {
  world_.sceneLoaded.Remove(token_);
  world_.sceneLoadFailed.Remove(failToken_);
}

void LoadSceneCommand::Finish(bool result) {
  auto self = shared_from_this();  // a listener may drop the last owner
  world_.sceneLoaded.Remove(token_);
  world_.sceneLoadFailed.Remove(failToken_);
  OnCompleted(result);
}

void LoadSceneCommand::Execute() {
  // The owner (the boot sequence) keeps the command while it runs; the world's
  // handlers only look it up. Were they to own it, the command would go only
  // with the handler list itself, and its destructor would then edit that list
  // while the world frees it.
  std::weak_ptr<ICommand> weak = weak_from_this();
  token_ = world_.sceneLoaded.Add([this, weak](Scene&, LoadSceneMode) {
    if (auto self = weak.lock()) Finish(true);
  });
  failToken_ = world_.sceneLoadFailed.Add([this, weak](const std::string& name, const std::string&) {
    if (auto self = weak.lock(); self && name == m_sceneSettings.m_name) Finish(false);
  });
  world_.LoadScene(m_sceneSettings.m_name, m_sceneSettings.m_mode);
}

}  // namespace fw
