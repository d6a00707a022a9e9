#include "root/game_app.h"

#include "ads/ad_manager.h"
#include "ads/ads_installer.h"
#include "ads/analytics_installer.h"
#include "ads/tolmar_ads_analytics.h"
#include "engine/assets/engine_components.h"
#include "engine/audio/audio_output.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/ui/ui_elements.h"
#include "bomb/bomb_components.h"
#include "frame/frame_components.h"
#include "game/game_components.h"
#include "instructions/instructions_components.h"
#include "meta/meta_components.h"
#include "modules/modules_components.h"
#include "screens/screen_components.h"
#include "workshop/workshop_components.h"
#include "game/bomb_catalogue.h"
#include "game/bomb_game_manager.h"
#include "game/level_selection.h"
#include "meta/ui/abstract_view.h"
#include "meta/ui/ui_manager.h"
#include "engine/settings/settings.h"
#include "sdk/ads/mediation_overlay.h"
#include "sdk/ads/simulated_mediation.h"
#include "sdk/analytics/analytics_outboxes.h"

namespace fw {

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
      viewFactory_(world, assets_) {
  viewServices_.signals = &world_.signals();
  viewServices_.user = &user_;
  viewServices_.uiManager = [this] { return uiManager_.get(); };
  initAppFactory_.macroCommandsFactory = &macroCommandsFactory_;
  initAppFactory_.loadUserCommandFactory = [this]() -> CommandPtr { return loadUserFactory_.Create(); };
  initAppFactory_.loadSceneCommandFactory = loadSceneFactory_;
  RegisterEngineComponents(registry_);
  // Each folder registers its own component types.
  RegisterFrameComponents(registry_);
  RegisterMetaComponents(registry_);
  RegisterWorkshopComponents(registry_);
  RegisterBombComponents(registry_);
  RegisterModulesComponents(registry_);
  RegisterInstructionsComponents(registry_);
  RegisterScreensComponents(registry_);
  RegisterGameComponents(registry_);
  assets_.layers().Add("Bomb", 8);
  world_.SetSceneSource(&sceneSource_);
  world_.SetService<Vibrator>(&vibrator_);
  world_.SetService<PointerOverUi>(&pointerOverUi_);
  // Presses on buttons and panels belong to the interface, not to the bomb.
  pointerOverUi_.tester = [this](glm::vec2 p) { return UiRaycast(world_, p) != nullptr; };
  world_.SetService<ModulesController>(&modules_);
  world_.SetService<User>(&user_);
  world_.SetService<AssetLibrary>(&assets_);  // components copy template objects through it
  // Objects built from data get their services before they wake.
  awakingToken_ = world_.componentAwaking.Add([this](Component& c) {
    if (auto* view = dynamic_cast<AbstractView*>(&c)) {
      view->Inject(viewServices_);
    } else if (auto* ui = dynamic_cast<UIManager*>(&c)) {
      // The one shared manager is the scene's.
      ui->Inject(world_.signals(), viewFactory_);
      uiManager_ = ui->ref<UIManager>();
    } else if (auto* gm = dynamic_cast<BombGameManager*>(&c)) {
      BombGameServices s;
      s.assets = &assets_;
      s.config = &config_;
      s.user = &user_;
      s.modulesController = &modules_;
      s.workshop = &workshop_;
      s.remoteConfig = &remote_;
      gm->Inject(s);
    } else if (auto* registrar = dynamic_cast<ModuleRegistrar*>(&c)) {
      registrar->Initialize(&modules_);
    } else if (auto* meta = dynamic_cast<LoadingMeta*>(&c)) {
      meta->Initialize(initAppFactory_);
    }
  });
}

GameApp::~GameApp() {
  // The objects use the services held here: they go first.
  world_.DestroyAllObjects();
  if (adNetworkHook_) world_.RemoveFrameHook(adNetworkHook_);
  world_.componentAwaking.Remove(awakingToken_);
  world_.SetSceneSource(nullptr);
}

TolmarAdsAnalytics& GameApp::analytics() {
  if (TolmarAdsAnalytics* hub = TolmarAdsAnalytics::Instance(world_)) return *hub;
  AnalyticsBackends backends;
  if (!options_.dataDir.empty()) {
    analyticsOutboxes_ = std::make_unique<sdk::AnalyticsOutboxes>(options_.dataDir);
    backends = {&analyticsOutboxes_->facebook, &analyticsOutboxes_->appMetrica,
                &analyticsOutboxes_->firebase, &analyticsOutboxes_->appsFlyer};
  }
  const TolmarAdsData data =
      options_.settings ? TolmarAdsData::FromSettings(*options_.settings) : TolmarAdsData{};
  InstallAnalytics(world_, backends, data);
  return *TolmarAdsAnalytics::Instance(world_);
}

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
  Random seeds = world_.randomSource().Make(0xAD5EEDull);
  const auto seed = static_cast<std::uint64_t>(seeds.NextDouble() * 9007199254740992.0);
  adNetwork_ = std::make_unique<sdk::SimulatedMediation>(profile, seed);
  // The network answers on the main thread, at the start of each frame.
  adNetworkHook_ =
      world_.AddFrameHook(FrameSlot::PlatformCallbacks, [this](float dt) { adNetwork_->Tick(dt); });
  const TolmarAdsData data =
      options_.settings ? TolmarAdsData::FromSettings(*options_.settings) : TolmarAdsData{};
  // Full-screen ads mute the game's sound while they show.
  AdManager* manager = InstallAds(world_, adNetwork_.get(), data, TolmarAdsConfig{},
                                  [this](float volume) { AudioListener::Of(world_).volume = volume; });
  AdManager::Of(world_).IsSkipAd = profile.instantRewards;
  // The network's own face: full-screen ads and the banner strip.
  GameObject* overlay = world_.CreateObject("Ad Network Overlay");
  world_.DontDestroyOnLoad(overlay);
  overlay->AddComponent<sdk::MediationOverlay>()->Attach(adNetwork_.get());
  return manager;
}

BombGameManager* GameApp::manager() const { return BombGameManager::Instance(world_); }

bool GameApp::LoadConfiguration(std::vector<std::string>* errors) {
  std::vector<std::string> found;
  configLoaded_ = LoadGameConfigData(assets_, &config_, &found);
  if (configLoaded_) {
    auto facts = CollectBombInfos(world_, assets_, config_.levelBombs, &found);
    for (auto& e : ValidateGameConfig(config_, facts)) found.push_back(e);
    configLoaded_ = found.empty();
  }
  // A caller that takes the faults reports them itself.
  if (errors)
    *errors = found;
  else
    for (auto& e : found) Log::Error(e);
  return configLoaded_;
}

bool GameApp::Boot(std::vector<std::string>* errors, const std::string& scene) {
  if (!LoadConfiguration(errors)) return false;
  analytics();
  std::string adsError;
  if (!ads(&adsError)) {
    if (errors) errors->push_back(adsError);
    else Log::Error(adsError);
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
