#pragma once
// Boot: a first scene hands over to the main scene, whose loading controller
// waits for outside resources and then runs its loaders; each loader loads
// one feature's data and scenes through commands.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/reactive/observable.h"
#include "engine/reactive/unit.h"
#include "frame/commands/command.h"
#include "frame/loading/load_scene_command.h"
#include "frame/loading/scene_loading_settings.h"

namespace fw {

enum class LoadingMode : std::int32_t { Single = 0, Additive = 1 };

template <>
struct EnumNames<LoadingMode> {
  static constexpr std::array<std::pair<std::string_view, LoadingMode>, 2> values{
      {{"Single", LoadingMode::Single}, {"Additive", LoadingMode::Additive}}};
};

// The player-record load, then the scenes, as one sequence.
class InitAppCommand : public AbstractCommand {
 public:
  struct Factory {
    const MacroCommandsFactory* macroCommandsFactory = nullptr;
    std::function<CommandPtr()> loadUserCommandFactory;
    LoadSceneCommand::Factory loadSceneCommandFactory;
    std::shared_ptr<InitAppCommand> Create(std::vector<SceneLoadingSettings> scenes) const {
      return std::make_shared<InitAppCommand>(*this, std::move(scenes));
    }
  };
  InitAppCommand(const Factory& factory, std::vector<SceneLoadingSettings> scenes)
      : _macroCommandsFactory(factory.macroCommandsFactory),
        _loadUserCommandFactory(factory.loadUserCommandFactory),
        _loadSceneCommandFactory(factory.loadSceneCommandFactory),
        _scenes(std::move(scenes)) {}
  void Execute() override;
  std::string ToString() const override { return "InitAppCommand"; }

 private:
  const MacroCommandsFactory* _macroCommandsFactory;
  std::function<CommandPtr()> _loadUserCommandFactory;
  LoadSceneCommand::Factory _loadSceneCommandFactory;
  std::vector<SceneLoadingSettings> _scenes;
  std::shared_ptr<MacroCommand> sequence_;
};

class Loading : public Component {
 public:
  std::string m_name;
  LoadingMode m_loadingMode = LoadingMode::Additive;
  std::vector<SceneLoadingSettings> m_scenes;

  const std::string& Name() const { return m_name; }
  virtual void Run() = 0;
  // Loaders in Single mode are not run at start.
  void Load(bool onStart) {
    if (!(onStart && m_loadingMode == LoadingMode::Single)) Run();
  }
};

// Loads the player record, then the game's scenes.
class LoadingMeta : public Loading {
  FW_COMPONENT(LoadingMeta)
 public:
  void Initialize(InitAppCommand::Factory factory) { factory_ = std::move(factory); }
  void Run() override;
  const std::shared_ptr<InitAppCommand>& lastCommand() const { return last_; }

 private:
  InitAppCommand::Factory factory_;
  std::shared_ptr<InitAppCommand> last_;
  // Every run goes on until it reports, even when a later run replaced last_;
  // they go with the loader when the world ends first.
  std::vector<std::shared_ptr<InitAppCommand>> running_;
};

// Something the boot waits for (the remote configuration, ...).
class Waiting : public Component {
 public:
  // Completes once the resource is ready.
  virtual Observable<Unit> Create() = 0;
};

class LoadingController : public Component {
  FW_COMPONENT(LoadingController)
 public:
  std::vector<Waiting*> m_waiters;
  std::vector<Loading*> m_loaders;
  GameObject* m_camera = nullptr;

  static LoadingController* Instance(World& world);
  // Runs the one loader with that name; false (and an error) when there is
  // not exactly one.
  bool LoadModule(const std::string& loaderName);
  void UnloadModule(const std::string&) {}
  bool loadersStarted() const { return loadersStarted_; }

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void RunLoaders();
  Disposable waiting_;
  bool loadersStarted_ = false;
};

// The first scene's component: hands over to the main scene after 0.5 s.
class Loader : public Component {
  FW_COMPONENT(Loader)
 public:
  std::string sceneName = "Kavrun_Casual";
  float delay = 0.5f;

 protected:
  void Start() override;
};

}  // namespace fw
