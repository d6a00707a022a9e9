/*
 * Wires the game to its World: the constructor registers component types and services and hangs a
 * handler on componentAwaking, which hands waking components pointers to state held here, such as
 * the user, the workshop and the configuration tables. Boot runs LoadConfiguration, then
 * BootLoaded, which sets up analytics, the ad network and the remote configuration before it loads
 * the scene, so components wake with those in place. ValidateData is a separate path that checks
 * settings, tables, templates and scenes without running them. The getters for analytics, ads and
 * the remote configuration create on first use and return the same object afterwards.
 */
#include "root/game_app.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "ads/ad_manager.h"
#include "ads/ads_components.h"
#include "ads/ads_installer.h"
#include "ads/tolmar_ads_remote_config.h"
#include "ads/ua_events_controller.h"
#include "ads/analytics_installer.h"
#include "ads/tolmar_ads_analytics.h"
#include "album/album_components.h"
#include "album/album_items.h"
#include "engine/assets/engine_components.h"
#include "engine/audio/audio_output.h"
#include "engine/core/world.h"
#include "engine/json/json.h"
#include "engine/log/log.h"
#include "engine/ui/ui_elements.h"
#include "bomb/bomb_components.h"
#include "frame/frame_components.h"
#include "game/game_components.h"
#include "instructions/instructions_components.h"
#include "instructions/tutorial.h"
#include "meta/meta_components.h"
#include "modules/modules_components.h"
#include "periodic_reward/periodic_reward_components.h"
#include "periodic_reward/periodic_reward_view.h"
#include "screens/menu_screen.h"
#include "screens/result_panels.h"
#include "screens/settings_panel.h"
#include "screens/screen_components.h"
#include "gifts/gifts_components.h"
#include "gifts/gifts_remote_config.h"
#include "game/level_remote_config.h"
#include "remote_config/remote_config_components.h"
#include "wheel/wheel_remote_config.h"
#include "gifts/gifts_manager.h"
#include "wheel/fortune_wheel.h"
#include "wheel/wheel_components.h"
#include "workshop/character.h"
#include "workshop/workshop_components.h"
#include "workshop/workshop_view.h"
#include "workshop/passive_income_popup.h"
#include "game/bomb_catalogue.h"
#include "game/bomb_game_manager.h"
#include "game/level_selection.h"
#include "bomb/module_class.h"
#include "meta/ui/abstract_view.h"
#include "meta/ui/ui_manager.h"
#include "engine/settings/settings.h"
#include "sdk/ads/mediation_overlay.h"
#include "sdk/ads/simulated_mediation.h"
#include "sdk/analytics/analytics_outboxes.h"
#include "sdk/remote_config/remote_config_sdk.h"

namespace fw {

void RegisterGameItemTypes(ItemTypes& types) {
  types.Register<CharacterItem>();
  RegisterAlbumItemTypes(types);
}

// Factories, service bundles and lambdas set up here keep addresses of members, or this itself, so
// the object must stay where it was built. Members initialise in the order the class declares
// them, whatever order this list has, so a member used as a value here, as createUserFactory_ is
// by loadUserFactory_, has to be declared before its user.
GameApp::GameApp(World& world, std::string assetsDir, GameAppOptions options)
    : world_(world),
      assets_(std::move(assetsDir), registry_),
      sceneSource_(assets_),
      options_(std::move(options)),
      user_(world.clock(), world.timers()),
      storage_(world.preferences(), itemTypes_),
      loadSceneFactory_{&world},
      createUserFactory_{&storage_, &user_},
      loadUserFactory_{&storage_, &user_, createUserFactory_},
      saveUserFactory_{&storage_, &user_},
      colourCue_(&world.preferences(), ColourCue::DefaultFrom(options_.settings)),
      viewFactory_(world, assets_) {
  // A first start's workshop counts its income from the world's clock (which
  // a run faster than real time moves with its frames), not the machine's.
  workshop_.SetData(std::make_shared<WorkshopData>(ToTickTime(world_.clock().UtcNow())));
  viewServices_.signals = &world_.signals();
  viewServices_.user = &user_;
  // A function rather than a pointer: uiManager_ is filled when a scene's UIManager wakes, which
  // is later than this, and another scene may replace it.
  viewServices_.uiManager = [this] { return uiManager_.get(); };
  initAppFactory_.macroCommandsFactory = &macroCommandsFactory_;
  initAppFactory_.loadUserCommandFactory = [this]() -> CommandPtr { return loadUserFactory_.Create(); };
  initAppFactory_.loadSceneCommandFactory = loadSceneFactory_;
  initWorkshopFactory_ = {&macroCommandsFactory_, loadWorkshopFactory_, loadSceneFactory_};
  equipItemFactory_.signals = &world_.signals();
  showPeriodicRewardFactory_.signals = &world_.signals();
  openPeriodicRewardFactory_.signals = &world_.signals();
  initPeriodicRewardFactory_ = {&macroCommandsFactory_, loadPeriodicRewardFactory_, loadSceneFactory_};
  // Has to happen before a user is loaded, since storage_ was handed itemTypes_ above, before
  // these types were in it.
  RegisterGameItemTypes(itemTypes_);
  albumInstaller_.services = {&modules_,        &world_.signals(), &user_, nullptr, &config_.album,
                              equipItemFactory_, saveUserFactory_};
  ConfigsInstaller{&config_.gifts}.InstallBindings(albumInstaller_.services);
  albumInstaller_.initAlbumCommandFactory = {&macroCommandsFactory_, loadSceneFactory_};
  // assets_ was given this registry and builds scenes and templates from it, so the component
  // types go in before the first build. A new component type that data names needs its
  // registration among these calls.
  RegisterEngineComponents(registry_);
  // Each folder registers its own component types.
  RegisterFrameComponents(registry_);
  RegisterMetaComponents(registry_);
  RegisterWorkshopComponents(registry_);
  RegisterAlbumComponents(registry_);
  RegisterPeriodicRewardComponents(registry_);
  RegisterRemoteConfigComponents(registry_);
  RegisterAdsComponents(registry_);
  RegisterBombComponents(registry_);
  RegisterModulesComponents(registry_);
  RegisterInstructionsComponents(registry_);
  RegisterScreensComponents(registry_);
  RegisterWheelComponents(registry_);
  RegisterGiftsComponents(registry_);
  RegisterGameComponents(registry_);
  assets_.layers().Add("Bomb", 8);
  assets_.layers().Add("UI3D", 9);  // prize models shown over the interface
  world_.SetSceneSource(&sceneSource_);
  world_.SetService<Vibrator>(&vibrator_);
  // The desktop has no vibrator to feel: each request goes to the log.
  vibrator_.logRequests = true;
  world_.SetService<UrlOpener>(&urlOpener_);
  // Without settings, or without the key in them, the default address is used. The object is made
  // before it is set as a service because the world gets a bare pointer; this class keeps the
  // ownership.
  privacyPolicy_ = std::make_unique<PrivacyPolicy>(
      world_, options_.settings ? options_.settings->GetString(kDocumentUrlSetting, kDefaultDocumentUrl)
                                : std::string(kDefaultDocumentUrl));
  world_.SetService<PrivacyPolicy>(privacyPolicy_.get());
  world_.SetService<PlatformDialog>(&sceneDialog_);
  InstallSimulatedSafeArea();
  world_.SetService<PointerOverUi>(&pointerOverUi_);
  // Presses on buttons and panels belong to the interface, not to the bomb.
  pointerOverUi_.tester = [this](glm::vec2 p) { return UiRaycast(world_, p) != nullptr; };
  world_.SetService<ModulesController>(&modules_);
  world_.SetService<User>(&user_);
  world_.SetService<ColourCue>(&colourCue_);
  world_.SetService<Localization>(&localization_);
  world_.SetService<TextTranslator>(&localization_);
  world_.SetService<AssetLibrary>(&assets_);  // components copy template objects through it
  // Objects built from data get their services before they wake.
  awakingToken_ = world_.componentAwaking.Add([this](Component& c) {
    // The chain stops at the first cast that succeeds, so a component gets the injection of one
    // branch. A new branch for a type that an earlier cast already accepts would not be reached;
    // it has to stand above that cast.
    if (auto* view = ComponentCast<AbstractView>(&c)) {
      view->Inject(viewServices_);
    } else if (auto* ui = ComponentCast<UIManager>(&c)) {
      // The one shared manager is the scene's.
      ui->Inject(world_.signals(), viewFactory_);
      // Kept as a reference to the scene's object, not as ownership. When another scene's manager
      // wakes it takes this place, and views reach the new one through the function in
      // viewServices_.
      uiManager_ = ui->ref<UIManager>();
    } else if (auto* gm = ComponentCast<BombGameManager>(&c)) {
      BombGameServices s;
      s.assets = &assets_;
      s.config = &config_;
      s.user = &user_;
      s.modulesController = &modules_;
      s.workshop = &workshop_;
      // The same remote_ object goes to FirebaseManager below, so both components work on one set
      // of values.
      s.remoteConfig = &remote_;
      s.catalogue = &bombCatalogue_;
      s.saveUserCommandFactory = saveUserFactory_;
      gm->Inject(s);
    } else if (auto* wheel = ComponentCast<FortuneWheelManager>(&c)) {
      wheel->Inject(WheelServices{&config_.wheel, &config_.gifts, &user_, saveUserFactory_});
    } else if (auto* gifts = ComponentCast<GiftsManager>(&c)) {
      gifts->Inject(GiftsServices{&config_.postLevelGifts, &config_.gifts, &user_, saveUserFactory_,
                                  EquipItemAlbumCommand::Factory{&storage_, &user_, &world_.signals()}});
    } else if (auto* victory = ComponentCast<ResultVictoryUIManager>(&c)) {
      // The victory panel gets the first wheel configuration. With an empty table the field keeps
      // what it had.
      if (!config_.wheel.configs.empty()) victory->m_WheelGiftConfig = config_.wheel.configs.front();
    } else if (auto* firebase = ComponentCast<FirebaseManager>(&c)) {
      // remoteService_ is null until remoteConfigService() has run. BootLoaded calls that before
      // it loads the scene, so the manager wakes with a service.
      firebase->Inject(FirebaseServices{remoteService_.get(), &remoteAssets_, &remote_});
    } else if (auto* waiter = ComponentCast<FirebaseWaiter>(&c)) {
      // The fetch gives up after the settings' timeout; the boot waits a little longer, so a
      // failed fetch still updates the assets with the values activated before.
      if (remoteService_) waiter->m_timeout = static_cast<float>(remoteTimeoutSeconds_ + 1.0);
    } else if (auto* menu = ComponentCast<MenuScreen>(&c)) {
      menu->Initialize(saveUserFactory_);
    } else if (auto* settingsPanel = ComponentCast<SettingsPanel>(&c)) {
      settingsPanel->Initialize(&user_, saveUserFactory_);
    } else if (auto* dialog = ComponentCast<InGameDialog>(&c)) {
      // The game's own dialog stands in for the platform's.
      sceneDialog_.dialog = dialog->ref<InGameDialog>();
    } else if (auto* registrar = ComponentCast<ModuleRegistrar>(&c)) {
      registrar->Initialize(&modules_);
    } else if (auto* meta = ComponentCast<LoadingMeta>(&c)) {
      meta->Initialize(initAppFactory_);
    } else if (auto* loadingWorkshop = ComponentCast<LoadingWorkshop>(&c)) {
      loadingWorkshop->Initialize(initWorkshopFactory_);
    } else if (auto* workshopView = ComponentCast<WorkshopView>(&c)) {
      WorkshopViewServices s;
      s.workshop = &workshop_;
      s.user = &user_;
      s.gifts = &config_.gifts;
      s.saveWorkshopCommandFactory = saveWorkshopFactory_;
      s.saveUserCommandFactory = saveUserFactory_;
      s.signals = &world_.signals();
      s.modulesController = &modules_;
      s.equipItemAlbumCommandFactory = equipItemFactory_;
      s.tables = &config_.workshop;
      s.assets = &assets_;
      // The lambda turns the factory's result into a CommandPtr and captures this, so the view
      // must not call it after this object is gone; the destructor destroys the objects first.
      s.showPeriodicRewardCommandFactory = [this](bool show) -> CommandPtr {
        return showPeriodicRewardFactory_.Create(show);
      };
      workshopView->Initialize(s);
    } else if (auto* loadingReward = ComponentCast<LoadingPeriodicReward>(&c)) {
      loadingReward->Initialize(initPeriodicRewardFactory_);
    } else if (auto* rewardView = ComponentCast<PeriodicRewardView>(&c)) {
      rewardView->Initialize(periodicRewardServices());
    } else if (auto* rewardPanel = ComponentCast<PeriodicRewardInfoPanel>(&c)) {
      rewardPanel->Initialize(periodicRewardServices());
    } else if (auto* marker = ComponentCast<PeriodicRewardPanel>(&c)) {
      marker->Initialize(&periodicReward_);
    } else if (auto* rewardUi = ComponentCast<PeriodicRewardUiManager>(&c)) {
      rewardUi->Initialize(&periodicReward_);
    } else if (auto* albumEntry = ComponentCast<AlbumEntryButton>(&c); albumEntry && albumEntry->m_hideModule == "Core") {
      // From the game screen only between bombs: leaving in the middle of one would hold its clock.
      albumEntry->canOpen = [this] {
        // Looked up on each call, since the manager belongs to a scene; with none the album stays
        // closed. A button whose m_hideModule is not "Core" fails the condition above and goes on
        // to albumInstaller_ instead, without this test. A "Core" button in turn does not reach
        // albumInstaller_.
        BombGameManager* gm = manager();
        return gm && gm->currentGameState == GameState::Ready && !gm->instructionsShown &&
               !gm->CheckIsTutorialLevel();
      };
    } else if (auto* tutorial = ComponentCast<Tutorial>(&c)) {
      tutorial->Initialize(&workshop_, &user_);
    } else if (auto* incomePopup = ComponentCast<PassiveIncomePopup>(&c)) {
      incomePopup->Initialize(&workshop_, &user_, saveWorkshopFactory_, saveUserFactory_);
    } else {
      // Components that matched no branch end here, also those that need no service, so Inject is
      // called with types that have nothing to do with the album.
      albumInstaller_.Inject(c);
    }
  });
}

GameApp::~GameApp() {
  // The objects use the services held here: they go first.
  world_.DestroyAllObjects();
  // The hooks and the awaking handler capture this, and the world is not owned here, so they are
  // taken off before the members they use are destroyed. The handles of the hooks are tested first
  // because ads(), remoteConfigService() and the safe area may not have installed one.
  if (adNetworkHook_) world_.RemoveFrameHook(adNetworkHook_);
  if (remoteHook_) world_.RemoveFrameHook(remoteHook_);
  world_.componentAwaking.Remove(awakingToken_);
  if (safeAreaHook_) world_.RemoveFrameHook(safeAreaHook_);
  world_.SetService<ColourCue>(nullptr);
  world_.SetService<PlatformDialog>(nullptr);
  world_.SetService<PrivacyPolicy>(nullptr);
  world_.SetService<UrlOpener>(nullptr);
  world_.SetService<Localization>(nullptr);
  world_.SetService<TextTranslator>(nullptr);
  world_.SetSceneSource(nullptr);
}

// Passes a request for a platform dialog on to the InGameDialog that woke last. With no such
// dialog, onResult is dropped without a call, so a caller must not wait for an answer that is sure
// to come.
void GameApp::SceneDialog::Show(const DialogRequest& request, std::function<void(DialogResult)> onResult) {
  if (InGameDialog* d = dialog.get()) {
    d->Show(request, std::move(onResult));
    return;
  }
  Log::Warningf("no dialog in the scene to ask '{}' with; not asked", request.title);
}

void GameApp::InstallSimulatedSafeArea() {
  if (!options_.settings) return;
  // Reads one side's inset from its own key, the setting's name plus ".top" for instance. A value
  // that is missing, zero, negative or 100000 and above counts as no inset, so one bad side does
  // not disable the others.
  const auto inset = [this](const char* side) {
    const double v = options_.settings->GetNumber(std::string(kSafeAreaSetting) + "." + side, 0.0);
    return v > 0.0 && v < 100000.0 ? static_cast<float>(v) : 0.f;
  };
  const float top = inset("top"), bottom = inset("bottom"), left = inset("left"), right = inset("right");
  // With no inset on any side no hook is added, and the screen's safeArea is left to whatever else
  // sets it.
  if (top == 0.f && bottom == 0.f && left == 0.f && right == 0.f) return;
  // Each frame, as a phone reports it: the window may have changed size.
  safeAreaHook_ = world_.AddFrameHook(FrameSlot::PlatformCallbacks, [this, top, bottom, left, right](float) {
    // The area is what remains of the window: at 1080 by 1920 with left 40, right 20, top 100 and
    // bottom 50 it starts at (40, 50) and measures 1020 by 1770. The limits keep it inside a
    // window smaller than its insets: left 500 in a width of 300 gives x 300 and width 0, not a
    // negative size.
    Screen& s = world_.screen();
    const float w = std::max(0.f, static_cast<float>(s.width) - left - right);
    const float h = std::max(0.f, static_cast<float>(s.height) - top - bottom);
    s.safeArea = {std::min(left, static_cast<float>(s.width)), std::min(bottom, static_cast<float>(s.height)), w, h};
  });
}

// Builds a fresh bundle on each call, but its pointers lead to the same reward, config and user,
// so the view and the info panel that receive it share one state.
PeriodicRewardServices GameApp::periodicRewardServices() {
  PeriodicRewardServices s;
  s.reward = &periodicReward_;
  s.config = &periodicRewardConfig_;
  s.signals = &world_.signals();
  s.modulesController = &modules_;
  s.savePeriodicRewardCommandFactory = savePeriodicRewardFactory_;
  s.openPeriodicRewardCommandFactory = openPeriodicRewardFactory_;
  s.user = &user_;
  s.saveUserCommandFactory = saveUserFactory_;
  return s;
}

bool GameApp::ReadPeriodicRewardConfig(PeriodicRewardConfig* out, std::vector<std::string>* errors) const {
  Json j;
  std::string error;
  // A failed read that gives no reason still gets a line with the file's name, so a false return
  // comes with an entry in errors. errors must not be null here.
  if (!assets_.ReadJson(kPeriodicRewardFile, &j, &error)) {
    errors->push_back(error.empty() ? std::string(kPeriodicRewardFile) + ": cannot be read" : error);
    return false;
  }
  // The fw:: is needed: inside the class the plain name means this method, which hides the free
  // function that checks the parsed JSON.
  return fw::ReadPeriodicRewardConfig(j, kPeriodicRewardFile, out, errors);
}

// Reads the text table and picks its language. A missing file is no failure, since the screens
// carry their own texts; a file that is there but cannot be read or parsed is one, and
// LoadConfiguration then fails as a whole.
bool GameApp::ReadLocalization(std::vector<std::string>* errors) {
  const std::string path = assets_.assetsDir() + "/" + Localization::kFile;
  std::error_code ec;
  // The form with ec does not throw; an error from the file system makes it false, so such a path
  // is treated as a missing file.
  if (!std::filesystem::exists(path, ec)) {
    Log::Warningf("{}: none; the screens keep the texts they were drawn with", Localization::kFile);
    return true;
  }
  Json j;
  std::string error;
  if (!assets_.ReadJson(Localization::kFile, &j, &error)) {
    errors->push_back(error.empty() ? std::string(Localization::kFile) + ": cannot be read" : error);
    return false;
  }
  // Read into a local first, so a faulty file leaves the table in use, and its language, as they
  // were.
  Localization table;
  if (!Localization::Read(j, Localization::kFile, &table, errors)) return false;
  localization_ = std::move(table);
  // Comes after the move, which replaces the whole object; a language chosen before it would be
  // lost with the old table.
  localization_.ChooseLanguage(world_.preferences().GetString(Localization::kPreferenceKey), options_.deviceLanguage);
  return true;
}

// Returns the world's analytics hub and installs it on the first call. Without a data folder the
// backends stay empty and no outboxes are made, but the hub exists all the same, so callers can
// use the reference either way.
TolmarAdsAnalytics& GameApp::analytics() {
  if (TolmarAdsAnalytics* hub = TolmarAdsAnalytics::Instance(world_)) return *hub;
  AnalyticsBackends backends;
  if (!options_.dataDir.empty()) {
    // Held in a member because the backends are addresses of its parts; it has to live as long as
    // the hub may send to them.
    analyticsOutboxes_ = std::make_unique<sdk::AnalyticsOutboxes>(options_.dataDir);
    backends = {&analyticsOutboxes_->facebook, &analyticsOutboxes_->appMetrica,
                &analyticsOutboxes_->firebase, &analyticsOutboxes_->appsFlyer};
  }
  const TolmarAdsData data =
      options_.settings ? TolmarAdsData::FromSettings(*options_.settings) : TolmarAdsData{};
  InstallAnalytics(world_, backends, data);
  return *TolmarAdsAnalytics::Instance(world_);
}

// Returns the world's ad manager, creating it with a simulated network on the first call. Null
// means that the "ad_network" setting could not be read; error, when given, then says why. That
// happens before anything is created, so a failed call leaves no half-installed network behind.
AdManager* GameApp::ads(std::string* error) {
  if (AdManager* existing = AdManager::Instance(world_)) return existing;
  sdk::MediationProfile profile;
  if (options_.settings) {
    if (const Json* j = options_.settings->Find("ad_network")) {
      std::string why;
      if (!sdk::MediationProfile::FromJson(*j, profile, &why)) {
        if (error) *error = "settings: " + why;
        return nullptr;
      }
    }
  }
  // The seed comes from the world's random source rather than from the machine, so a world whose
  // source repeats its numbers gets the same network behaviour again.
  Random seeds = world_.randomSource().Make(0xAD5EEDull);
  // NextDouble is scaled by 2 to the 53rd, up to which a double holds whole numbers exactly: 0.5
  // becomes 4503599627370496.
  const auto seed = static_cast<std::uint64_t>(seeds.NextDouble() * 9007199254740992.0);
  // Created before the hook, InstallAds and the overlay, which all use it through a bare pointer.
  // The member keeps the ownership.
  adNetwork_ = std::make_unique<sdk::SimulatedMediation>(profile, seed);
  // The network answers on the main thread, at the start of each frame.
  adNetworkHook_ =
      world_.AddFrameHook(FrameSlot::PlatformCallbacks, [this](float dt) { adNetwork_->Tick(dt); });
  const TolmarAdsData data =
      options_.settings ? TolmarAdsData::FromSettings(*options_.settings) : TolmarAdsData{};
  // Full-screen ads mute the game's sound while they show.
  AdManager* manager = InstallAds(world_, adNetwork_.get(), data, TolmarAdsConfig{},
                                  [this](float volume) { AudioListener::Of(world_).volume = volume; });
  // Set after InstallAds, since the manager has to exist before Of can return it.
  AdManager::Of(world_).IsSkipAd = profile.instantRewards;
  // The network's own face: full-screen ads and the banner strip.
  GameObject* overlay = world_.CreateObject("Ad Network Overlay");
  // BootLoaded loads its scene in Single mode after this call, which would otherwise remove the
  // overlay together with the previous scene's objects.
  world_.DontDestroyOnLoad(overlay);
  overlay->AddComponent<sdk::MediationOverlay>()->Attach(adNetwork_.get());
  return manager;
}

// Returns the remote configuration's service and, on the first call, lists the assets that remote
// keys can override. Call it after the configuration is loaded: the wheel entries are counted
// once, here, and later calls return early. Null means a bad setting, found before anything is
// created.
sdk::RemoteConfigService* GameApp::remoteConfigService(std::string* error) {
  if (remoteService_) return remoteService_.get();
  sdk::RemoteConfigOptions options;
  if (options_.settings) {
    const Json* source = options_.settings->Find("remote_config.source");
    const Json* timeout = options_.settings->Find("remote_config.timeout_seconds");
    // One fault is reported per call, the source's before the timeout's. A timeout of 600 passes,
    // while 0 and the text "30" do not. ValidateData checks the same limits, so a change here has
    // to be made there as well.
    std::string why;
    if (source && !source->is_string())
      why = "remote_config.source: expected a file path or an http:// or https:// URL";
    else if (timeout && (!timeout->is_number() || !(timeout->get<double>() > 0.0) || timeout->get<double>() > 600.0))
      why = "remote_config.timeout_seconds: expected a number of seconds above 0, at most 600";
    if (!why.empty()) {
      if (error) *error = "settings: " + why;
      return nullptr;
    }
    // A key that is not set leaves the default that RemoteConfigOptions brings.
    if (source) options.source = source->get<std::string>();
    if (timeout) options.timeoutSeconds = timeout->get<double>();
  }
  // Kept for the FirebaseWaiter branch of the awaking handler, which adds one second: a timeout of
  // 10 makes the waiter's 11.
  remoteTimeoutSeconds_ = options.timeoutSeconds;
  remoteService_ = std::make_unique<sdk::RemoteConfigService>(options, &world_.preferences());
  // The service answers on the main thread, at the start of each frame.
  remoteHook_ = world_.AddFrameHook(FrameSlot::PlatformCallbacks, [this](float) { remoteService_->Tick(); });

  // The assets remote keys override, in update order.
  auto add = [this](const std::string& path, std::unique_ptr<FirebaseConfig> config) {
    // remoteAssets_ gets a bare pointer and remoteConfigs_ the ownership. The pointer has to be
    // taken before the move, which leaves config null; the object itself stays at its address when
    // the vector grows.
    remoteAssets_.AddConfig(path, config.get());
    remoteConfigs_.push_back(std::move(config));
  };
  // The override objects are given addresses inside config_, so they act on the tables the game
  // uses and not on copies. config_ has to stay in place for as long as they live.
  add(std::string(kConfigFile), std::make_unique<ConfigRemoteConfig>(&config_.config));
  add(std::string(kGameConfigFile), std::make_unique<GameRemoteConfig>(&config_.gameConfig));
  add(std::string(kLevelsFile),
      std::make_unique<LevelsRemoteConfig>(&config_.levelsConfig, [this](const LevelsConfig& candidate) {
        // The sub-levels must belong to bombs, as the file's levels must.
        const std::vector<BombFacts>* facts = bombCatalogue_.For(config_.levelBombs);
        if (!facts) return DataFindings{};
        // The candidate is tried in a full copy because the rules span several tables; config_
        // itself is untouched until the levels are accepted. Warnings are left out of the result,
        // so they do not turn a candidate down.
        GameConfigData trial = config_;
        trial.levelsConfig = candidate;
        DataFindings faults;
        for (auto& f : ValidateGameConfig(trial, *facts))
          if (f.IsFault()) faults.push_back(std::move(f));
        return faults;
      }));
  add("TolmarAdsConfig", std::make_unique<TolmarAdsRemoteConfig>(&world_));
  add(std::string(kWheelFile), std::make_unique<WheelFortuneRemoteConfig>(&config_.wheel));
  // One entry for each wheel, named by its index: two wheels give "#configs[0]" and "#configs[1]"
  // after the file's name. Each entry works by that index, so the order of the wheels must not
  // change afterwards.
  for (size_t i = 0; i < config_.wheel.configs.size(); ++i)
    add(std::string(kWheelFile) + "#configs[" + std::to_string(i) + "]",
        std::make_unique<WheelGiftRemoteConfig>(&config_.wheel, i, &config_.gifts));
  add(std::string(kPostLevelGiftsFile), std::make_unique<GiftsRemoteConfig>(&config_.postLevelGifts));
  return remoteService_.get();
}

BombGameManager* GameApp::manager() const { return BombGameManager::Instance(world_); }

namespace {

std::vector<std::string> TextsOf(const DataFindings& findings) {
  std::vector<std::string> out;
  for (const auto& f : findings) out.push_back(f.Text());
  return out;
}

// The template files of one folder ("modules", "ui"), by template name.
std::vector<std::string> TemplateNamesIn(const std::string& assetsDir, const std::string& folder) {
  std::vector<std::string> names;
  // With ec, a folder that cannot be opened gives an iterator already at its end, so the result is
  // an empty list and not an exception.
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(assetsDir + "/templates/" + folder, ec))
    if (e.is_regular_file() && e.path().extension() == ".json")
      names.push_back(folder + "/" + e.path().stem().string());
  // The file system lists files in no set order; sorting keeps the findings of ValidateData in the
  // same order from run to run.
  std::sort(names.begin(), names.end());
  return names;
}

// A scene goes by its file's name without the extension: scenes/menu.json is "menu". ValidateData
// compares the names in settings and loaders with these, in exact letter case.
std::vector<std::string> SceneNamesIn(const std::string& assetsDir) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(assetsDir + "/scenes", ec))
    if (e.is_regular_file() && e.path().extension() == ".json") names.push_back(e.path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Faults from a loader's error text, one per line.
void AddLoadErrors(DataFindings& out, const std::string& text) {
  // Traced for "a\n\nb": the first pass takes "a" and sets start to 2, the second finds an empty
  // line there and adds nothing, the third takes "b" up to the end, and start 5 ends the loop.
  // Empty text adds no fault, nor does a newline at the end.
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    if (end > start) out.push_back(DataFaultFromText(std::string_view(text).substr(start, end - start)));
    start = end + 1;
  }
}

// The object path of `t` below `root` ("Canvas/Shop"), for naming entries.
std::string PathBelow(const Transform& t, const Transform* root) {
  // Built from the object upwards: "Button", then "Shop/Button", then "Canvas/Shop/Button". The
  // root's own name is left out. If root is null or not above the object, the path runs up to the
  // topmost parent.
  std::string path = t.gameObject().name();
  for (const Transform* p = t.parent(); p && p != root; p = p->parent()) path = p->gameObject().name() + "/" + path;
  return path;
}

}  // namespace

// Reads the tables, the periodic reward and the texts, then checks the tables against the bombs
// they list. True means that no fault was found; warnings are logged and do not count. The tables
// are read straight into config_, so after a false return they must not be played with.
bool GameApp::LoadConfiguration(std::vector<std::string>* errors) {
  DataFindings found;
  std::vector<std::string> loadErrors;
  configLoaded_ = LoadGameConfigData(assets_, &config_, &loadErrors);
  // The read stands before the && so that it runs even after an earlier failure; the other way
  // round it would be skipped, and a user with two broken files would learn of one at a time.
  configLoaded_ = ReadPeriodicRewardConfig(&periodicRewardConfig_, &loadErrors) && configLoaded_;
  configLoaded_ = ReadLocalization(&loadErrors) && configLoaded_;
  for (const auto& e : loadErrors) found.push_back(DataFaultFromText(e));
  if (configLoaded_) {
    std::vector<std::string> bombErrors;
    // Kept in the data folder: a start builds no bomb before it is played.
    const std::string factsCache = options_.dataDir.empty() ? std::string() : options_.dataDir + "/cache/bomb_facts.json";
    // Done only when the files were read, because it needs the list in levelBombs. An empty cache
    // path is passed when there is no data folder.
    auto facts = ReadBombInfos(world_, assets_, config_.levelBombs, &bombErrors, factsCache);
    for (const auto& e : bombErrors) AddLoadErrors(found, e);
    Append(found, ValidateGameConfig(config_, facts));
    // Faults from the bomb templates count here as well as those of the tables, since both were
    // put in found.
    configLoaded_ = !HasFaults(found);
    // The facts are moved out, so this comes after the validation that reads them. They are filed
    // under the bombs they belong to, and the check of remote levels asks for them by the same
    // list.
    if (configLoaded_) bombCatalogue_.Keep(config_.levelBombs, std::move(facts));
  }
  // Values the game clamps do not stop it; they are worth a line in the log.
  DataFindings faults;
  for (auto& f : found) {
    if (f.IsFault())
      faults.push_back(std::move(f));
    else
      Log::Warning(f.Text());
  }
  // A caller that takes the faults reports them itself.
  if (errors)
    *errors = TextsOf(faults);
  else
    for (auto& f : faults) Log::Error(f.Text());
  return configLoaded_;
}

// Gathers findings from the settings, tables, templates and scenes and goes on after a fault, so
// one run shows as much as it can. settingsFile serves just as the name in the reports; the values
// come from options_. The call does change state: tables without faults replace those held here,
// and a readable text table replaces the current one.
DataFindings GameApp::ValidateData(const std::string& settingsFile) {
  DataFindings out;
  const std::string& dir = assets_.assetsDir();
  const std::vector<std::string> scenes = SceneNamesIn(dir);
  auto sceneExists = [&](const std::string& name) {
    return std::find(scenes.begin(), scenes.end(), name) != scenes.end();
  };

  // Settings: the values the game reads must be of the kind it reads.
  if (options_.settings) {
    using K = SettingKind::Kind;
    Append(out, CheckSettingKinds(*options_.settings, settingsFile,
                                  {{"start_scene", K::String}, {"ads.*", K::String}, {"ad_network", K::Object},
                                   {"remote_config.source", K::String}, {"remote_config.timeout_seconds", K::Number},
                                   {std::string(ColourCue::kSettingsPath), K::Bool},
                                   {kDocumentUrlSetting, K::String},
                                   {std::string(kSafeAreaSetting) + ".*", K::Number}}));
    // Looks at the range only when the value is a number; a wrong kind was reported by
    // CheckSettingKinds above and would otherwise appear twice. The address and start_scene below
    // are handled in the same way.
    if (const Json* t = options_.settings->Find("remote_config.timeout_seconds");
        t && t->is_number() && !(t->get<double>() > 0.0 && t->get<double>() <= 600.0))
      out.push_back(DataFault(settingsFile, "remote_config.timeout_seconds",
                              fmt::format("{}: seconds above 0, at most 600", t->dump())));
    if (const Json* url = options_.settings->Find(kDocumentUrlSetting);
        url && url->is_string() && !UrlOpener::IsSafeHttpsUrl(url->get<std::string>()))
      out.push_back(DataFault(settingsFile, kDocumentUrlSetting,
                              "must be an https:// address without spaces or quotes; the game opens no other kind"));
    // The default scene is not checked here: the test below applies when the setting is present.
    const std::string start = options_.settings->GetString("start_scene", kStartScene);
    if (options_.settings->Find("start_scene") && options_.settings->Find("start_scene")->is_string() &&
        !sceneExists(start))
      out.push_back(DataFault(settingsFile, "start_scene", "names no scene (no scenes/" + start + ".json)"));
    if (const Json* j = options_.settings->Find("ad_network"); j && j->is_object()) {
      sdk::MediationProfile profile;
      std::string why;
      if (!sdk::MediationProfile::FromJson(*j, profile, &why)) {
        // The texts are parsed into a list of their own because the file part of each one becomes
        // the place within settingsFile in the final report.
        DataFindings network;
        AddLoadErrors(network, why);
        for (auto& f : network) out.push_back(DataFault(settingsFile, f.file, f.message));
      }
    }
  }

  // The configuration tables and the bomb templates they list.
  {
    std::vector<std::string> loadErrors;
    // Loaded into a local, unlike in LoadConfiguration, so tables with faults do not replace those
    // in config_.
    GameConfigData data;
    if (LoadGameConfigData(assets_, &data, &loadErrors)) {
      std::vector<std::string> bombErrors;
      const auto facts = CollectBombInfos(world_, assets_, data.levelBombs, &bombErrors);
      for (const auto& e : bombErrors) AddLoadErrors(out, e);
      const DataFindings config = ValidateGameConfig(data, facts);
      // Both tests are needed: bomb errors were put in out, not in config, so HasFaults alone
      // would not see them.
      if (bombErrors.empty() && !HasFaults(config)) {
        config_ = std::move(data);
        configLoaded_ = true;
        bombCatalogue_.Keep(config_.levelBombs, facts);
      }
      Append(out, config);
    } else {
      for (const auto& e : loadErrors) out.push_back(DataFaultFromText(e));
    }
    std::vector<std::string> rewardErrors;
    PeriodicRewardConfig rewards;
    if (ReadPeriodicRewardConfig(&rewards, &rewardErrors))
      periodicRewardConfig_ = std::move(rewards);
    for (const auto& e : rewardErrors) out.push_back(DataFaultFromText(e));
    std::vector<std::string> textErrors;
    // Has to run before the scenes are checked, since the LocalizedText test below asks
    // localization_. The result is not needed, as a failure leaves its reasons in textErrors.
    ReadLocalization(&textErrors);
    for (const auto& e : textErrors) out.push_back(DataFaultFromText(e));
  }

  // Every template, scene and view list is built asleep under this holder
  // (nothing wakes or runs) and thrown away.
  GameObject* holder = world_.CreateObject("DataCheck");
  // Comes before the first child is built; under an active holder the objects would wake, and the
  // awaking handler would inject services into them. The checks below therefore read fields as the
  // data set them.
  holder->SetActive(false);

  for (const std::string& name : TemplateNamesIn(dir, "modules")) {
    std::string error;
    GameObject* module = assets_.Instantiate(world_, name, &holder->transform(), &error);
    if (!module) {
      AddLoadErrors(out, error);
      continue;
    }
    const std::string file = "templates/" + name + ".json";
    // The true includes inactive objects. The holder is inactive, so without it the search would
    // find nothing and the checks would pass unseen; the scene searches below pass it for the same
    // reason.
    for (const ModuleClass* m : module->GetComponentsInChildren<ModuleClass>(true))
      Append(out, CheckModuleValues(*m, file,
                                    "object '" + PathBelow(m->transform(), &holder->transform()) + "' component '" +
                                        std::string(m->typeName()) + "'"));
    // Removed at once, since no frame runs here to clear it later and one module's objects should
    // not pile up beside the next one's.
    world_.DestroyImmediate(module);
  }
  for (const std::string& name : TemplateNamesIn(dir, "ui")) {
    std::string error;
    if (GameObject* ui = assets_.Instantiate(world_, name, &holder->transform(), &error))
      world_.DestroyImmediate(ui);
    else
      AddLoadErrors(out, error);
  }

  // Scenes: each builds; the scenes and view templates they name exist; the
  // feature modules the game shows and hides are registered by some scene.
  std::vector<std::string> registered;
  for (const std::string& name : scenes) {
    const std::string file = "scenes/" + name + ".json";
    // Each scene gets a root of its own, so the searches stay within that scene and one call
    // removes it, also when the build stopped half way.
    GameObject* sceneRoot = world_.CreateObject(name, &holder->transform());
    std::string error;
    // A scene that fails to build adds no names to registered, so the module check after the loop
    // may report its modules as missing too.
    if (!assets_.BuildScene(world_, name, &error, &sceneRoot->transform())) {
      AddLoadErrors(out, error);
      world_.DestroyImmediate(sceneRoot);
      continue;
    }
    // Gives the place of a fault, such as object 'Canvas/Shop' followed by the component's type;
    // where() adds the field. The scene's root is left out of the path, as it exists just for this
    // check.
    auto owner = [&](const Component& c) {
      return "object '" + PathBelow(c.transform(), &sceneRoot->transform()) + "' component '" +
             std::string(c.typeName()) + "'";
    };
    auto where = [&](const Component& c, const std::string& field) { return owner(c) + " field '" + field + "'"; };
    for (const Loader* l : sceneRoot->GetComponentsInChildren<Loader>(true))
      if (!sceneExists(l->sceneName))
        out.push_back(DataFault(file, where(*l, "sceneName"), "names no scene (no scenes/" + l->sceneName + ".json)"));
    for (const Loading* l : sceneRoot->GetComponentsInChildren<Loading>(true))
      for (size_t i = 0; i < l->m_scenes.size(); ++i)
        if (!sceneExists(l->m_scenes[i].m_name))
          out.push_back(DataFault(file, where(*l, "m_scenes[" + std::to_string(i) + "].m_name"),
                                  "names no scene (no scenes/" + l->m_scenes[i].m_name + ".json)"));
    for (const ModuleRegistrar* r : sceneRoot->GetComponentsInChildren<ModuleRegistrar>(true))
      registered.push_back(r->m_name);
    for (const UIManager* ui : sceneRoot->GetComponentsInChildren<UIManager>(true))
      Append(out, CheckViewTemplates(viewFactory_, ui->views, file, owner(*ui)));
    // A term the table lacks shows the text the screen was drawn with.
    for (const LocalizedText* t : sceneRoot->GetComponentsInChildren<LocalizedText>(true))
      if (!localization_.Has(t->term))
        out.push_back(DataWarning(file, where(*t, "term"),
                                  "'" + t->term + "' is not in " + Localization::kFile + "; the text stays as drawn"));
    world_.DestroyImmediate(sceneRoot);
  }
  // Asked after the last scene because a module may be registered by whichever scene holds it;
  // inside the loop a scene without it would be blamed wrongly. The spelling must match m_name
  // exactly.
  for (const char* module : {"Core", "Workshop", "PeriodicReward", "Album"})
    if (std::find(registered.begin(), registered.end(), module) == registered.end())
      out.push_back(DataFault("scenes", "ModuleRegistrar",
                              std::string("no scene registers the feature module '") + module +
                                  "' that the game shows and hides"));
  world_.DestroyImmediate(holder);
  return out;
}

// Stops after a failed load, so no service is created and no scene opened for faulty tables. When
// errors is given, LoadConfiguration replaces its contents and BootLoaded appends to them.
bool GameApp::Boot(std::vector<std::string>* errors, const std::string& scene) {
  return LoadConfiguration(errors) && BootLoaded(errors, scene);
}

// Expects the configuration to be loaded already, by LoadConfiguration or ValidateData. After a
// failure it can be called again: the services made so far are found and reused, not created
// twice.
bool GameApp::BootLoaded(std::vector<std::string>* errors, const std::string& scene) {
  analytics();
  std::string adsError;
  if (!ads(&adsError)) {
    if (errors) errors->push_back(adsError);
    else Log::Error(adsError);
    return false;
  }
  std::string remoteError;
  // Has to precede the scene, whose FirebaseManager and FirebaseWaiter receive the service and its
  // timeout when they wake.
  if (!remoteConfigService(&remoteError)) {
    if (errors) errors->push_back(remoteError);
    else Log::Error(remoteError);
    return false;
  }
  std::string error;
  if (!world_.LoadSceneNow(scene, LoadSceneMode::Single, &error)) {
    if (errors) errors->push_back(error);
    return false;
  }
  return true;
}

}  // namespace fw
