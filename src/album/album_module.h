#pragma once
// The album feature module: its loading step and command, the services its
// scene objects are handed (the installers), and the view that swaps the
// banner for the album while it shows.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "album/album_config.h"
#include "album/equip_item.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/reactive/disposable.h"
#include "frame/commands/command.h"
#include "frame/loading/load_scene_command.h"
#include "frame/loading/loading.h"
#include "frame/loading/scene_loading_settings.h"
#include "meta/gifts.h"
#include "meta/user_commands.h"

namespace fw {

class ModuleRegistrar;
class ModulesController;
class SignalBus;
class UiButton;
class User;

// Loads the album's scenes in order; the album has no record of its own.
class InitAlbumCommand : public AbstractCommand {
 public:
  struct Factory {
    const MacroCommandsFactory* macroCommandsFactory = nullptr;
    LoadSceneCommand::Factory loadSceneCommandFactory;
    std::shared_ptr<InitAlbumCommand> Create(std::vector<SceneLoadingSettings> scenes) const {
      return std::make_shared<InitAlbumCommand>(*this, std::move(scenes));
    }
  };
  InitAlbumCommand(const Factory& factory, std::vector<SceneLoadingSettings> scenes)
      : factory_(factory), scenes_(std::move(scenes)) {}
  void Execute() override;
  std::string ToString() const override { return "InitAlbumCommand"; }

 private:
  Factory factory_;
  std::vector<SceneLoadingSettings> scenes_;
  std::shared_ptr<MacroCommand> sequence_;
};

class LoadingAlbum : public Loading {
  FW_COMPONENT(LoadingAlbum)
 public:
  void Initialize(InitAlbumCommand::Factory factory) { factory_ = std::move(factory); }
  // Does not wait for the result.
  void Run() override;

 private:
  InitAlbumCommand::Factory factory_;
  // Every run is kept until it reports.
  std::vector<std::shared_ptr<InitAlbumCommand>> running_;
};

// What the album's scene objects are handed as they wake.
struct AlbumServices {
  ModulesController* modulesController = nullptr;
  SignalBus* signals = nullptr;
  User* user = nullptr;
  const GiftsResources* giftsResources = nullptr;
  const AlbumConfig* albumConfig = nullptr;
  EquipItemAlbumCommand::Factory equipItemAlbumCommandFactory;
  SaveUserCommand::Factory saveUserCommandFactory;
};

// The gift resources as one shared instance.
struct ConfigsInstaller {
  const GiftsResources* m_GiftsResources = nullptr;
  void InstallBindings(AlbumServices& services) const { services.giftsResources = m_GiftsResources; }
};

// The album scene's bindings: the equip and init command factories and the
// services every album component receives. The composition root owns one and
// hands it each waking component.
class AlbumInstaller {
 public:
  AlbumServices services;
  InitAlbumCommand::Factory initAlbumCommandFactory;
  // Hands `c` what it needs when it is one of the album's components.
  void Inject(Component& c) const;
};

// The way into the album: hides the module it sits in (`m_hideModule`,
// "Core" on the game screen, "Workshop" in the workshop) and shows "Album";
// the album's back button returns to "Core". `canOpen`, when set, says
// whether the player may leave for the album now (not in the middle of a
// bomb); the button hides itself while not.
class AlbumEntryButton : public Component {
  FW_COMPONENT(AlbumEntryButton)
 public:
  UiButton* button = nullptr;  // this object's own when not set
  GameObject* face = nullptr;  // what shows; this object when not set
  std::string m_hideModule = "Core";
  std::function<bool()> canOpen;
  void Open();
  bool shown() const { return shown_; }

 protected:
  void Awake() override;
  void Update() override;

 private:
  bool shown_ = true;
  Event<>::Token clickToken_ = 0;
};

// Hides the banner while the album shows and brings it back after, when it
// was showing.
class AlbumView : public Component {
  FW_COMPONENT(AlbumView)
 public:
  ModuleRegistrar* m_moduleRegistrar = nullptr;
  void Initialize(const AlbumServices& services);

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void OnModuleShow();
  void OnModuleHide();
  AlbumServices services_;
  Ref<ModuleRegistrar> registrar_;
  Event<>::Token initedToken_ = 0, shownToken_ = 0, hiddenToken_ = 0;
  Disposable equipSubscription_;
  bool bannerWasShown_ = false;
};

}  // namespace fw
