#pragma once
// The two panels of the result screen. The victory panel counts the level's
// profit, then offers either the menu button or the video multiplier with a
// delayed no-thanks button; the lose panel offers replay and menu. Both only
// raise events: paying and ads are the controller's.
#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/json/json.h"
#include "engine/log/call_journal.h"
#include "screens/wheel_gift_config.h"

namespace fw {

class Animator;
class FortuneWheelManager;
class GameObject;
class ParticleSystem;
class WheelProgressBar;
class UIManager;
class UiButton;
class UiText;
class User;

// Shows "错误!请稍后重试 " (or `message`) through the scene's notification panel.
void ShowResultNotification(Component& from, UIManager* ui, const std::string& message);

class ResultVictoryUIManager : public Component, public CallJournal {
  FW_COMPONENT(ResultVictoryUIManager)
 public:
  UIManager* m_uiManager = nullptr;  // the scene's one manager when not set
  UiButton* m_ToMenuButton = nullptr;
  Animator* m_ToMenuButtonAnim = nullptr;
  GameObject* plainProfitGroup = nullptr;
  UiText* m_ProfitSoftMoneyText = nullptr;
  GameObject* defaultGroup = nullptr;
  GameObject* multipliedProfitGroup = nullptr;
  UiButton* m_MultiplierAdButton = nullptr;
  Animator* m_MultiplierAdButtonAnim = nullptr;
  UiButton* m_MultiplierAd_NoThanks_Button = nullptr;
  Animator* m_MultiplierAd_NoThanks_ButtonAnim = nullptr;
  UiText* m_MultiplierAd_NoThanks_Btn_Text = nullptr;
  GameObject* normalBadge = nullptr;
  GameObject* superBadge = nullptr;
  UiText* m_MultiplierCoeffText = nullptr;
  UiText* m_MultiplierProfitSoftMoneyText = nullptr;
  WheelGiftConfig m_WheelGiftConfig;
  WheelProgressBar* m_WheelProgressBar = nullptr;
  GameObject* wheelGroup = nullptr;
  WheelProgressBar* m_FortuneCompletedWheelProgressBar = nullptr;
  FortuneWheelManager* m_FortuneWheelManager = nullptr;
  ParticleSystem* m_FortuneWheelOpenParticleSystem = nullptr;
  GameObject* emptyGroup = nullptr;
  bool m_WasWheelSpin = false;
  float m_ShowButtonDelay = 2.f;
  float m_UpdateSoftMoneyCounterDuration = 1.f;
  float m_UpdateSoftMoneyCounterDelay = 1.f;
  float m_ShowMultiNoThanksButtonDelay = 2.f;

  Event<> OnToMenuButtonClickedEvent, OnMultiplierAdClickedEvent, OnMultiplierAdNoThanksClickedEvent;

  void Show(int completedLevel, double softMoneyProfit, int softMoneyMultiplier, bool isSuperMultiplier,
            bool canShowFortuneWheel);
  void Hide();
  void HideButtons();
  void ShowProfitSoftCounter(double softMoneyProfit);
  void SwitchButtonsToDefaultState();
  bool IsShowRoulet() const;
  UiText* ProfitSoftMoneyText() const { return m_ProfitSoftMoneyText; }
  UiText* MultiplierProfitSoftMoneyText() const { return m_MultiplierProfitSoftMoneyText; }

  void OnToMenuButtonClicked() { OnToMenuButtonClickedEvent(); }
  void OnMultiplierAdButtonClicked();
  // The plain profit is what a decline pays: it is what the panel shows then.
  void OnMultiplierAdNoThanksButtonClicked();
  void OnFortuneWheelDisapearance();

  // a + (b - a) * t, t held to 0..1.
  static double Lerp(double a, double b, float t);

  int completedLevel() const { return m_CompletedLevel; }
  int multiplier() const { return m_SoftMoneyMultiplier; }
  bool counting() const { return IsRunning(counter_); }

 protected:
  void OnDisable() override;

 private:
  Routine Counter(double value);
  Routine MultiplierButtons(float firstDelay, float noThanksDelay);
  Routine DelayedButtons();
  void ShowButton(UiButton* button, Animator* anim, bool show);
  void ArmMenuButton();

  int m_CompletedLevel = 0;
  double m_Profit = 0.0;
  bool m_IsSuperMultiplier = false;
  int m_SoftMoneyMultiplier = 1;
  RoutineHandle delayedButtons_, counter_, multiplierButtons_;
  Event<>::Token menuClick_ = 0, multiplierClick_ = 0, noThanksClick_ = 0;
  Event<>::Token wheelCantClaim_ = 0, wheelSpinned_ = 0, wheelGone_ = 0;
};

class ResultLoseUIManager : public Component, public CallJournal {
  FW_COMPONENT(ResultLoseUIManager)
 public:
  UiButton* m_ToReplayButton = nullptr;
  Animator* m_ToReplayButtonAnim = nullptr;
  UiButton* m_ToMenuButton = nullptr;
  UiButton* m_bonusTimeButton = nullptr;
  Animator* m_bonusTimeButtonAnim = nullptr;
  int m_levelProgression = 0;
  // Bonus time granted by the panel's bonus button (the game's tuning).
  float m_bonusTimePercent = 30.f;
  float m_bonusTimeDurationMonutes = 30.f;
  User* m_user = nullptr;  // the world's player when not handed in
  std::function<void()> saveUser;  // runs the save-player command

  Event<> OnToReplayButtonClickedEvent, OnToMenuButtonClickedEvent;

  void Show(int levelProgression);
  void Hide();
  void HideButtons();
  void OnToReplayButtonClicked();
  void OnToMenuButtonClicked();
  void OnClickBonusTime();
  void OnAddBonusTime();

  // The parameters of "level_failed" for a loss on level `levelProgression`.
  // (The analytics hub then stamps its own "stage_number" over the one given.)
  static Json LevelFailedParams(int levelProgression);

 private:
  void SendLevelFailed();
  Event<>::Token replayClick_ = 0, menuClick_ = 0, bonusClick_ = 0;
};

}  // namespace fw
