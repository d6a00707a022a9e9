/*
 * Runs the player through levels made of several bombs. SetLobbyState sets a level up and leads to
 * the workshop or to play; SetupNextBomb builds a bomb, StartNextBomb gives it its clock and
 * instructions, and Update counts down. Modules report through callbacks: a finished bomb goes by
 * timed steps from CompleteLevel to EndCurrentLevel or LevelUp, a lost one through TimeOver or
 * GameOver. `round` holds the state and the number of the attempt, and InvokeStep uses the latter
 * to drop steps that have gone stale. Screens and services are optional and are checked before
 * use.
 */
#include "game/bomb_game_manager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "ads/ad_manager.h"
#include "ads/tolmar_ads_analytics.h"
#include "ads/tolmar_ads_manager.h"
#include "ads/ua_events_controller.h"
#include "engine/animation/animator.h"
#include "engine/assets/asset_library.h"
#include "engine/audio/audio_source.h"
#include "engine/core/checked.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/platform/platform_dialog.h"
#include "engine/prefs/preferences.h"
#include "engine/ui/pointer_over_ui.h"
#include "frame/modules_controller.h"
#include "game/bomb_catalogue.h"
#include "game/bomb_feedback.h"
#include "bomb/bomb_info.h"
#include "game/game_screen.h"
#include "bomb/module_class.h"
#include "bomb/module_status_led.h"
#include "instructions/instruction_ui_helper.h"
#include "instructions/instructions_panel.h"
#include "instructions/tutorial.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_button.h"
#include "meta/coins_panel_view.h"
#include "meta/currency.h"
#include "meta/user.h"
#include "remote_config/remote_config_values.h"
#include "screens/haptic.h"
#include "screens/menu_screen.h"
#include "screens/privacy_policy.h"
#include "screens/progression_bar_ui_helper.h"
#include "screens/extra_life_window.h"
#include "screens/rate_us.h"
#include "screens/result_panels.h"
#include "screens/result_ui_screen.h"
#include "engine/camera/camera.h"
#include "engine/routines/routine.h"
#include "meta/ui/notification_panel_view.h"
#include "engine/render/mesh_renderer.h"
#include "engine/animation/tweens.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_text.h"
#include "workshop/workshop.h"
#include "workshop/workshop_view.h"

namespace fw {

// ---- persisted counters ------------------------------------------------------

int PrefCounter::Get(const IPreferences& prefs) {
  // A cached 0 doubles as "not read yet", so a counter at zero is read from the preferences at
  // each call, and a stored value outside 0 to kMax is brought into range first.
  if (cached_ == 0) cached_ = ClampStored(prefs.GetInt(key_, 0), 0, kMax, key_);
  return cached_;
}

// The cache and the store get the same clamped value: Set with -3 keeps and writes 0.
void PrefCounter::Set(IPreferences& prefs, int value) {
  cached_ = std::clamp(value, 0, kMax);
  prefs.SetInt(key_, cached_);
}

IPreferences& BombGameManager::prefs() const { return world().preferences(); }

// Without a config service the built-in defaults answer. They are static, so the returned
// reference stays valid.
const Config& BombGameManager::config() const {
  static const Config defaults;
  return services_.config ? services_.config->config : defaults;
}

int BombGameManager::ReviveCounter() { return reviveCounter_.Get(prefs()); }
void BombGameManager::SetReviveCounter(int v) { reviveCounter_.Set(prefs(), v); }
int BombGameManager::ReviveSessionCounter() { return reviveSessionCounter_.Get(prefs()); }
void BombGameManager::SetReviveSessionCounter(int v) { reviveSessionCounter_.Set(prefs(), v); }
int BombGameManager::AttemptsCounter() { return attemptsCounter_.Get(prefs()); }
void BombGameManager::SetAttemptsCounter(int v) { attemptsCounter_.Set(prefs(), v); }
int BombGameManager::LevelStartSessionCounter() { return levelStartSessionCounter_.Get(prefs()); }
void BombGameManager::SetLevelStartSessionCounter(int v) { levelStartSessionCounter_.Set(prefs(), v); }
int BombGameManager::CurrentLevelProgression() { return currentLevelProgression_.Get(prefs()); }
void BombGameManager::SetCurrentLevelProgression(int v) { currentLevelProgression_.Set(prefs(), v); }

// ---- life cycle ----------------------------------------------------------------

BombGameManager::BombGameManager() = default;
BombGameManager::~BombGameManager() = default;

BombGameManager* BombGameManager::Instance(World& world) { return world.GetService<BombGameManager>(); }

// Has to come before Awake: LoadData fills allBombsInfo there, and only when the config and the
// assets are present. The max-rank pools that Start builds come from that list.
void BombGameManager::Inject(const BombGameServices& services) {
  services_ = services;
  if (services_.config && !services_.config->wheel.configs.empty())
    m_WheelGiftConfig = services_.config->wheel.configs.front();
  // The hub's coins follow the player's balance.
  if (services_.user)
    if (auto coins = services_.user->GetItem<CoinsCurrency>()) {
      // The handler holds the world and looks the hub up at each change, since the hub may not
      // exist yet. OnDestroy ends the subscription through `_disposables`.
      World* w = &world();
      coins->ReactiveValue()
          .Subscribe([w](double value) {
            if (TolmarAdsAnalytics* hub = TolmarAdsAnalytics::Instance(*w)) hub->Coins = value;
          })
          .AddTo(_disposables);
    }
}

void BombGameManager::Awake() {
  world().SetService<BombGameManager>(this);
  world().SetService<RoundView>(this);
  // Progress is needed by everything after it here: the tutorial check and the level number given
  // to the hub.
  LoadData();
  // Returning players skip the hints they have outgrown.
  Tutorial::CheckTutorial(prefs(), _playerOverallProgress, static_cast<int>(ETutorStep::tapToRefuse));
  if (services_.workshop)
    Tutorial::CheckTutorial(prefs(), services_.workshop->Level(), static_cast<int>(ETutorStep::upgradeWorkshop));
  if (musicAudioSource) musicDefaultVolume = musicAudioSource->volume;
  // The hub counts levels from 1: a stored progress of 0 is reported as level 1.
  if (TolmarAdsAnalytics* hub = TolmarAdsAnalytics::Instance(world()))
    hub->LevelNumber = _playerOverallProgress + 1;
  if (services_.remoteConfig) {
    const std::string group = services_.remoteConfig->GetString("group_id");
    if (!group.empty()) SendEvent("segment", {{group, ""}});
  }
}

// Runs at each activation, and so both before Start and on each return from another module.
// `started_` tells the two apart.
void BombGameManager::OnEnable() {
  ShowLobbyUI(true);
  if (menuScreen) menuScreen->ToggleStartStartScreen(currentLevel >= m_minStartLevelsCount, IsCanShowBonusTimeRv());
  m_isShopShowed = false;
  if (services_.modulesController) {
    ModulesController& mc = *services_.modulesController;
    // Subscribed through the stored token at each activation; OnDestroy removes the handler by the
    // same token.
    mc.OnModuleShowEvent.Replace(moduleShownToken_, [this](ModuleInstance* m) { OnModuleShow(m); });
    if (ModuleInstance* workshop = mc.GetModule("Workshop")) {
      m_isShopShowed = workshop->IsShowed;
      // Back from the workshop or the album: the lobby sets the level up
      // again and play starts. The first activation comes before Start, which
      // enters the lobby itself.
      if (started_) StartMenuRoutine(0.1f, false);
    }
  }
}

void BombGameManager::Start() {
  // With tools in play the player starts with all of them: nothing else in
  // the game hands them out, and wires and screws need them.
  AddNewTool(Tool::Cutter);
  AddNewTool(Tool::Screwdriver);
  // A player past the first level sees all steps at once; a new one gets them one by one until
  // CompleteLevel sets this flag after the first defused bomb.
  if (_playerOverallProgress > 0) allInstructionsTogether = true;
  if (services_.config) {
    // The length of this list is also the number of ordinary levels: SetLobbyState and others
    // compare the level with it to decide `isMaxRank`.
    ranksXP = AutoSetRankXP(services_.config->levelsConfig.levels);
    auto pools = AutoSetMaxLevelPackage(allBombsInfo, services_.config->levelsConfig.levels);
    maxRankBombPackage.SetBombsArray(pools.allBombs);
    maxRankConfigLevelsBombPackage.SetBombsArray(pools.configLevelsBombs);
  }
  BindSecondChanceWindow();
  // From here on an activation with the Workshop module present counts as a return to the lobby,
  // and OnEnable restarts the menu routine.
  started_ = true;
  SetLobbyState(true, true);
}

void BombGameManager::OnDestroy() {
  _disposables.Dispose();
  StopWaitingForAppLaunchInterstitial();
  // The view is a plain pointer, so the reference to its object is asked first whether the view
  // still exists.
  if (workshopViewObject_ && m_workshopView) m_workshopView->OnStartHideAnim.Remove(workshopHideToken_);
  if (services_.modulesController) services_.modulesController->OnModuleShowEvent.Remove(moduleShownToken_);
  // Cleared only while this manager is the registered one, so that a successor that has already
  // taken its place keeps the services.
  if (world().GetService<BombGameManager>() == this) {
    world().SetService<BombGameManager>(nullptr);
    world().SetService<RoundView>(nullptr);
  }
}

// ---- per-frame step --------------------------------------------------------------

void BombGameManager::Update() {
  const Input& input = world().input();
  // Renewed in each frame of a press, so the delay before a hint counts from the release, not from
  // the first contact.
  if (input.GetMouseButton(0) || input.touchCount() > 0) m_lastTouchTime = static_cast<float>(world().time().time);

  // Turning sound off in the settings silences the music at once.
  if (SoundOn() != musicSoundOn_) SetMusicVolume(musicFactor_);

  if (round.state == GameState::Ready) {
    if (round.SkipReadyFrame()) return;
    if (!input.GetMouseButtonDown(0)) return;
    // A dialog up holds every press, the tutorial level's too.
    if (const PlatformDialog* dialog = world().GetService<PlatformDialog>(); dialog && dialog->IsShowing()) return;
    // A press on the interface does not start the bomb. The tutorial level is exempt, so there a
    // press over the interface starts it too.
    if (IsPointerOverUI() && !CheckIsTutorialLevel()) return;
    // The state must be Play before the modules start below: OnModuleCompleted drops whatever is
    // reported in another state.
    round.BeginPlay();
    StopAutoshowTutor();
    Countdown();
    if (!round.holdingModule && !CheckIsTutorialLevel()) TouchUpdate();
    if (BombInfo* bomb = currentBomb.get()) {
      // A copy of the list, so the loop stays valid even if a module's first step changes the
      // bomb. Each module gets its first Update in the same frame as its start.
      const std::vector<ModuleClass*> modules = bomb->modules();
      for (ModuleClass* m : modules) {
        if (!m) continue;
        m->StartModule();
        m->Update();
      }
    }
    SendEvent("sublevel_start");
  } else if (round.state == GameState::Play) {
    Countdown();
    if (!round.holdingModule && !CheckIsTutorialLevel()) TouchUpdate();
  }
}

// All three must hold: the first level, its first bomb, and a tutorial still at step 0. As soon as
// one bomb is defused the progression is 1 and this is false.
bool BombGameManager::CheckIsTutorialLevel() {
  return currentLevel == 0 && CurrentLevelProgression() == 0 && Tutorial::TutorialStep(prefs()) == 0;
}

// The mouse and each touch are tested, as any finger on the interface counts. Without the service
// nothing is taken as covered.
bool BombGameManager::IsPointerOverUI() {
  auto* ui = world().GetService<PointerOverUi>();
  if (!ui) return false;
  const Input& input = world().input();
  if (ui->IsOver(input.mousePosition())) return true;
  for (const Touch& t : input.touches())
    if (ui->IsOver(t.position)) return true;
  return false;
}

void BombGameManager::TouchUpdate() {
  const Input& input = world().input();
  if (input.touchCount() == 0) {
    // Called in each frame without a touch, so the hint is armed only when none is held; otherwise
    // its delay would begin again every frame and never run out.
    if (!tutorHintHeld_) {
      StopAutoshowTutor();
      StartAutoshowTutor();
    }
    return;
  }
  const Touch t = input.GetTouch(0);
  if (t.phase == TouchPhase::Began) StopAutoshowTutor();
  GameObject* bomb = m_CurrentBombObject.get();
  if (t.phase != TouchPhase::Moved || !bomb) return;
  // A movement of (10, 4) gives r = (4, -10, 0); the second part is larger, so x is zeroed and the
  // bomb turns by -10 times the sensitivity about y alone. Two parts of equal size are both kept.
  glm::vec3 r{t.deltaPosition.y, -t.deltaPosition.x, 0.f};
  // Turn about one axis at a time: the larger component wins.
  if (std::abs(r.x) > std::abs(r.y))
    r.y = 0.f;
  else if (std::abs(r.y) > std::abs(r.x))
    r.x = 0.f;
  if (invertedRotation) r = -r;
  bomb->transform().Rotate(r * rotationSensitivity, Space::World);
}


// Hides the hints, ends a waiting routine and clears the held flag. Clearing it is what lets
// TouchUpdate arm the next hint.
void BombGameManager::StopAutoshowTutor() {
  for (GameObject* hint : tutorialUiHints)
    if (hint) hint->SetActive(false);
  IsHintEnabled = false;
  StopRoutine(tutorHint_);
  tutorHintHeld_ = false;
}

namespace {

// Shows one random hint once the player has not pressed for `delay` seconds.
// The per-frame step keeps moving the last touch time while a press lasts.
Routine AutoshowTutor(BombGameManager* gm, World* world, float delay) {
  gm->m_lastTouchTime = static_cast<float>(world->time().time);
  if (gm->CheckIsTutorialLevel()) co_return;
  // The last touch time is read anew at each check, so a press pushes the hint back: with a delay
  // of 5 and a last press at second 12, it comes after second 17.
  co_await Wait::Until([gm, world, delay] { return world->time().time > gm->m_lastTouchTime + delay; });
  if (gm->tutorialUiHints.empty()) co_return;
  const int pick = world->random().Range(0, static_cast<int>(gm->tutorialUiHints.size()));
  if (GameObject* hint = gm->tutorialUiHints[static_cast<size_t>(pick)]) hint->SetActive(true);
  gm->IsHintEnabled = true;
}

}  // namespace

void BombGameManager::StartAutoshowTutor() {
  StopRoutine(tutorHint_);
  const float delay = config().m_TutorAutoShowHintDelay;
  // The handle stays held once the routine has run: the next one starts only
  // after a touch has begun (which stops this one).
  tutorHintHeld_ = true;
  tutorHint_ = StartRoutine(AutoshowTutor(this, &world(), delay));
}

// ---- levels ------------------------------------------------------------------------

void BombGameManager::DestroyCurrentBomb() {
  // With no bomb, or one already being destroyed, only the handles are reset. SetLobbyState,
  // ExplodeBomb and EndCurrentLevel rely on this and call it without checking.
  if (GameObject* bomb = m_CurrentBombObject.get(); bomb && bomb->IsAlive()) world().Destroy(bomb);
  m_CurrentBombObject.reset();
  currentBomb.reset();
  m_ModulesToSolve.clear();
}

// The position in the bomb's own module list, not in the order of solving; `round.solved` holds
// these same positions. Gives -1 for null, without a bomb, or for a module of another bomb.
int BombGameManager::ModuleIndex(const ModuleClass* module) const {
  const BombInfo* bomb = currentBomb.get();
  if (!bomb || !module) return -1;
  const auto& modules = bomb->modules();
  const auto it = std::find(modules.begin(), modules.end(), module);
  return it == modules.end() ? -1 : static_cast<int>(it - modules.begin());
}

bool BombGameManager::IsSolved(const ModuleClass* module) const {
  const int index = ModuleIndex(module);
  return index >= 0 && round.solved.count(index) > 0;
}

// Has three ways out. Early levels go straight into play; later ones do too when the workshop is
// not wanted or not registered; otherwise the workshop opens. SetupGame has run before each of
// them, so the bomb exists already when StartGame comes, or when the workshop shows it.
void BombGameManager::SetLobbyState(bool toWorkshop, bool firstCall) {
  Log::Debug("Set lobby state");
  HideGameUI(false);
  if (m_ResultUIScreen) m_ResultUIScreen->Hide();
  if (m_CoinsPanelView) m_CoinsPanelView->Show();
  DestroyCurrentBomb();
  // Progress as stored: the first level past the last configured one is
  // drawn as a max-rank level from its start.
  _playerOverallProgress = ReadProgress();
  // With 10 entries the ordinary levels are 0 to 9, so a progress of 10 gives 9 < 10 and the rank
  // is at its top. The size is cast before the subtraction, so an empty list gives -1 instead of a
  // huge unsigned number.
  if (static_cast<int>(ranksXP.size()) - 1 < _playerOverallProgress) isMaxRank = true;
  SetupGame(_playerOverallProgress);
  ModulesController* mc = services_.modulesController;
  // Without a workshop there is nowhere to go but play.
  const bool hasWorkshop = mc && mc->IsRegistered("Workshop");
  if (currentLevel < m_minStartLevelsCount) {
    if (hasWorkshop) mc->HideModule("Workshop");
    StartGame(_playerOverallProgress, true);
    if (prefs().GetInt(kFirstLaunchKey, 0) == 0) prefs().SetInt(kFirstLaunchKey, 1);
    return;
  }
  if (!toWorkshop || !hasWorkshop) {
    if (m_CoinsPanelView) m_CoinsPanelView->ShowCoinsBar();
    if (hasWorkshop) mc->HideModule("Workshop");
    StartGame(_playerOverallProgress, false);
    return;
  }
  OnClickShop();
  // Only Start passes firstCall, so the app-launch interstitial is considered once for each
  // manager, not at each return to the lobby.
  if (!firstCall) return;
  const AdManager* ads = AdManager::Instance(world());
  const TolmarAdsConfig adsConfig = ads ? ads->tolmarAdsConfig : TolmarAdsConfig{};
  const TolmarAdsAnalytics* hub = TolmarAdsAnalytics::Instance(world());
  // Without a hub the session counts as 0, so a positive `showInterOnStartAfterSession` then holds
  // the interstitial back.
  const int session = hub ? hub->SessionId() : 0;
  if (!IsCanShowInterstitial() || !adsConfig.showInterOnAppStart || session < adsConfig.showInterOnStartAfterSession)
    return;
  // If the request is turned down now, it is made once more when an ad becomes ready. The token
  // check below keeps a second wait from being added to a running one.
  if (RequestAppLaunchInterstitial()) return;
  // Shown once one is ready, while the player is still in the workshop.
  if (AdManager* manager = AdManager::Instance(world()); manager && interReadyToken_ == 0)
    interReadyToken_ = manager->OnInterstitialAdReadyEvent.Add([this] { OnStartSessionInterstitialAdReady(); });
}

bool BombGameManager::RequestAppLaunchInterstitial() {
  TolmarAdsManager* tolmar = TolmarAdsManager::Instance(world());
  if (!tolmar) return false;
  // Noted before the call, so the list holds each request made to the ads manager, including those
  // it turned down.
  interstitialRequests.push_back("app_launch");
  return tolmar->ShowInterstitialStartSession(nullptr, nullptr, "app_launch");
}

void BombGameManager::OnStartSessionInterstitialAdReady() {
  // The wait ends before the request is made, so one ready event leads to one request and a
  // further event does nothing.
  StopWaitingForAppLaunchInterstitial();
  RequestAppLaunchInterstitial();
}

void BombGameManager::StopWaitingForAppLaunchInterstitial() {
  if (interReadyToken_ == 0) return;
  if (AdManager* manager = AdManager::Instance(world())) manager->OnInterstitialAdReadyEvent.Remove(interReadyToken_);
  // Zero means "not waiting", and is set even when the ad manager is gone, so a later wait can
  // begin.
  interReadyToken_ = 0;
}

void BombGameManager::OnPlayButtonClikedMenu() {
  if (services_.modulesController && services_.modulesController->IsRegistered("Workshop"))
    services_.modulesController->HideModule("Workshop");
  // The bomb was already built by SetupGame on the way into the lobby; StartGame only brings it
  // into play.
  StartGame(_playerOverallProgress, true);
}

void BombGameManager::ShowLobbyUI(bool isAnimate) {
  if (menuScreen) {
    const Config& c = config();
    menuScreen->SetScreen(
        services_.user, c.m_bonusTimePercent, c.m_bonusTimeDurationMonutes, [this] { OnPlayButtonClikedMenu(); },
        [this] { OnClickShop(); }, static_cast<int>(bombs.size()), currentLevel, isAnimate);
  }
  if (AdManager* ads = AdManager::Instance(world())) ads->ShowBanner();
}

void BombGameManager::HideLobbyUI(bool isAnimate) {
  if (menuScreen) menuScreen->DisableScreen(isAnimate);
}

void BombGameManager::ShowGameUI(bool isAnimate, bool selectTimer) {
  if (gameScreen) gameScreen->SetScreen([this] { OnInstructionsClick(); }, isAnimate, selectTimer);
}

void BombGameManager::HideGameUI(bool isAnimate) {
  if (gameScreen) gameScreen->DisableScreen(isAnimate);
}

void BombGameManager::SetupGame(int levelId) {
  currentLevel = levelId;
  // A negative `m_UseToolsFromLevel` leaves `useTools` as it is. With 5, level ids 0 to 4 play
  // without tools and 5 is the first with them. This has to come before AddNewTool, which does
  // nothing while tools are off.
  if (services_.config && services_.config->config.m_UseToolsFromLevel >= 0)
    useTools = levelId >= services_.config->config.m_UseToolsFromLevel;
  // Tools may come in after the start (which hands them out only when they
  // are already in play): the level that brings them in hands them out.
  AddNewTool(Tool::Cutter);
  AddNewTool(Tool::Screwdriver);
  // Reset before the bomb is chosen below: SetupNextBomb takes the progression as its index, and
  // CheckIsTutorialLevel reads it too.
  SetCurrentLevelProgression(0);
  SetBombPackage(levelId);
  currentBombAmount = static_cast<int>(bombs.size());
  if (static_cast<int>(ranksXP.size()) - 1 < currentLevel) isMaxRank = true;
  if (PrivacyPolicy* consent = PrivacyPolicy::Of(world())) consent->TryShowGdprPopup(true);
  SetupNextBomb(CurrentLevelProgression(), true);
}

bool BombGameManagerCasual::TutorialDrivesFirstModule() const {
  // True when set from outside, or when a Tutorial at the tapToRefuse step is found. One already
  // marked for destruction does not count, or its module would stay closed to taps with nobody to
  // drive it.
  if (tutorialDrivesFirstModule) return true;
  for (const Tutorial* t : world().FindObjectsOfType<Tutorial>(true))
    if (t->m_currentStep == static_cast<int>(ETutorStep::tapToRefuse) && !t->gameObject().DestroyRequested())
      return true;
  return false;
}

void BombGameManagerCasual::SetupGame(int levelId) {
  // The base builds the bomb and its order; before that there is no first module to find.
  BombGameManager::SetupGame(levelId);
  // The tutorial drives the first module itself: taps must not reach it. Ray
  // casts test each collider's own object, so the whole tree moves.
  ModuleClass* first = FirstModuleToSolve();
  if (first && CheckIsTutorialLevel() && TutorialDrivesFirstModule())
    Layers::SetLayerOnAll(first->gameObject(), Layers::IgnoreRaycast);
}

void BombGameManager::SetBombPackage(int levelId) {
  // Starts a new attempt, so steps that InvokeStep scheduled for the previous level no longer run.
  round.NewLevelAttempt();
  SetAttemptsCounter(AttemptsCounter() + 1);
  SetReviveCounter(0);
  SetLevelStartSessionCounter(LevelStartSessionCounter() + 1);
  if (!services_.config) return;
  const MaxRankPools pools{maxRankBombPackage.GetBombsArray(), maxRankConfigLevelsBombPackage.GetBombsArray()};
  bombs = SelectBombPackage(levelId, isMaxRank, services_.config->config, pools, allBombsInfo,
                            services_.config->levelsConfig.levels, world().random());
  // The override has the last word: it replaces the chosen package, while the random draws of the
  // selection have already been made.
  if (bombPackageOverride) bombs = bombPackageOverride(levelId);
  // A package larger than the levels' (one set by a test) still keeps its
  // own bombs prepared while it plays.
  if (services_.assets && services_.assets->preparedLimit() != 0 &&
      services_.assets->preparedLimit() < 2 * bombs.size())
    services_.assets->SetPreparedLimit(2 * bombs.size());
}

void BombGameManager::SetGameState(bool isAnimate, bool selectTimer) {
  HideLobbyUI(isAnimate);
  if (menuScreen) menuScreen->ToggleStartStartScreen(false, false);
  ShowGameUI(isAnimate, selectTimer);
  if (showInstructionButton)
    if (auto* button = showInstructionButton->GetComponent<UiButton>()) {
      // Cleared before adding, since this runs at each start of a level; otherwise one press would
      // reopen the instructions several times and use up several checks.
      button->onClick.Clear();
      button->onClick.Add([this] { OnInstructionsButtonClick(); });
    }
  // The round now waits in Ready, and Update starts play at the first accepted press.
  round.EnterReady();
  if (m_CoinsPanelView) m_CoinsPanelView->Hide();
}

namespace {
// Both ends belong to the range: for {3, 5} the values 3, 4 and 5 are inside.
bool InRange(Vector2Int range, int v) { return range.x <= v && v <= range.y; }
}  // namespace

void BombGameManager::StartGame(int levelId, bool isAnimate) {
  // One of the conditions of IsCanShowBonusTimeRv, which offers nothing before a level has been
  // started.
  m_isSessionPlayedOnce = true;
  SendEvent("level_start");
  OnTimePenaltyEvent.Replace(penaltyToken_, [this](float s) { OnTimePenalty(s); });
  const bool selectTimer =
      services_.config && InRange(services_.config->config.SelectTimerLevelsRange(), levelId + 1);
  SetGameState(isAnimate, selectTimer);
  for (GameObject* o : {instructionStepsArea, mainGameWindow, clockPanel})
    if (o) o->SetActive(true);
  if (menuScreen) menuScreen->ToggleStartStartScreen(false, false);
  if (rankBarUI) rankBarUI->value = 0.f;
  SetRankProgressBar(levelId);
  // Works on the bomb that SetupGame has built; nothing is instantiated from here on.
  StartNextBomb(CurrentLevelProgression(), true);
}

void BombGameManager::SetRankProgressBar(int level) {
  if (rankBarUI) rankBarUI->SetupRankBar(static_cast<int>(bombs.size()), level);
}

// Builds the bomb at `bombIndex` and hands its order and callbacks to the round. On each failure
// the round gets an empty order instead, so nothing of the previous bomb's order is left to be
// solved.
void BombGameManager::SetupNextBomb(int bombIndex, bool) {
  ++bombSerial;
  if (bombIndex < 0 || bombIndex >= static_cast<int>(bombs.size()) || !services_.assets) {
    round.SetupBomb({}, 0);
    Log::Errorf("SetupNextBomb: no bomb {} in a level of {}", bombIndex, bombs.size());
    return;
  }
  std::string error;
  GameObject* bomb =
      services_.assets->InstantiatePrepared(world(), bombs[static_cast<size_t>(bombIndex)], nullptr, &error);
  if (!bomb) {
    round.SetupBomb({}, 0);
    return;  // the loader logged the fault
  }
  bomb->transform().SetPosition(bombScenePosition);
  m_CurrentBombObject = bomb->ref();
  // Kept before the workshop scales the bomb: GetTargetScale computes from it, and leaving the
  // workshop goes back to it.
  m_curBombOrigScale = bomb->transform().localScale();
  BombInfo* info = bomb->GetComponent<BombInfo>();
  currentBomb = info ? info->ref<BombInfo>() : Ref<BombInfo>();
  targetRotation = bomb->transform().rotation();
  int bombLayer = 0;
  // The whole tree is walked with an explicit stack, as ray casts test the layer of each
  // collider's own object. When the project has no such layer, the layers stay as the template set
  // them.
  if (services_.assets->layers().Find("Bomb", &bombLayer)) {
    std::vector<Transform*> stack{&bomb->transform()};
    while (!stack.empty()) {
      Transform* t = stack.back();
      stack.pop_back();
      // Parts kept out of ray casts stay out.
      if (t->gameObject().layer() != Layers::IgnoreRaycast) t->gameObject().SetLayer(bombLayer);
      for (Transform* c : t->children()) stack.push_back(c);
    }
  }
  // The object is already held in `m_CurrentBombObject` at this point, so DestroyCurrentBomb still
  // removes a bomb without BombInfo.
  if (!info) {
    round.SetupBomb({}, 0);
    Log::Errorf("Bomb template '{}' has no BombInfo", bombs[static_cast<size_t>(bombIndex)]);
    return;
  }
  if ((!info->useExtraTime || !useBombsExtraTime) && clockPanel) clockPanel->SetActive(false);
  m_ModulesToSolve.clear();
  // A null module keeps its place as an empty reference, so positions here match those in the
  // bomb's own list.
  for (ModuleClass* m : info->modules()) m_ModulesToSolve.push_back(m ? m->ref<ModuleClass>() : Ref<ModuleClass>());
  const int n = info->ModuleCount();
  std::vector<int> order;
  // A fixed order is simply the list as it stands: three modules give 0, 1, 2. Otherwise the order
  // is drawn with the bomb's mandatory modules taken into account.
  if (info->fixedModuleOrder) {
    order.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) order[static_cast<size_t>(i)] = i;
  } else {
    order = RandomizeModuleOrder(info->modulesToSolve, n, info->mandatoryModulesID, world().random());
  }
  if (moduleOrderOverride) order = moduleOrderOverride(*info);
  // The number to solve is kept between 1 and the number of modules: 5 wanted of 3 becomes 3, and
  // 0 becomes 1. The inner max keeps the bounds in order for a bomb without modules.
  round.SetupBomb(std::move(order), std::clamp(info->modulesToSolve, 1, std::max(n, 1)));
  // Connected last, once the round knows the order: a completion is judged against it by
  // CompleteModule.
  info->SetupModuleCompletion([this](ModuleClass* m) { OnModuleCompleted(m); },
                              [this](ModuleClass* m) { OnModuleFailed(m); });
}

// Computes the time for the bomb that stands ready, starts the round with it and fills in the
// clock and the instructions. The bomb index is not used: the bomb is the one SetupNextBomb left
// in `currentBomb`.
void BombGameManager::StartNextBomb(int, bool resetupLevelTime) {
  OnTimePenaltyEvent.Replace(penaltyToken_, [this](float s) { OnTimePenalty(s); });
  HideToolMessage();
  float bombLevelTime = round.levelTime;
  if (BombInfo* bomb = currentBomb.get()) {
    std::vector<float> required;
    // Only the modules that have to be solved add their time. With the order 2, 0, 1 and two
    // required, these are the times of modules 2 and 0. Positions outside the list and null
    // modules are passed over.
    for (int i = 0; i < round.required && i < static_cast<int>(round.order.size()); ++i) {
      const int idx = round.order[static_cast<size_t>(i)];
      if (idx >= 0 && idx < bomb->ModuleCount() && bomb->_modules[static_cast<size_t>(idx)])
        required.push_back(bomb->_modules[static_cast<size_t>(idx)]->moduleTime);
    }
    std::optional<float> panelTime;
    // The blocking panel counts as a module of its own; without one the optional stays empty,
    // which differs from a time of 0.
    if (bomb->blockingPanel)
      if (auto* panel = bomb->blockingPanel->GetComponent<ModuleClass>()) panelTime = panel->moduleTime;
    bombLevelTime = ComputeLevelTime(bomb->useExtraTime, useBombsExtraTime, CheckIsTutorialLevel(), bomb->extraTime,
                                     panelTime, required);
    hasPlate = bomb->blockingPanel != nullptr;
    if (extraInstructionsText) {
      // Written for each bomb, with an empty text when it has no extra instruction, so the text of
      // the bomb before does not linger.
      extraInstructionsText->text = bomb->hasExtraInstruction ? bomb->extraInstructions : std::string();
      extraInstructionsText->gameObject().SetActive(bomb->hasExtraInstruction);
    }
  }
  // The bonus changes only the starting time. The plain level time is passed along beside it, and
  // BounceClockToBonusTime shows one and then the other.
  const float startTime = services_.user ? services_.user->UserModel().GetBonusTime(bombLevelTime) : bombLevelTime;
  round.StartBomb(bombLevelTime, resetupLevelTime, startTime, instructionsChecksAvailable);
  instructionsChecksNumber = round.checksLeft;
  // A negative level time stands for no countdown, so the clock is hidden for it, as it is when
  // extra time is switched off for the whole game.
  if (clockPanel) clockPanel->SetActive(round.levelTime >= 0.f && useBombsExtraTime);
  if (services_.user && services_.user->UserModel().GetIsBonusTimeActive()) {
    Log::Debug("奖励");
    BounceClockToBonusTime();
  } else {
    ShowClock(round.timeLeft);
  }
  SetupInstructions();
  if (currentBombAmount == 0) tool = Tool::Hand;
  SetMusicVolume(1.f);
  if (currentLevel == 0) StopAutoshowTutor();
  if (CurrentLevelProgression() == 0) SetRankProgressBar(currentLevel);
  StartAutoshowTutor();
  // A "Flash" trigger still set from the last seconds of the bomb before would fire after the
  // reset, so it is taken back first.
  if (Animator* a = ClockAnimator()) {
    a->ResetTrigger("Flash");
    a->SetTrigger("Reset");
  }
}

// Builds the list of steps in the order of solving, with the same bounds as the time computation
// in StartNextBomb, so each step shown is one whose time was counted.
void BombGameManager::SetupInstructions() {
  InstructionsPanel* panel = instructionsPanel;
  if (panel) panel->ClearInstructions();
  // The counter is shared by the entries, so it goes back before the first one is made for this
  // bomb.
  InstructionUIHelper::ResetInstructionsCounter();
  BombInfo* bomb = currentBomb.get();
  ModuleCompletionSpecialEvent* crate = bomb ? bomb->specialEvent : nullptr;
  if (panel && bomb) {
    for (int i = 0; i < round.required && i < static_cast<int>(round.order.size()); ++i) {
      const int idx = round.order[static_cast<size_t>(i)];
      ModuleClass* module = idx >= 0 && idx < bomb->ModuleCount() ? bomb->_modules[static_cast<size_t>(idx)] : nullptr;
      // `usedInstructions` lets the crate entry be made once, although several modules may lie
      // behind the same panel.
      if (module && module->isBlockedByPanel && crate && !crate->usedInstructions) {
        if (InstructionUIHelper* entry = panel->InstantiateCrateInstruction()) entry->SetupOpenCrate(*crate);
        crate->usedInstructions = true;
        // Opening the crate swaps the crate entry for the steps.
        crate->completionEvent.Clear();
        crate->completionEvent.Add([panel] {
          panel->ToggleShowInstructionSteps(true, true, 0.5f);
          panel->ToggleShowOpenCrateInstructions(false, true, 0.f);
        });
      }
      // `i` is the step, not the position of the module: with the order 2, 0 the entry for module
      // 2 is step 0. OnModuleCompleted later ticks entries by step.
      if (InstructionUIHelper* entry = panel->InstantiateInstruction()) entry->SetupInfo(module, i);
    }
    if (!allInstructionsTogether) panel->HideNextSteps(0);
    // With a crate the steps begin hidden and only the crate entry shows; the completion event set
    // above swaps the two when the crate opens.
    if (crate) {
      panel->ToggleShowOpenCrateInstructions(true, true, 0.f);
      panel->ToggleShowInstructionSteps(false, false, 0.f);
    }
  }
  round.ShowInstructions();
  ShowReadyWindow();
}

void BombGameManager::HideToolMessage() {
  if (tipsText) tipsText->text.clear();
}

void BombGameManager::SetTipText(std::string text) {
  if (tipsText) tipsText->text = std::move(text);
}

void BombGameManager::HideInstructionsPanel() {
  // The list is drawn over the whole screen: left open it would hide the
  // second-chance offer or the result and catch their presses.
  if (instructionsPanel && !instructionsAlwaysVisible) instructionsPanel->gameObject().SetActive(false);
  round.HideInstructions(instructionsAlwaysVisible);
}

void BombGameManager::ShowReadyWindow() {
  if (instructionsPanel && instructionsPanel->gameObject().IsAlive()) instructionsPanel->gameObject().SetActive(true);
  if (instructionStepsArea) instructionStepsArea->SetActive(true);
}

// Closes the instructions and brings the bomb and its window back. When the instructions stay
// visible for good, the panel is left alone and the round is told so.
void BombGameManager::StartLevel() {
  if (!instructionsAlwaysVisible && instructionsPanel) instructionsPanel->gameObject().SetActive(false);
  round.CloseInstructions(instructionsAlwaysVisible);
  if (GameObject* bomb = m_CurrentBombObject.get()) bomb->SetActive(true);
  for (GameObject* o : {showInstructionButton, mainGameWindow})
    if (o) o->SetActive(true);
  ShowInstructionsButtonState();
}

// The number left never shows below 0. At 0 the button is only dimmed: it still takes presses, and
// the round refuses them in OnInstructionsButtonClick.
void BombGameManager::ShowInstructionsButtonState() {
  if (instructionsChecksText) instructionsChecksText->text = std::to_string(std::max(currentInstructionsChecksAvailable, 0));
  if (!showInstructionButton) return;
  auto* group = showInstructionButton->GetComponent<CanvasGroup>();
  if (!group) group = showInstructionButton->AddComponent<CanvasGroup>();
  group->alpha = currentInstructionsChecksAvailable <= 0 ? 0.5f : 1.f;
}

void BombGameManager::OnInstructionsButtonClick() {
  // The round decides whether the panel may open and counts the check; when it refuses, neither
  // the number nor the panel changes.
  if (!round.ReopenInstructions()) return;
  instructionsChecksNumber = round.checksLeft;
  ShowInstructionsButtonState();
  if (instructionsPanel) instructionsPanel->gameObject().SetActive(true);
}

// ---- completion ---------------------------------------------------------------------

void BombGameManager::OnModuleCompleted(ModuleClass* module) {
  Vibrate(25);
  // Reports outside Play are dropped, such as one that comes after the time has run out. The short
  // vibration above has already been given by then.
  if (round.state != GameState::Play || !currentBomb) return;
  // A module that does not belong to the current bomb is passed on as -1, and the round judges it.
  const ModuleCompletion done = round.CompleteModule(ModuleIndex(module));
  // The module's own light shows the verdict on its step.
  GameObject* bombObject = m_CurrentBombObject.get();
  ModuleStatusLed* led = bombObject ? ModuleStatusLed::Of(*bombObject, module) : nullptr;
  switch (done.kind) {
    case ModuleCompletion::Ignored:
      return;
    case ModuleCompletion::Wrong:
      if (led) led->WrongStep();
      FailedStep();
      return;
    // Both kinds tick their step and light the module; the last required one also ends the bomb,
    // half a second later so that the tick can be seen.
    case ModuleCompletion::Ticked:
    case ModuleCompletion::BombDefused:
      PlayClip(stepDone);
      if (led) led->Solve();
      if (instructionsPanel) instructionsPanel->ShowInstructionCheckMark(done.step, false);
      if (done.kind == ModuleCompletion::BombDefused) CompleteCurrentLevel(0.5f);
      return;
  }
}

void BombGameManager::OnModuleFailed(ModuleClass* module) {
  // Only logged: the penalty for a wrong step comes from the round's verdict in OnModuleCompleted,
  // not from here.
  Log::Warningf("ModuleFailed({})", module ? module->gameObject().name() : std::string("null"));
}

// ---- countdown, penalties and failure ------------------------------------------

std::string BombGameManager::ClockText(float seconds) {
  // Far beyond any countdown the caption stays a number rather than wrap.
  constexpr float kMaxShown = 1e9f;
  // Not-a-number becomes 0 and the rest is bounded before the cast, because casting either to an
  // integer has no defined result.
  const float shown = std::isnan(seconds) ? 0.f : std::clamp(seconds, -kMaxShown, kMaxShown);
  // 9.8 shows as 00:09 and -3.7 as 00:-03, while -0.5 becomes a plain 00:00. Minutes are not split
  // off: 75 seconds show as 00:75.
  const long long whole = static_cast<long long>(shown);  // towards zero
  std::string digits = std::to_string(whole < 0 ? -whole : whole);
  if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
  return std::string("00:") + (whole < 0 ? "-" : "") + digits;
}

void BombGameManager::BounceClockToBonusTime() {
  // The plain time first; the clock hops up and back, then shows the time
  // the bonus gives.
  ShowClock(levelTime);
  RectTransform* rect = clockPanel ? clockPanel->GetComponent<RectTransform>() : nullptr;
  if (!rect) {
    ShowClock(m_TimeLeft);
    return;
  }
  Tweens& tweens = Tweens::Of(world());
  // A hop still running would go on writing the same position, so it is ended before the new one
  // begins.
  tweens.Kill(clockBounce_);
  const glm::vec2 start = rect->anchoredPosition;
  Ref<GameObject> self = gameObject().ref();
  // Makes the step function of a tween: at progress 0 the clock is at `from`, at 0.5 halfway and
  // at 1 at `to`.
  auto move = [rect](glm::vec2 from, glm::vec2 to) {
    return [rect, from, to](float p) { rect->anchoredPosition = from + (to - from) * p; };
  };
  const glm::vec2 up = start + glm::vec2(0.f, 65.f);
  clockBounce_ = tweens.Value(
      0.3f, move(start, up),
      [this, self, move, start, up] {
        // The tween belongs to the world's tweens and may finish after this manager is gone, so
        // the reference is asked before any member is touched.
        if (!self) return;
        clockBounce_ = Tweens::Of(world()).Value(
            0.3f, move(up, start),
            [this, self] {
              if (self) ShowClock(m_TimeLeft);
            },
            Ease::QuadOut, 0.1f, clockPanel->ref());
      },
      Ease::QuadOut, 1.f, clockPanel->ref());
}

void BombGameManager::ShowClock(float seconds) {
  clockText = ClockText(seconds);
  if (UiText* text = ClockReadout()) text->text = clockText;
}

UiText* BombGameManager::ClockReadout() {
  UiText* text = clockReadout_.get();
  // Looked up again when the text is gone, marked for destruction or no longer under the clock
  // panel. In between the kept reference spares ShowClock, which runs in each counted frame, a
  // search of the children.
  if (!text || text->DestroyRequested() || !clockPanel || !text->transform().IsChildOf(&clockPanel->transform())) {
    text = clockPanel ? clockPanel->GetComponentInChildren<UiText>(true) : nullptr;
    clockReadout_ = text ? text->ref<UiText>() : Ref<UiText>();
  }
  return text;
}

Animator* BombGameManager::ClockAnimator() const {
  return clockPanel ? clockPanel->GetComponentInChildren<Animator>(true) : nullptr;
}

void BombGameManager::Vibrate(int milliseconds) {
  // Without a user there is no setting to ask, and the vibration goes through.
  if (services_.user && !services_.user->UserModel().VibrationEnabled) return;
  Haptic::Vibrate(world(), milliseconds);
}

void BombGameManager::Countdown() {
  const CountdownStep step = round.Countdown(world().time().deltaTime);
  if (!step.counted) return;
  // The time is shown before the time-out is handled, so the clock already has its last value when
  // the second-chance offer or the loss screen appears.
  ShowClock(round.timeLeft);
  if (step.flash)
    if (Animator* a = ClockAnimator()) a->SetTrigger("Flash");
  ApplyTimeOut(step.timeOut);
  if (step.newSecond) PlayTimerBipSound();
}

void BombGameManager::DetectTimeEnded() { ApplyTimeOut(round.DetectTimeEnded()); }

// The common end for time running out, whether by the countdown or by a penalty. GameOver is the
// final loss; the other outcome leads through TimeOver to the offer of a second chance.
void BombGameManager::ApplyTimeOut(TimeOut outcome) {
  if (outcome == TimeOut::None) return;
  gameOverText = timeUpText;
  if (gameOverObject)
    if (auto* text = gameOverObject->GetComponentInChildren<UiText>(true)) text->text = gameOverText;
  if (outcome == TimeOut::GameOver)
    GameOver();
  else
    TimeOver();
}

void BombGameManager::FailedStep() {
  const BombInfo* bomb = currentBomb.get();
  // The bomb sets its own penalty; 3 seconds apply when there is no bomb to ask.
  const WrongStep step = round.FailedStep(bomb ? bomb->m_PenaltyDeltaTime : 3.f);
  OnTimePenaltyEvent(step.penalty);
  Vibrate(100);
  ShakeCamera(0.1f, 0.1f);
  PlayClip(wrongStep);
  if (feedback) feedback->WrongStep();
  // Comes last, since the penalty may have used up the time: the step's own feedback is then
  // already under way when the bomb ends.
  ApplyTimeOut(step.timeOut);
}

void BombGameManager::OnTimePenalty(float penaltyTime) {
  if (auto* toast = world().FindObjectOfType<NotificationPanelView>()) toast->ShowNotification("失误 ", 1.f);
  // Without a countdown there is no clock the seconds could come off.
  if (gameScreen && round.HasCountdown()) gameScreen->ShowPenaltyTime(penaltyTime);
}

namespace {

Routine HideAfter(Ref<GameObject> object, float seconds) {
  co_await Wait::Seconds(seconds);
  // The reference is asked after the wait, as the object may have been destroyed during those
  // seconds.
  if (GameObject* o = object.get()) o->SetActive(false);
}

Routine Shake(World* world, float intensity, float duration) {
  Camera* camera = Camera::main(*world);
  if (!camera) co_return;
  Ref<GameObject> cam = camera->gameObject().ref();
  const glm::vec3 start = cam->transform().localPosition();
  Random& rng = world->random();
  for (float elapsed = 0.f; elapsed < duration; elapsed += world->time().deltaTime) {
    // The camera may vanish between two frames, so the reference is asked again before each use.
    if (!cam) co_return;
    cam->transform().SetLocalPosition({rng.Range(-intensity, intensity), rng.Range(-intensity, intensity), start.z});
    co_await Wait::NextFrame();
  }
  if (cam) cam->transform().SetLocalPosition(start);
}

}  // namespace

void BombGameManager::ShakeCamera(float intensity, float duration) {
  StartRoutine(Shake(&world(), intensity, duration));
}

// Offers a second chance instead of ending the level: the bomb and the windows are put away but
// kept, because UseSecondChance shows them again.
void BombGameManager::TimeOver() {
  StopAutoshowTutor();
  for (GameObject* o : {mainGameWindow, instructionStepsArea})
    if (o) o->SetActive(false);
  HideInstructionsPanel();
  round.OfferSecondChance();
  PlayExplosionSound();
  Vibrate(200);
  ShakeCamera(0.15f, 0.15f);
  // Hidden after a second, not destroyed, so its modules are still as the player left them if the
  // offer is taken.
  if (m_CurrentBombObject) StartRoutine(HideAfter(m_CurrentBombObject, 1.f));
  BindSecondChanceWindow();
  if (gameScreen && gameScreen->extraLifeWindow)
    gameScreen->extraLifeWindow->Show(config().m_ReviveTimerDuration, config().m_ReviveTimeOutBonusTime,
                                      config().m_ReviveShowNoThanksBtnDelay, "revive");
  if (gameOverObject) {
    gameOverObject->SetActive(true);
    // The hiding left over from an earlier time-out would otherwise cut this message short.
    StopRoutine(gameOverHide_);
    gameOverHide_ = StartRoutine(HideAfter(gameOverObject->ref(), 1.5f));
  }
  SendEvent("revive_show", {{"type", "timeout"}});
}

void BombGameManager::BindSecondChanceWindow() {
  // Called from Start and again from TimeOver, so a window that was not there at the start is
  // still connected before it is shown.
  ExtraLifeWindow* window = gameScreen ? gameScreen->extraLifeWindow : nullptr;
  if (!window) return;
  window->OnUseSecondChance.Replace(useChanceToken_, [this](float seconds) { UseSecondChance(seconds); });
  window->OnRefuseSecondChance.Replace(refuseChanceToken_, [this] { RefuseSecondChance(); });
  window->canShowInterstitial = [this] { return IsCanShowInterstitial(); };
}

void BombGameManager::UseSecondChance(float extraTime) {
  // An active bonus time raises the seconds of a second chance as well, just as it does the
  // starting time in StartNextBomb.
  const float granted = services_.user ? services_.user->UserModel().GetBonusTime(extraTime) : extraTime;
  // A reward that arrives once the offer is gone (refused, run out, the
  // level lost) revives nothing.
  if (!round.UseSecondChance(granted)) {
    Log::Warningf("second chance used in state {}: ignored", GameStateName(round.state));
    return;
  }
  if (gameOverObject) gameOverObject->SetActive(false);
  for (GameObject* o : {m_CurrentBombObject.get(), mainGameWindow, instructionStepsArea})
    if (o) o->SetActive(true);
  if (gameScreen && gameScreen->extraLifeWindow) gameScreen->extraLifeWindow->Hide();
  if (Animator* a = ClockAnimator()) {
    a->ResetTrigger("Flash");
    a->SetTrigger("Reset");
  }
  // Counted only once the round has accepted: the level's counter goes back to 0 with the next
  // level or loss, while the session counter is not reset there.
  SetReviveCounter(ReviveCounter() + 1);
  SetReviveSessionCounter(ReviveSessionCounter() + 1);
  ShowClock(round.timeLeft);
  SendEvent("revive_use", {{"type", "timeout"}});
}

void BombGameManager::RefuseSecondChance() {
  // Ends pending routines first, such as the delayed hiding of the bomb. The bomb is destroyed
  // before GameOver runs, so BombPosition then gives the fixed place in the scene for the blast.
  StopAllRoutines();
  ExplodeBomb();
  GameOver();
}

void BombGameManager::GameOver() {
  if (services_.user) {
    // The count stays at the largest int instead of wrapping to a negative one, which
    // IsCanShowBonusTimeRv would read as "no fails".
    int& fails = services_.user->UserModel().FailsCount;
    fails = SaturatingAdd(fails, 1);
  }
  StopAutoshowTutor();
  SetMusicVolume(0.5f);
  HideToolMessage();
  round.Lose();
  // Among the routines ended is the one TimeOver started to hide `gameOverObject`; left running,
  // it would hide the message shown again below.
  StopAllRoutines();
  if (gameScreen) gameScreen->DisableScreen(false);
  if (m_ResultUIScreen) {
    if (ResultLoseUIManager* lose = m_ResultUIScreen->m_ResultLoseUIManager) {
      // The lose panel's bonus-time button grants the game's bonus and saves it.
      lose->m_bonusTimePercent = config().m_bonusTimePercent;
      lose->m_bonusTimeDurationMonutes = config().m_bonusTimeDurationMonutes;
      // The factory is copied into the handler, so the panel's button does not reach back into
      // this manager. Storage and user are checked at the press, since either may be missing.
      const SaveUserCommand::Factory save = services_.saveUserCommandFactory;
      lose->saveUser = [save] {
        if (save.storage && save.user) save.Create()->Execute();
      };
    }
    m_ResultUIScreen->Setup(currentLevel, false, 0, 0, false, false);
    // Handlers are put in place anew at each loss, because a press on the button removes its own.
    m_ResultUIScreen->OnToReplayButtonClickedEvent.Replace(replayToken_, [this] { OnToReplayButtonClicked(); });
    m_ResultUIScreen->OnToMenuButtonClickedEvent.Replace(menuToken_, [this] { OnToMenuButtonClicked(); });
  }
  if (m_CoinsPanelView) m_CoinsPanelView->gameObject().SetActive(true);
  if (gameOverObject) gameOverObject->SetActive(true);
  for (GameObject* o : {m_CurrentBombObject.get(), mainGameWindow, instructionStepsArea})
    if (o) o->SetActive(false);
  HideInstructionsPanel();
  if (instructionsPanel) instructionsPanel->ClearInstructions();
  if (rankBarUI) rankBarUI->SetSegmentColor(0);
  SetReviveCounter(0);
  PlayExplosionSound();
  // The result panel has been set up by now, and is passed along so that the blast can be seen
  // before the panel fades in.
  if (feedback) feedback->Explode(BombPosition(), m_ResultUIScreen ? m_ResultUIScreen->panel : nullptr);
  // The bomb was hidden above and is destroyed half a second later. If the player replays before
  // that, the attempt has changed and the step is dropped, or it would destroy the new bomb.
  InvokeStep(&BombGameManager::ExplodeBomb, 0.5f);
}

// After a refused second chance, or for a bomb that failed to load, no bomb is left, and the place
// where bombs are put stands in for it.
glm::vec3 BombGameManager::BombPosition() {
  GameObject* bomb = m_CurrentBombObject.get();
  return bomb && bomb->IsAlive() ? bomb->transform().position() : bombScenePosition;
}

void BombGameManager::ExplodeBomb() {
  if (instructionsPanel) instructionsPanel->ClearInstructions();
  DestroyCurrentBomb();
}

// ---- workshop scaling -------------------------------------------------------------

glm::vec3 BombGameManager::GetTargetScale() {
  GameObject* bombObject = m_CurrentBombObject.get();
  if (!bombObject) return glm::vec3(1.f);
  // Gives the scale at which the bomb just fits the target box. Without a bomb, a renderer or a
  // box there is nothing to measure and the scale is 1.
  const std::vector<MeshRenderer*> renderers = bombObject->GetComponentsInChildren<MeshRenderer>();
  if (renderers.empty() || !m_targetShopBombSize) return glm::vec3(1.f);
  Bounds bomb = renderers.front()->bounds();
  for (size_t i = 1; i < renderers.size(); ++i) bomb.Encapsulate(renderers[i]->bounds());
  const glm::vec3 box = m_targetShopBombSize->bounds().size();
  const glm::vec3 size = bomb.size();
  // The tightest axis wins, so the proportions stay. With an original scale of 1, a box of 2 on
  // each side and a bomb of 4 by 1 by 1, the axes ask for 0.5, 2 and 2, and 0.5 is used. Flat axes
  // are skipped, as they would divide by zero.
  float s = std::numeric_limits<float>::max();
  for (int k = 0; k < 3; ++k)
    if (size[k] > 0.f) s = std::min(s, box[k] * m_curBombOrigScale[k] / size[k]);
  return s == std::numeric_limits<float>::max() ? glm::vec3(1.f) : glm::vec3(s);
}

void BombGameManager::OnModuleShow(ModuleInstance* module) {
  // The flag makes a second show event pass without effect; measuring a bomb that is already
  // scaled would give a wrong target.
  if (!module || module->Name != "Workshop" || m_isShopShowed) return;
  m_isShopShowed = true;
  // Kept for the way back: OnWorkshopViewStartHideAnim starts from this very scale, so there is no
  // jump.
  m_targBombShopScale = GetTargetScale();
  ScaleBombByCamera(m_curBombOrigScale, m_targBombShopScale, GetWorkshopView());
}

void BombGameManager::OnWorkshopViewStartHideAnim() {
  // The app-launch interstitial is for the workshop only.
  StopWaitingForAppLaunchInterstitial();
  if (!m_isShopShowed) return;
  m_isShopShowed = false;
  ScaleBombByCamera(m_targBombShopScale, m_curBombOrigScale, GetWorkshopView());
}

void BombGameManager::ApplyScaleToBomb(const glm::vec3& scale) {
  if (GameObject* bomb = m_CurrentBombObject.get()) bomb->transform().SetLocalScale(scale);
}

WorkshopView* BombGameManager::GetWorkshopView() {
  // The plain pointer counts only as long as the reference to its object does. Once that is gone
  // the view is looked for again, and the hide handler is connected to the new one.
  if (!workshopViewObject_) m_workshopView = nullptr;  // its scene has gone
  if (!m_workshopView) {
    m_workshopView = world().FindObjectOfType<WorkshopView>();
    if (!m_workshopView) return nullptr;
    workshopViewObject_ = m_workshopView->gameObject().ref();
    m_workshopView->OnStartHideAnim.Replace(workshopHideToken_, [this] { OnWorkshopViewStartHideAnim(); });
  }
  return m_workshopView;
}

namespace {

// Follows the workshop camera's blend: nothing until a blend starts, then the
// scale goes with the blend's progress and ends exactly on `to`.
Routine FollowBlend(Ref<BombGameManager> gm, Ref<GameObject> viewObject, WorkshopView* view, glm::vec3 from,
                    glm::vec3 to) {
  // Answers null once the view's object is gone, so the plain `view` pointer is not used after
  // that.
  auto blender = [viewObject, view]() -> CameraBlender* { return viewObject ? view->cameraBlender() : nullptr; };
  co_await Wait::Until([&] { return blender() != nullptr || !viewObject; });
  if (!viewObject) co_return;
  // A blend may not have begun yet when this runs; without the wait the loop below would end at
  // once and the scale would jump to its final value.
  co_await Wait::Until([&] { return !blender() || blender()->IsBlending(); });
  while (CameraBlender* b = blender()) {
    if (!b->IsBlending() || !gm) break;
    // At 0.5 of 2 seconds t is 0.25, and a scale going from 1 to 0.6 stands at 0.9. A blend
    // without duration counts as finished, which also avoids dividing by zero.
    const float t = b->blendDuration > 0.f ? b->blendTime / b->blendDuration : 1.f;
    gm->ApplyScaleToBomb(from + (to - from) * t);
    co_await Wait::NextFrame();
  }
  if (gm) gm->ApplyScaleToBomb(to);
}

}  // namespace

void BombGameManager::ScaleBombByCamera(const glm::vec3& from, const glm::vec3& to, WorkshopView* view) {
  if (!view) return;
  // Run by the view: entering the workshop hides the game's module, and this
  // controller with it, while the bomb stays on the workbench in view.
  view->StartRoutine(FollowBlend(ref<BombGameManager>(), view->gameObject().ref(), view, from, to));
}

bool BombGameManager::HasTool(Tool t) const {
  return std::find(availableTools.begin(), availableTools.end(), t) != availableTools.end();
}

void BombGameManager::AddNewTool(Tool newTool) {
  // Does nothing while tools are off, so SetupGame calls it again after it has settled `useTools`.
  // A tool already there is not added twice, which makes the repeated calls harmless.
  if (!useTools) return;
  if (std::find(availableTools.begin(), availableTools.end(), newTool) == availableTools.end())
    availableTools.push_back(newTool);
}

bool BombGameManager::IsCanShowBonusTimeRv() {
  if (currentLevel < config().m_minStartLevelForBonusTimeRv || !services_.user) return false;
  const UserModel& model = services_.user->UserModel();
  // Offered to a player who has lost at least once and has started a level since this manager was
  // made, and only while no bonus time is running.
  return !model.GetIsBonusTimeActive() && model.FailsCount > 0 && m_isSessionPlayedOnce;
}

void BombGameManager::OnToReplayButtonClicked() {
  // The handler goes with the first press, so a double press does not count two attempts; GameOver
  // connects it again.
  if (m_ResultUIScreen) m_ResultUIScreen->OnToReplayButtonClickedEvent.Remove(replayToken_);
  // A new attempt: the lost bomb's delayed explosion finds itself stale.
  round.NewLevelAttempt();
  SetCurrentLevelProgression(0);
  if (TolmarAdsAnalytics* hub = TolmarAdsAnalytics::Instance(world())) hub->SubLevelNumber = 0;
  SetAttemptsCounter(AttemptsCounter() + 1);
  if (m_ResultUIScreen) m_ResultUIScreen->Hide();
  // The same path as between two bombs; with the progression back at 0 it builds the first bomb of
  // the level again.
  EndCurrentLevel();
}

void BombGameManager::OnToMenuButtonClicked() {
  if (m_ResultUIScreen) m_ResultUIScreen->OnToMenuButtonClickedEvent.Remove(menuToken_);
  GoToMenu(true);
}

void BombGameManager::OnClickShop() {
  if (menuScreen) menuScreen->DisableScreen(true);
  if (services_.modulesController) {
    // Hiding the game's module takes this controller with it, so its next activation comes through
    // OnEnable, which leads back into play.
    services_.modulesController->HideModule("Core");
    services_.modulesController->ShowModule("Workshop");
  }
  if (m_CoinsPanelView) {
    m_CoinsPanelView->ForceShowCoinsBar();
    m_CoinsPanelView->Show();
  }
}

// Leaves the result screen in one of three ways: coins already flying will lead to the lobby
// themselves, an unpaid profit is sent flying first, and otherwise the menu routine starts at
// once.
void BombGameManager::GoToMenu(bool toWorkshop) {
  if (TolmarAdsAnalytics* hub = TolmarAdsAnalytics::Instance(world())) hub->SubLevelNumber = 0;
  if (m_ResultUIScreen) m_ResultUIScreen->HideButtons();
  // Coins already on their way lead to the lobby when the last one lands.
  if (m_ResultUIScreen && m_ResultUIScreen->OnHideLastItemFinished) return;
  if (m_ResultProfitSoftMoney > 0.0 && !profitFlying_) {
    FlyProfitThenMenu(toWorkshop);
    return;
  }
  StartMenuRoutine(0.f, toWorkshop);
}

namespace {
Routine MenuRoutine(BombGameManager* gm, ResultUIScreen* screen, Ref<ResultUIScreen> screenRef, float delay,
                    bool goToWorkshop) {
  co_await Wait::Seconds(delay);
  // The screen may have gone during the delay, so its reference is asked before the plain pointer
  // is used.
  if (screenRef) screen->Hide();
  gm->ExplodeBomb();
  gm->RestartGame(goToWorkshop);
}
}  // namespace

void BombGameManager::StartMenuRoutine(float delay, bool goToWorkshop) {
  ResultUIScreen* screen = m_ResultUIScreen;
  // Restarted through one handle, so a second request replaces the pending one and the lobby is
  // not set up twice.
  RestartRoutine(menuRoutine_, MenuRoutine(this, screen, screen ? screen->ref<ResultUIScreen>() : Ref<ResultUIScreen>(),
                                           delay, goToWorkshop));
}

void BombGameManager::ApplyProfit() {
  // With no user the profit is left in place. With nothing to pay the call ends here, which makes
  // a repeated call pay nothing.
  if (m_ResultProfitSoftMoney <= 0.0 || !services_.user) return;
  const double amount = m_ResultProfitSoftMoney;
  m_ResultProfitSoftMoney = 0.0;  // zeroed first: whatever follows never pays twice
  if (auto coins = services_.user->GetItem<CoinsCurrency>()) {
    coins->SetValue(coins->Value() + amount);
  } else {
    // A user without a coins item yet gets one that starts at the amount won.
    auto added = std::make_shared<CoinsCurrency>();
    added->SetValue(amount);
    services_.user->AddItem(added);
  }
  if (services_.saveUserCommandFactory.storage && services_.saveUserCommandFactory.user)
    services_.saveUserCommandFactory.Create()->Execute();
}

void BombGameManager::FlyProfitThenMenu(bool toWorkshop) {
  // Set before anything else: GoToMenu, the "no thanks" button and a late ad reward all look at
  // this flag and start no second flight. LevelUp clears it for the next result.
  profitFlying_ = true;
  const Ref<BombGameManager> self = ref<BombGameManager>();
  if (!m_ResultUIScreen) {
    ApplyProfit();
    StartMenuRoutine(1.f, toWorkshop);
    return;
  }
  // The first callback pays the coins, the second leads to the lobby. Both go through a reference,
  // as the flight may last longer than this manager.
  m_ResultUIScreen->AnimateApplyProfit(
      [self] {
        if (self) self->ApplyProfit();
      },
      [self, toWorkshop] {
        if (self) self->StartMenuRoutine(1.f, toWorkshop);
      });
}

void BombGameManager::OnMultiplierAdClicked() {
  // Taken off while the video is up, so a second press asks for no second video. The callbacks for
  // a video that brought no reward put the handler back.
  if (m_ResultUIScreen) m_ResultUIScreen->OnMultiplierAdClickedEvent.Remove(multiplierToken_);
  m_ProfitMultiplierTryIndex = 0;
  const Ref<BombGameManager> self = ref<BombGameManager>();
  // Remembered at the press and compared when the reward arrives, which may be after the player
  // has moved on to another attempt.
  const BombRound::Attempt attempt = round.attempt();
  auto resubscribe = [self] {
    if (self) self->ReSubscrubeToButton();
  };
  TolmarAdsManagerProxy::TryShowRewardedVideo(
      world(), resubscribe, nullptr,
      [self, attempt] {
        // A reward that arrives once the coins are on their way (declined
        // meanwhile) or for another result screen pays nothing more.
        if (!self || !self->round.IsCurrent(attempt) || self->profitFlying_ ||
            self->round.state != GameState::RankUp)
          return;
        // Computed from the plain profit, not from the amount waiting to be paid, so it replaces
        // that amount: 120 coins with a multiplier of 3 pay 360, not 480.
        self->m_ResultProfitSoftMoney = self->m_ProfitSoftMoney * self->m_ProfitMultiplier;
        if (self->m_ResultUIScreen) self->m_ResultUIScreen->HideButtons();
        self->FlyProfitThenMenu(true);
      },
      [resubscribe](const AdError&) { resubscribe(); }, "reward_multiplier");
}

void BombGameManager::ReSubscrubeToButton() {
  if (m_ResultUIScreen)
    m_ResultUIScreen->OnMultiplierAdClickedEvent.Replace(multiplierToken_, [this] { OnMultiplierAdClicked(); });
}

void BombGameManager::OnMultiplierAdNoThanksClicked() {
  if (m_ResultUIScreen) {
    m_ResultUIScreen->OnMultiplierAdNoThanksClickedEvent.Remove(noThanksToken_);
    m_ResultUIScreen->HideButtons();
  }
  // With the coins already on their way, because the reward came first, the buttons are only
  // hidden.
  if (profitFlying_) return;
  FlyProfitThenMenu(true);
}

void BombGameManager::BoxOpened(int numberOfModules) {
  // Matters only while the steps are shown one by one; with all instructions together there is
  // nothing left to uncover.
  if (!allInstructionsTogether && instructionsPanel) instructionsPanel->InstructionAfterOpening(numberOfModules);
}

void BombGameManager::CompleteCurrentLevel(float delay) {
  // The round leaves Play before the modules are switched off, so a report caused by that is
  // ignored. CompleteLevel follows after the delay.
  round.BeginBombCompletion();
  if (BombInfo* bomb = currentBomb.get()) bomb->DeactivateModules();
  InvokeStep(&BombGameManager::CompleteLevel, delay);
}

void BombGameManager::CompleteLevel() {
  SendEvent("sublevel_complete");
  if (TolmarAdsAnalytics* hub = TolmarAdsAnalytics::Instance(world())) ++hub->SubLevelNumber;
  OnTimePenaltyEvent.Remove(penaltyToken_);
  // One defused bomb is enough: from here on the player sees all steps of a bomb at once.
  allInstructionsTogether = true;
  for (GameObject* o : {showInstructionButton, instructionStepsArea, clockPanel})
    if (o) o->SetActive(false);
  HideInstructionsPanel();
  if (extraInstructionsText) extraInstructionsText->text.clear();
  if (_playerOverallProgress > 0) StopAutoshowTutor();
  SetMusicVolume(0.5f);
  PlayVictorySound();
  // The defused beat: the banner pops and sparkles burst before the bomb slides away.
  if (feedback)
    feedback->Defused(defusedPopUpMessage, BombPosition());
  else if (defusedPopUpMessage)
    defusedPopUpMessage->SetActive(true);
  if (instructionsPanel) instructionsPanel->ClearInstructions();
  ++currentBombAmount;
  // Raised before the uses below, so the progression is now the number of bombs defused in this
  // level: the bar, the interstitial rule and AnimateBombRemoval all read it that way.
  SetCurrentLevelProgression(CurrentLevelProgression() + 1);
  ++bombsDefusedThisRun;
  UpdateProgressBar(CurrentLevelProgression(), currentLevel);
  if (static_cast<int>(ranksXP.size()) - 1 < currentLevel) isMaxRank = true;
  const AdManager* ads = AdManager::Instance(world());
  const int interAfter = ads ? ads->tolmarAdsConfig.showInterAfterSubLevel : TolmarAdsConfig{}.showInterAfterSubLevel;
  const int progression = CurrentLevelProgression();
  // With `interAfter` 2 and three bombs the ad comes after the second one. With 0 it comes after
  // each bomb but the last, because at the end of the level the progression equals the number of
  // bombs.
  if ((progression == interAfter || interAfter == 0) && progression < static_cast<int>(bombs.size()) &&
      IsCanShowInterstitial())
    if (TolmarAdsManager* tolmar = TolmarAdsManager::Instance(world())) {
      interstitialRequests.push_back("between_levels");
      tolmar->ShowInterstitial(nullptr, nullptr, "between_levels");
    }
  InvokeStep(&BombGameManager::AnimateBombRemoval, AnimateBombRemovalDelay);
}

void BombGameManager::UpdateProgressBar(int currentProgression, int) {
  if (rankBarUI) rankBarUI->SetSegmentColor(currentProgression);
}

bool BombGameManager::IsCanShowInterstitial() {
  const AdManager* ads = AdManager::Instance(world());
  // With this option the level is not looked at. Otherwise interstitials start only from the
  // rate-us level on, and not while that prompt is still available.
  if (ads && ads->tolmarAdsConfig.showInterBeforeRateUs) return true;
  const int rateUsLevel = services_.config ? services_.config->gameConfig.rateUsLevel : GameConfig{}.rateUsLevel;
  return !RateUsManager::IsRateUsAvailable && currentLevel >= rateUsLevel;
}

float BombGameManager::RewardCoef() {
  const float coef = prefs().GetFloat("reward_coef", 1.f);
  // The value comes from the preferences and may be anything: infinite, not-a-number and negative
  // ones give 1. Zero is accepted and pays nothing.
  if (!std::isfinite(coef) || coef < 0.f) {
    Log::Warningf("stored reward_coef {} is out of range; 1 is used", coef);
    return 1.f;
  }
  return coef;
}

double BombGameManager::LevelProfit(double raw, float rewardCoef) {
  if (!std::isfinite(raw) || raw <= 0.0) return 0.0;
  // Fractions are cut off before the coefficient and rounded up after it: a raw 101.9 with 1.25
  // gives 101 * 1.25 = 126.25, paid as 127.
  return std::ceil(static_cast<double>(rewardCoef) * std::trunc(raw));
}

void BombGameManager::AnimateBombRemoval() {
  InvokeStep(&BombGameManager::HidePopUp, HidePopUpDelay);
  if (GameObject* bomb = m_CurrentBombObject.get(); bomb && bomb->IsAlive())
    if (auto* anim = bomb->GetComponent<Animator>()) anim->Play("animBomb_Defused");
  // In a level of three bombs a progression of 2 builds the next bomb, while 3 means the last one
  // is done and the level ends.
  if (CurrentLevelProgression() < static_cast<int>(bombs.size()))
    InvokeStep(&BombGameManager::EndCurrentLevel, EndCurrentLevelDelay);
  else
    InvokeStep(&BombGameManager::LevelUp, LevelUpDelay);
}

// Serves both the step to the next bomb and a replay after a loss; the progression says which bomb
// comes. The old bomb goes first, and SetupNextBomb must run before StartNextBomb, which takes its
// times from the bomb just built.
void BombGameManager::EndCurrentLevel() {
  if (instructionsPanel) instructionsPanel->ClearInstructions();
  for (GameObject* o : {mainGameWindow, instructionStepsArea, clockPanel})
    if (o) o->SetActive(true);
  if (gameOverObject) gameOverObject->SetActive(false);
  DestroyCurrentBomb();
  SetupNextBomb(CurrentLevelProgression(), true);
  StartNextBomb(CurrentLevelProgression(), true);
  const bool selectTimer = services_.config && InRange(services_.config->config.SelectTimerLevelsRange(), currentLevel);
  ShowGameUI(true, selectTimer);
  if (m_CoinsPanelView) m_CoinsPanelView->Hide();
  // A progression of 0 here means a replay, since the step after a defused bomb arrives with at
  // least 1.
  if (CurrentLevelProgression() == 0) SendEvent("level_start", {{"level", currentLevel}});
}

void BombGameManager::LevelUp() {
  StopAutoshowTutor();
  TolmarAdsAnalytics* hub = TolmarAdsAnalytics::Instance(world());
  // CompleteLevel has already counted past the last bomb, so the number is taken back for the
  // event and only then set to 0.
  if (hub) --hub->SubLevelNumber;
  // Sent before the two counters are cleared below, or it would report zeros.
  SendEvent("level_completed", {{"attempts_count", AttemptsCounter()}, {"revives_count", ReviveCounter()}});
  if (hub) hub->SubLevelNumber = 0;
  SetAttemptsCounter(0);
  SetReviveCounter(0);
  IncreasePlayerOverallProgress();
  if (currentLevel < kMaxProgress) ++currentLevel;
  if (UAEventsController* ua = UAEventsController::Instance(world())) ua->LevelCompleted(_playerOverallProgress);
  if (menuScreen) menuScreen->ToggleStartStartScreen(false, false);
  if (hub) hub->LevelNumber = currentLevel + 1;
  PlayRewardSound();
  SetCurrentLevelProgression(0);
  if (rankBarUI) rankBarUI->value = 0.f;
  // Puts the round in RankUp, the only state in which the reward for the multiplier video is paid.
  round.RankUp();
  if (gameScreen) gameScreen->DisableScreen(false);
  ++levelsCompletedThisRun;

  // `currentLevel` has already moved on to the next level, so profit and multiplier are taken for
  // the one before: after level id 4 it is 5, and this is 4.
  const int finished = currentLevel - 1;
  const double raw = services_.config ? services_.config->softMoneyProfit.GetLevelRawProfit(finished) : 0.0;
  const double profit = LevelProfit(raw, RewardCoef());
  // Two values on purpose: one stays as the base for the multiplier, the other is the amount still
  // to be paid, which ApplyProfit sets to 0.
  m_ProfitSoftMoney = m_ResultProfitSoftMoney = profit;
  profitFlying_ = false;
  m_ProfitMultiplier =
      services_.config
          ? services_.config->levelMultipliers.GetLevelMultiplier(finished, m_ProfitMultiplierTryIndex, world().random())
          : 1;
  // The first result screen sees index 0 and leaves 1, so it is not a super multiplier; the next
  // one without a multiplier press in between leaves 2 and is. A press sets the index back to 0.
  if (m_ProfitMultiplierTryIndex < PrefCounter::kMax) ++m_ProfitMultiplierTryIndex;
  const bool isSuperMultiplier = m_ProfitMultiplierTryIndex > 1;
  if (m_ResultUIScreen) {
    m_ResultUIScreen->Setup(finished, true, profit, m_ProfitMultiplier, isSuperMultiplier,
                            m_WheelGiftConfig.HasWheelForLevel(currentLevel));
    m_ResultUIScreen->OnToMenuButtonClickedEvent.Replace(menuToken_, [this] { OnToMenuButtonClicked(); });
    m_ResultUIScreen->OnMultiplierAdClickedEvent.Replace(multiplierToken_, [this] { OnMultiplierAdClicked(); });
    m_ResultUIScreen->OnMultiplierAdNoThanksClickedEvent.Replace(noThanksToken_,
                                                                 [this] { OnMultiplierAdNoThanksClicked(); });
  }
  if (m_CoinsPanelView) m_CoinsPanelView->Show();
  SetRankProgressBar(currentLevel);
  // Saved before the player chooses anything, so the new level is kept even if the game is closed
  // on the result screen.
  SaveData();
  // Level ids count from 0, so this is the end of the second level.
  if (finished == 1) StoreReview::CallForReview();
  // Without a screen to choose on, the plain profit is paid and the lobby follows.
  if (!m_ResultUIScreen) GoToMenu(true);
}

void BombGameManager::InvokeStep(void (BombGameManager::*step)(), float delay) {
  // The attempt is taken at scheduling and compared when the time comes, so a step outlived by a
  // replay or a new level does nothing. Any delayed step that touches the bomb or the progression
  // has to go this way.
  const BombRound::Attempt attempt = round.attempt();
  Invoke(
      [this, step, attempt] {
        if (round.IsCurrent(attempt)) (this->*step)();
      },
      delay);
}

void BombGameManager::HidePopUp() {
  if (defusedPopUpMessage) defusedPopUpMessage->SetActive(false);
}

void BombGameManager::RestartGame(bool toWorkshop) {
  if (gameOverObject) gameOverObject->SetActive(false);
  // The round is cleared first; SetLobbyState then sets the level up again from the stored
  // progress.
  round.Restart();
  SetLobbyState(toWorkshop, false);
}

void BombGameManager::SaveData() {
  // Progress lives in the preferences, apart from the user's data, which is saved through the
  // command when both storage and user are there.
  prefs().SetInt(kProgressKey, _playerOverallProgress);
  if (services_.saveUserCommandFactory.storage && services_.saveUserCommandFactory.user)
    services_.saveUserCommandFactory.Create()->Execute();
}

int BombGameManager::ReadProgress() {
  // The stored number is brought into 0 to kMaxProgress, so a damaged preference cannot lead to a
  // negative level.
  return ClampStored(prefs().GetInt(kProgressKey, 0), 0, kMaxProgress, kProgressKey);
}

void BombGameManager::LoadData() {
  _playerOverallProgress = ReadProgress();
  if (services_.config && services_.assets) {
    // The catalogue answers only for this very list of packages; otherwise every template is built
    // and read here, which takes longer but gives the same facts.
    const auto* kept = services_.catalogue ? services_.catalogue->For(services_.config->levelBombs) : nullptr;
    allBombsInfo = kept ? *kept : CollectBombInfos(world(), *services_.assets, services_.config->levelBombs, nullptr);
    // Bomb templates are prepared as levels start; a long session keeps those
    // of the recent levels only.
    services_.assets->SetPreparedLimit(
        PreparedBombsBound(services_.config->config, services_.config->levelsConfig.levels));
  }
}

// ---- sound -----------------------------------------------------------------------------

bool BombGameManager::SoundOn() const { return !services_.user || services_.user->UserModel().SoundEnabled; }

void BombGameManager::PlayClip(const std::string& clip) {
  if (bombAudioSource && SoundOn()) bombAudioSource->PlayOneShot(clip);
}

void BombGameManager::SetMusicVolume(float factor) {
  // Both values are remembered for Update, which compares the sound setting with `musicSoundOn_`
  // and applies the same factor again when it changes. With a default volume of 0.8 the factor 0.5
  // gives 0.4.
  musicFactor_ = factor;
  musicSoundOn_ = SoundOn();
  if (musicAudioSource) musicAudioSource->volume = musicSoundOn_ ? musicDefaultVolume * factor : 0.f;
}

void BombGameManager::SendEvent(const std::string& name, const nlohmann::ordered_json& params) {
  // The hub is looked up for each event; one sent before it exists is logged and lost, not queued.
  if (TolmarAdsAnalytics* hub = TolmarAdsAnalytics::Instance(world())) {
    hub->CustomEvent(name, params, AnalyticsType::AppMetrica);
    return;
  }
  Log::Errorf("event '{}' sent before the analytics hub exists; dropped", name);
}

}  // namespace fw
