#pragma once
// The composition root of the game: builds the services, registers the
// component types, hands services to objects built from data, validates the
// configuration and loads the first scene. The simulator, the window and the
// tests all start the game through it.
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/asset_library.h"
#include "engine/assets/component_registry.h"
#include "engine/core/world.h"
#include "engine/core/object_ref.h"
#include "engine/platform/url_opener.h"
#include "engine/platform/vibrator.h"
#include "engine/ui/pointer_over_ui.h"
#include "album/album_module.h"
#include "bomb/colour_cue.h"
#include "frame/commands/command.h"
#include "frame/loading/loading.h"
#include "frame/modules_controller.h"
#include "game/bomb_catalogue.h"
#include "game/level_config.h"
#include "meta/item_types.h"
#include "meta/localization.h"
#include "meta/storage.h"
#include "meta/user.h"
#include "meta/user_commands.h"
#include "meta/ui/view.h"
#include "meta/ui/view_factory.h"
#include "remote_config/firebase_manager.h"
#include "remote_config/remote_config_values.h"
#include "screens/in_game_dialog.h"
#include "screens/privacy_policy.h"
#include "album/equip_item.h"
#include "periodic_reward/periodic_reward.h"
#include "periodic_reward/periodic_reward_commands.h"
#include "workshop/workshop.h"
#include "workshop/workshop_commands.h"

namespace fw {

namespace sdk {
struct AnalyticsOutboxes;
class RemoteConfigService;
class SimulatedMediation;
}  // namespace sdk

class AdManager;
struct PeriodicRewardServices;

class World;
class BombGameManager;
class GameObject;
class Settings;
class TolmarAdsAnalytics;
class UIManager;

// Every item class a player record may hold, for the game's store and for
// tools that read a record the game wrote.
void RegisterGameItemTypes(ItemTypes& types);

struct GameAppOptions {
  // The player's data folder: the analytics back-ends keep their outboxes
  // here. Empty: the hub runs without back-ends.
  std::string dataDir;
  // SDK keys and identifiers; null: the shipped defaults.
  const Settings* settings = nullptr;
  // The device's language ("zh"); the texts follow it unless the player
  // chose another in the settings. Empty: the table's own language.
  std::string deviceLanguage;
};

class GameApp {
 public:
  // The first scene of every start: it hands over to the loading scene,
  // whose loaders load the player and then the feature scenes.
  static constexpr const char* kStartScene = "Boot";
  // The bomb game's own scene (registers "Core"); tests start it directly.
  static constexpr const char* kGameScene = "Core";
  // The one document both privacy links open.
  static constexpr const char* kDocumentUrlSetting = "documents.terms_url";
  static constexpr const char* kDefaultDocumentUrl = "https://fuseworks.example/terms";
  static constexpr const char* kSafeAreaSetting = "display.safe_area_insets";

  GameApp(World& world, std::string assetsDir, GameAppOptions options = {});
  ~GameApp();
  GameApp(const GameApp&) = delete;
  GameApp& operator=(const GameApp&) = delete;

  // Reads and checks the configuration; every fault found is listed in
  // `errors`, or logged when `errors` is null.
  bool LoadConfiguration(std::vector<std::string>* errors);
  // Checks every data file the game reads without starting it: the settings
  // (named `settingsFile` in the findings), the configuration tables, the
  // bomb and module templates, the scenes and the interface's view
  // templates. Faults mean the game must not start on this data; warnings
  // name values the game clamps. Loads the configuration like
  // LoadConfiguration when it is sound.
  DataFindings ValidateData(const std::string& settingsFile = "settings.json");
  // LoadConfiguration, then the scene. False with the faults in `errors`.
  bool Boot(std::vector<std::string>* errors, const std::string& scene = kStartScene);
  // Boot after a LoadConfiguration that succeeded. The configuration needs
  // no window, so a caller may read it on another thread while one opens
  // (nothing else may touch the world meanwhile).
  bool BootLoaded(std::vector<std::string>* errors, const std::string& scene = kStartScene);

  World& world() { return world_; }
  BombGameManager* manager() const;
  ComponentRegistry& registry() { return registry_; }
  AssetLibrary& assets() { return assets_; }
  GameConfigData& config() { return config_; }
  User& user() { return user_; }
  IStorage& storage() { return storage_; }
  ItemTypes& itemTypes() { return itemTypes_; }
  // The command factories, as the injection container hands them out.
  const LoadUserCommand::Factory& loadUserCommandFactory() const { return loadUserFactory_; }
  const SaveUserCommand::Factory& saveUserCommandFactory() const { return saveUserFactory_; }
  const InitAppCommand::Factory& initAppCommandFactory() const { return initAppFactory_; }
  const LoadWorkshopCommand::Factory& loadWorkshopCommandFactory() const { return loadWorkshopFactory_; }
  const SaveWorkshopCommand::Factory& saveWorkshopCommandFactory() const { return saveWorkshopFactory_; }
  const InitWorkshopCommand::Factory& initWorkshopCommandFactory() const { return initWorkshopFactory_; }
  const EquipItemAlbumCommand::Factory& equipItemAlbumCommandFactory() const { return equipItemFactory_; }
  const AlbumInstaller& albumInstaller() const { return albumInstaller_; }
  // The analytics hub and back-ends, built on first use (Boot builds them
  // before the scene). Listen to its OnEventSent from here on to see every event.
  TolmarAdsAnalytics& analytics();
  // The ad manager over the simulated ad network of the settings'
  // "ad_network" profile, built on first use (Boot builds it). Null, with the
  // fault in `error`, when the profile cannot be read.
  AdManager* ads(std::string* error = nullptr);
  sdk::SimulatedMediation* adNetwork() { return adNetwork_.get(); }
  ModulesController& modulesController() { return modules_; }
  Workshop& workshop() { return workshop_; }
  PeriodicReward& periodicReward() { return periodicReward_; }
  // config/periodic_reward.json, read with the configuration.
  const PeriodicRewardConfig& periodicRewardConfig() const { return periodicRewardConfig_; }
  Localization& localization() { return localization_; }
  const ShowPeriodicRewardCommand::Factory& showPeriodicRewardCommandFactory() const { return showPeriodicRewardFactory_; }
  RemoteConfigValues& remoteConfig() { return remote_; }
  // The remote configuration service of the settings' "remote_config"
  // (source, timeout_seconds), built on first use (Boot builds it), and the
  // configuration assets its values override, in update order. Null, with
  // the fault in `error`, when the settings cannot be read.
  sdk::RemoteConfigService* remoteConfigService(std::string* error = nullptr);
  FirebaseConfigsManager& remoteConfigAssets() { return remoteAssets_; }
  Vibrator& vibrator() { return vibrator_; }
  UrlOpener& urlOpener() { return urlOpener_; }
  PrivacyPolicy& privacyPolicy() { return *privacyPolicy_; }
  PointerOverUi& pointerOverUi() { return pointerOverUi_; }
  // The player's colour-cue preference (default from the settings).
  ColourCue& colourCue() { return colourCue_; }
  // The overlay interface: the scene's UI manager (null until one has woken)
  // and the factory that builds its views.
  UIManager* uiManager() const { return uiManager_.get(); }
  ViewFactory& viewFactory() { return viewFactory_; }

 private:
  PeriodicRewardServices periodicRewardServices();
  // Insets in pixels from the settings ("display.safe_area_insets.top", ...),
  // as a phone with a notch would report them.
  void InstallSimulatedSafeArea();
  bool ReadPeriodicRewardConfig(PeriodicRewardConfig* out, std::vector<std::string>* errors) const;

  World& world_;
  ComponentRegistry registry_;
  AssetLibrary assets_;
  AssetSceneSource sceneSource_;
  GameConfigData config_;
  BombCatalogue bombCatalogue_;  // read with the configuration, handed to the controller
  GameAppOptions options_;
  User user_;
  ItemTypes itemTypes_;
  Storage storage_;
  CustomMacroCommandsFactory macroCommandsFactory_;
  LoadSceneCommand::Factory loadSceneFactory_;
  CreateNewUserCommand::Factory createUserFactory_;
  LoadUserCommand::Factory loadUserFactory_;
  SaveUserCommand::Factory saveUserFactory_;
  InitAppCommand::Factory initAppFactory_;
  std::unique_ptr<sdk::AnalyticsOutboxes> analyticsOutboxes_;
  std::unique_ptr<sdk::SimulatedMediation> adNetwork_;
  World::HookId adNetworkHook_ = 0;
  ModulesController modules_;
  Workshop workshop_;
  // The workshop's bindings: one shared record holder and its command factories.
  CreateWorkshopCommand::Factory createWorkshopFactory_{&storage_, &workshop_};
  LoadWorkshopCommand::Factory loadWorkshopFactory_{&storage_, &workshop_, createWorkshopFactory_};
  SaveWorkshopCommand::Factory saveWorkshopFactory_{&storage_, &workshop_};
  InitWorkshopCommand::Factory initWorkshopFactory_;
  EquipItemAlbumCommand::Factory equipItemFactory_{&storage_, &user_, nullptr};
  // The album's bindings: the services its scene objects are handed.
  AlbumInstaller albumInstaller_;
  // The periodic reward's bindings: its shared record holder, its sequence and command factories.
  PeriodicReward periodicReward_;
  PeriodicRewardConfig periodicRewardConfig_;
  Localization localization_;
  // Reads the texts table when the assets have one.
  bool ReadLocalization(std::vector<std::string>* errors);
  CreatePeriodicRewardCommand::Factory createPeriodicRewardFactory_{&storage_, &periodicReward_};
  LoadPeriodicRewardCommand::Factory loadPeriodicRewardFactory_{&storage_, &periodicReward_,
                                                                 createPeriodicRewardFactory_};
  SavePeriodicRewardCommand::Factory savePeriodicRewardFactory_{&storage_, &periodicReward_};
  ShowPeriodicRewardCommand::Factory showPeriodicRewardFactory_;
  OpenPeriodicRewardCommand::Factory openPeriodicRewardFactory_;
  InitPeriodicRewardCommand::Factory initPeriodicRewardFactory_;
  RemoteConfigValues remote_;
  std::unique_ptr<sdk::RemoteConfigService> remoteService_;
  World::HookId remoteHook_ = 0;
  double remoteTimeoutSeconds_ = 5.0;
  FirebaseConfigsManager remoteAssets_;
  std::vector<std::unique_ptr<FirebaseConfig>> remoteConfigs_;
  Vibrator vibrator_;
  UrlOpener urlOpener_;  // the desktop's: it logs and keeps what it would open
  std::unique_ptr<PrivacyPolicy> privacyPolicy_;
  // The platform's two-button dialog here is the scene's own, reached
  // through a handle: the scene may go while the game runs on.
  class SceneDialog final : public PlatformDialog {
   public:
    void Show(const DialogRequest& request, std::function<void(DialogResult)> onResult) override;
    bool IsShowing() const override { return dialog && dialog->IsShowing(); }
    Ref<InGameDialog> dialog;
  };
  SceneDialog sceneDialog_;
  World::HookId safeAreaHook_ = 0;
  PointerOverUi pointerOverUi_;
  ColourCue colourCue_;
  CustomViewFactory viewFactory_;
  ViewServices viewServices_;
  Ref<UIManager> uiManager_;
  Event<Component&>::Token awakingToken_ = 0;
  bool configLoaded_ = false;
};

}  // namespace fw
