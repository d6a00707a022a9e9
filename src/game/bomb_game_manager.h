#pragma once
// The one controller of the bomb-defusal game: the level's bombs, the bomb on
// screen and its modules, the state machine, the countdown and rank progress.
// Modules and the tool bar see the round through RoundView; screens raise
// events that the controller listens to.
#include <glm/glm.hpp>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/reactive/disposable.h"
#include "bomb/game_types.h"
#include "bomb/round_view.h"
#include "game/bomb_round.h"
#include "game/level_config.h"
#include "game/level_selection.h"
#include "meta/user_commands.h"
#include "screens/wheel_gift_config.h"

namespace fw {

class Animator;
class BombFeedback;
class MeshRenderer;
class WorkshopView;
class AssetLibrary;
class AudioSource;
class BombCatalogue;
class BombInfo;
class CoinsPanelView;
class ComponentRegistry;
class GameScreen;
class UiText;
class IPreferences;
class InstructionsPanel;
class MenuScreen;
class ModuleClass;
class ModuleInstance;
class ModulesController;
class ProgressionBarUIHelper;
class RemoteConfigValues;
class ResultUIScreen;
class User;
class Workshop;

// A counter kept in the preferences: read lazily while the cache is 0,
// written through on every change. Stored values are held to 0..kMax, so
// counting on never overflows.
class PrefCounter {
 public:
  static constexpr int kMax = 1'000'000'000;
  explicit PrefCounter(std::string key) : key_(std::move(key)) {}
  int Get(const IPreferences& prefs);
  void Set(IPreferences& prefs, int value);
  const std::string& key() const { return key_; }

 private:
  std::string key_;
  int cached_ = 0;
};

// Everything the controller is handed by the composition root.
struct BombGameServices {
  AssetLibrary* assets = nullptr;
  GameConfigData* config = nullptr;
  User* user = nullptr;
  ModulesController* modulesController = nullptr;
  Workshop* workshop = nullptr;
  RemoteConfigValues* remoteConfig = nullptr;
  const BombCatalogue* catalogue = nullptr;  // bomb facts already read, if any
  SaveUserCommand::Factory saveUserCommandFactory;  // no save without a store
};

class BombGameManager : public Component, public RoundView {
  FW_COMPONENT(BombGameManager)
 public:
  BombGameManager();
  ~BombGameManager() override;

  // The world's controller (null when none is alive).
  static BombGameManager* Instance(World& world);

  void Inject(const BombGameServices& services);

  // ---- tuning (scene) ----
  bool useTools = false;
  bool invertedRotation = false;
  float rotationSensitivity = 0.5f;
  int m_minStartLevelsCount = 4;
  glm::vec3 bombScenePosition{0.f};
  bool useBombsExtraTime = true;
  int instructionsChecksAvailable = 1;
  bool allInstructionsTogether = true;
  bool instructionsAlwaysVisible = false;
  std::string timeUpText = "OUT OF TIME";
  float AnimateBombRemovalDelay = 1.f;
  float HidePopUpDelay = 1.f;
  float EndCurrentLevelDelay = 1.f;
  float LevelUpDelay = 1.f;
  std::vector<GameObject*> tutorialUiHints;

  // ---- scene objects ----
  MenuScreen* menuScreen = nullptr;
  GameScreen* gameScreen = nullptr;
  ResultUIScreen* m_ResultUIScreen = nullptr;
  CoinsPanelView* m_CoinsPanelView = nullptr;
  InstructionsPanel* instructionsPanel = nullptr;
  ProgressionBarUIHelper* rankBarUI = nullptr;
  GameObject* gameOverObject = nullptr;
  GameObject* defusedPopUpMessage = nullptr;
  BombFeedback* feedback = nullptr;  // flashes, blast and banner; optional
  GameObject* clockPanel = nullptr;
  GameObject* mainGameWindow = nullptr;
  GameObject* instructionStepsArea = nullptr;
  GameObject* showInstructionButton = nullptr;
  UiText* extraInstructionsText = nullptr;  // a bomb's own extra instruction, during play
  UiText* tipsText = nullptr;  // the tip line under the bomb
  int instructionsChecksNumber = 0;
  UiText* instructionsChecksText = nullptr;  // reopenings left, on the button

  // ---- audio (scene) ----
  AudioSource* musicAudioSource = nullptr;
  AudioSource* bombAudioSource = nullptr;
  float musicDefaultVolume = 1.f;
  std::string explosion = "explosion", cutWire = "cut_wire", bombTimer = "bomb_timer", reward = "reward",
              defused = "defused", removed = "removed", pressButton = "press_button",
              pressKeypad = "press_keypad", switchToggle = "switch_toggle", stepDone = "step_chime",
              wrongStep = "wrong_buzz";

  // ---- level and bomb state ----
  std::vector<std::string> bombs;  // the level's bomb templates, in play order
  std::vector<BombFacts> allBombsInfo;
  BombsLevelConfig maxRankBombPackage;
  BombsLevelConfig maxRankConfigLevelsBombPackage;
  std::vector<int> ranksXP;
  int currentLevel = 0;
  int currentBombAmount = 0;
  bool isMaxRank = false;

  // The round's rules and state; the fields below with the round's names
  // are views of it.
  BombRound round;

  Ref<GameObject> m_CurrentBombObject;
  Ref<BombInfo> currentBomb;
  std::vector<Ref<ModuleClass>> m_ModulesToSolve;
  const std::set<int>& m_ModulesSolvedHashSet = round.solved;  // module indices of the bomb
  int& modulesToSolve = round.required;
  std::vector<int>& modulesOrder = round.order;
  // Bombs set up so far: tells one bomb from the next without its address.
  int bombSerial = 0;
  bool IsSolved(const ModuleClass* module) const;
  // The module's place on the current bomb; -1 when it is not on it.
  int ModuleIndex(const ModuleClass* module) const;
  bool hasPlate = false;
  Tool tool = Tool::Hand;
  std::vector<Tool> availableTools{Tool::Hand};  // the tools the player has
  // Adds a tool the player now has (only when the game uses tools).
  void AddNewTool(Tool newTool);
  bool& holdingModule = round.holdingModule;
  int& currentInstructionsChecksAvailable = round.checksLeft;
  bool& inGameInstructions = round.inGameInstructions;
  bool& instructionsShown = round.instructionsShown;
  bool IsHintEnabled = false;
  float m_lastTouchTime = 0.f;
  glm::quat targetRotation{1.f, 0.f, 0.f, 0.f};
  glm::vec3 m_curBombOrigScale{1.f};
  glm::vec3 m_targBombShopScale{1.f};
  MeshRenderer* m_targetShopBombSize = nullptr;  // its bounds are the box the bomb fits in the workshop
  WorkshopView* m_workshopView = nullptr;

  // ---- countdown ----
  float& levelTime = round.levelTime;
  float& m_TimeLeft = round.timeLeft;
  float& previousSecond = round.previousSecond;
  bool& secondChanceUsed = round.secondChanceUsed;
  Event<float> OnTimePenaltyEvent;
  int& failedSteps = round.failedSteps;  // wrong steps so far
  std::string gameOverText;  // the text on gameOverObject
  std::string clockText;     // the clock's read-out, "00:" and the whole seconds

  // ---- rewards ----
  double m_ProfitSoftMoney = 0.0, m_ResultProfitSoftMoney = 0.0;
  int m_ProfitMultiplier = 1, m_ProfitMultiplierTryIndex = 0;
  WheelGiftConfig m_WheelGiftConfig;
  // The workshop's coin coefficient, as stored ("reward_coef", 1 when absent).
  float RewardCoef();
  // ceil(coef * whole part of raw): the coins a finished level pays.
  static double LevelProfit(double raw, float rewardCoef);

  // ---- flags ----
  bool& skipFrame = round.skipFrame;
  bool m_isSessionPlayedOnce = false;
  bool m_isShopShowed = false;

  GameState& currentGameState = round.state;

  // ---- persisted progress ----
  // Levels a player can reach; a stored progress beyond it is damaged data.
  static constexpr int kMaxProgress = 1'000'000;
  // The stored keys of the player's level progress (a start at a chosen
  // level writes them too).
  static constexpr const char* kProgressKey = "PlayerOverallProgress";
  static constexpr const char* kLevelProgressionKey = "currentLevelProgression";
  static constexpr const char* kAttemptsKey = "attemptsCounter";
  static constexpr const char* kRevivesKey = "reviveCounter";
  // 1 once the lobby has started play directly for the first time.
  static constexpr const char* kFirstLaunchKey = "FirstLaunch";
  int playerOverallProgress() const { return _playerOverallProgress; }
  int ReviveCounter();
  void SetReviveCounter(int v);
  int ReviveSessionCounter();
  void SetReviveSessionCounter(int v);
  int AttemptsCounter();
  void SetAttemptsCounter(int v);
  int LevelStartSessionCounter();
  void SetLevelStartSessionCounter(int v);
  int CurrentLevelProgression();
  void SetCurrentLevelProgression(int v);

  // Tools that play chosen bombs (the solvability proof) replace each level's
  // bombs and each bomb's required modules in play order; unset in the game.
  std::function<std::vector<std::string>(int levelId)> bombPackageOverride;
  std::function<std::vector<int>(const BombInfo& bomb)> moduleOrderOverride;

  // ---- operations ----
  virtual void SetupGame(int levelId);
  virtual void StartGame(int levelId, bool isAnimate);
  virtual void StartNextBomb(int bombId, bool resetupLevelTime);
  virtual void SetupNextBomb(int bombIndex, bool resetupLevelTime);
  virtual void SetBombPackage(int levelId);
  virtual void SetLobbyState(bool toWorkshop, bool firstCall);
  virtual void SetGameState(bool isAnimate, bool selectTimer);
  virtual void EndCurrentLevel();
  virtual void UpdateProgressBar(int currentProgression, int overallProgress);
  virtual void AnimateBombRemoval();
  virtual void LevelUp();
  virtual bool IsCanShowInterstitial();
  virtual void IncreasePlayerOverallProgress() {
    if (_playerOverallProgress < kMaxProgress) ++_playerOverallProgress;
  }
  virtual void CompleteLevel();
  virtual void RestartGame(bool toWorkshop);
  virtual void SaveData();
  virtual void LoadData();

  void OnModuleCompleted(ModuleClass* module);
  void OnModuleFailed(ModuleClass* module);
  void CompleteCurrentLevel(float delay);
  void FailedStep();
  void SetRankProgressBar(int level);
  void SetupInstructions();
  void StartLevel();  // the player closed the instructions
  void OnInstructionsClick() { StartLevel(); }
  void OnInstructionsButtonClick();
  void ShowReadyWindow();
  void HideInstructionsPanel();
  // The reopen button: the count left, drawn half transparent when none are.
  void ShowInstructionsButtonState();
  bool CheckIsTutorialLevel();
  void StopAutoshowTutor();
  // (Re)starts the idle-hint routine.
  void StartAutoshowTutor();
  void TouchUpdate();
  bool IsPointerOverUI();
  // One step of the countdown (each Play frame and the frame play starts).
  void Countdown();
  void DetectTimeEnded();
  // Time ran out: the one second chance is offered.
  void TimeOver();
  void UseSecondChance(float extraTime);
  void RefuseSecondChance();
  void GameOver();
  void ExplodeBomb();
  // Where the bomb is (or was put, once it is gone): the blast and the sparkles start there.
  glm::vec3 BombPosition();
  // Shakes the main camera: x and y random in [-intensity, intensity].
  void ShakeCamera(float intensity, float duration);
  bool IsCanShowBonusTimeRv();
  // Workshop scaling: the bomb shrinks (or grows) to fit the workshop's box
  // while the camera blends there, and back when the workshop closes.
  glm::vec3 GetTargetScale();
  void OnModuleShow(ModuleInstance* module);
  void OnWorkshopViewStartHideAnim();
  void ApplyScaleToBomb(const glm::vec3& scale);
  WorkshopView* GetWorkshopView();
  void OnToReplayButtonClicked();
  void OnToMenuButtonClicked();
  void OnMultiplierAdClicked();
  void OnMultiplierAdNoThanksClicked();
  void ReSubscrubeToButton();
  // Leaves the result screen: pays what is still owed, then the lobby.
  void GoToMenu(bool toWorkshop);
  // The menu's workshop button: the game's module gives way to the workshop,
  // with the coins on screen.
  void OnClickShop();
  // The menu's play area: the workshop gives way to the level.
  void OnPlayButtonClikedMenu();
  // An interstitial became ready while the app-launch one waits for it.
  void OnStartSessionInterstitialAdReady();
  // True while the app-launch interstitial waits for one to become ready.
  bool waitsForAppLaunchInterstitial() const { return interReadyToken_ != 0; }
  void ShowLobbyUI(bool isAnimate);
  void HideLobbyUI(bool isAnimate);
  void ShowGameUI(bool isAnimate, bool selectTimer);
  void HideGameUI(bool isAnimate);
  // (Re)starts the way to the lobby after `delay` seconds.
  void StartMenuRoutine(float delay, bool goToWorkshop);
  bool menuRoutinePending() const { return IsRunning(menuRoutine_); }
  // "00:45" for 45.7 s, "00:07" for 7.2 s, "00:125" for 125 s.
  static std::string ClockText(float seconds);
  void HideToolMessage() override;
  void SetTipText(std::string text) override;
  void BoxOpened(int numberOfModules) override;
  void OnTimePenalty(float seconds);

  // Sounds: each plays its clip once on the bomb source while sound is on.
  void PlayExplosionSound() { PlayClip(explosion); }
  void PlayTimerBipSound() { PlayClip(bombTimer); }
  void PlayWireCutSound() override { PlayClip(cutWire); }
  void PlayRewardSound() { PlayClip(reward); }
  void PlayVictorySound() { PlayClip(defused); }
  void PlayRemoveSound() override { PlayClip(removed); }
  void PlayButtonSound() override { PlayClip(pressButton); }
  void PlayKeypadSound() override { PlayClip(pressKeypad); }
  void PlaySwitchSound() override { PlayClip(switchToggle); }

  // The round as modules and the tool bar see it.
  GameState RoundState() const override { return round.state; }
  bool InGameInstructions() const override { return round.inGameInstructions; }
  float LevelTime() const override { return round.levelTime; }
  int CurrentLevel() const override { return currentLevel; }
  ModuleClass* FirstModuleToSolve() const override {
    return m_ModulesToSolve.empty() ? nullptr : m_ModulesToSolve.front().get();
  }
  bool UsesTools() const override { return useTools; }
  Tool CurrentTool() const override { return tool; }
  bool HasTool(Tool t) const override;
  void SelectTool(Tool t) override { tool = t; }
  void SetHoldingModule(bool holding) override { round.holdingModule = holding; }

  // Levels completed and bombs defused in this run (for reports).
  int levelsCompletedThisRun = 0;
  int bombsDefusedThisRun = 0;
  // Placements of the interstitials the controller asked for (the ad
  // manager may still refuse them).
  std::vector<std::string> interstitialRequests;

 protected:
  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // Raises the player's coins by what the result screen still owes, once.
  void ApplyProfit();
  // The coins fly; paid on the first landing, the lobby after the last.
  void FlyProfitThenMenu(bool toWorkshop);
  bool profitFlying_ = false;  // the coins of this result screen are on their way
  void HidePopUp();
  // Schedules one step of the end-of-level or loss chain. It runs only while
  // the attempt it was scheduled in is current.
  void InvokeStep(void (BombGameManager::*step)(), float delay);
  void ApplyTimeOut(TimeOut outcome);
  void DestroyCurrentBomb();
  // The stored level progress.
  int ReadProgress();
  void PlayClip(const std::string& clip);
  void SetMusicVolume(float factor);
  float musicFactor_ = 1.f;   // the share of the music's volume last set
  bool musicSoundOn_ = true;  // the sound setting the music volume was set for
  void SendEvent(const std::string& name, const nlohmann::ordered_json& params = nlohmann::ordered_json::object());
  bool SoundOn() const;
  IPreferences& prefs() const;
  // The level tuning in use: the loaded one, or the defaults without data.
  const Config& config() const;

  BombGameServices services_;
  int _playerOverallProgress = 0;
  PrefCounter reviveCounter_{kRevivesKey};
  PrefCounter reviveSessionCounter_{"reviveSessionCounter"};
  PrefCounter attemptsCounter_{kAttemptsKey};
  PrefCounter levelStartSessionCounter_{"levelStartSessionCounter"};
  PrefCounter currentLevelProgression_{kLevelProgressionKey};
  Event<float>::Token penaltyToken_ = 0;
  Event<>::Token replayToken_ = 0;
  RoutineHandle tutorHint_;
  bool tutorHintHeld_ = false;
  Event<>::Token workshopHideToken_ = 0;
  Ref<GameObject> workshopViewObject_;  // m_workshopView is valid while this is
  void ScaleBombByCamera(const glm::vec3& from, const glm::vec3& to, WorkshopView* view);
  Event<>::Token menuToken_ = 0;
  Event<>::Token multiplierToken_ = 0;
  Event<>::Token noThanksToken_ = 0;
  RoutineHandle menuRoutine_;
  Event<>::Token interReadyToken_ = 0;
  void StopWaitingForAppLaunchInterstitial();
  // Asks for the app-launch interstitial; false when none could be shown yet.
  bool RequestAppLaunchInterstitial();
  bool started_ = false;  // Start has run: later activations are returns to the game
  RoutineHandle gameOverHide_;
  void ShowClock(float seconds);
  // The clock's read-out, found once: the clock is shown every frame.
  UiText* ClockReadout();
  Ref<UiText> clockReadout_;
  void BounceClockToBonusTime();
  std::uint64_t clockBounce_ = 0;
  void Vibrate(int milliseconds);
  Animator* ClockAnimator() const;
  Event<ModuleInstance*>::Token moduleShownToken_ = 0;
  // The second-chance window raises its choice; the controller acts on it.
  void BindSecondChanceWindow();
  Event<float>::Token useChanceToken_ = 0;
  Event<>::Token refuseChanceToken_ = 0;
  CompositeDisposable _disposables;
};

// The scene's controller. Its other replaced operations (StartGame,
// SetBombPackage, AnimateBombRemoval, LevelUp) grow with the lobby, rewards and
// ads; until then they are the base class's.
class BombGameManagerCasual : public BombGameManager {
  FW_COMPONENT(BombGameManagerCasual)
 public:
  // The tutorial level keeps taps off its first module while the first-wire
  // hint drives it (or when this is set). Without one the player works it.
  bool tutorialDrivesFirstModule = false;
  bool TutorialDrivesFirstModule() const;
  void SetupGame(int levelId) override;
};

}  // namespace fw
