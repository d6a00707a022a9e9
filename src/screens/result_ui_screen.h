#pragma once
// The result screen after a level: the victory panel (profit, multiplier
// offer) or the lose panel (replay, menu). It never pays and never plays ads:
// it raises events for the controller and, when told, flies the profit coins
// into the counter and reports the first and the last landing, each once.
// Every part is optional, so the screen also runs without a drawn one.
#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/log/call_journal.h"

namespace fw {

class FlyItemsSpawner;
class GameObject;
class GiftsManager;
class ResultLoseUIManager;
class ResultVictoryUIManager;
class UIManager;

class ResultUIScreen : public Component, public CallJournal {
  FW_COMPONENT(ResultUIScreen)
 public:
  UIManager* m_uiManager = nullptr;
  FlyItemsSpawner* m_FlyItemsSpawner = nullptr;
  ResultVictoryUIManager* m_ResultVictoryUIManager = nullptr;
  ResultLoseUIManager* m_ResultLoseUIManager = nullptr;
  GiftsManager* m_GiftsManager = nullptr;
  GameObject* panel = nullptr;  // shown by Setup, hidden by Hide
  bool m_IsVictory = false;
  double m_SoftMoneyProfit = 0.0;

  Event<> OnToMenuButtonClickedEvent, OnMultiplierAdClickedEvent, OnMultiplierAdNoThanksClickedEvent,
      OnToReplayButtonClickedEvent;
  // The running coin flight's callbacks not yet called.
  std::function<void()> OnHideFirstItemFinished, OnHideLastItemFinished;

  void Setup(int completedLevel, bool isVictory, double softMoneyProfit, int softMoneyMultiplier,
             bool isSuperMultiplier, bool canShowFortuneWheel);
  void ShowResultScreen(int completedLevel, double softMoneyProfit, int softMoneyMultiplier, bool isSuperMultiplier,
                        bool canShowFortuneWheel);
  void HideButtons();
  void ShowProfitSoftCounter(double softMoneyProfit);
  void SwitchButtonsToDefaultState();
  void AnimateApplyProfit(std::function<void()> onFirstItemFinished, std::function<void()> onLastItemFinished);
  void Hide();
  bool shown() const { return shown_; }
  // Screens set up so far: tells one result from the next.
  int setups() const { return setups_; }
  // Back from the background: a flight cut by the pause is finished here.
  void OnApplicationResumed();
  // The gift window could not get a video: the notice, then its buttons again.
  void OnGiftCantClaimEvent();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void RunFirst();
  void RunLast();
  void Forward(Event<>& event) {
    if (!event.Empty()) event();
  }

  bool shown_ = false;
  int setups_ = 0;
  Event<>::Token loseReplay_ = 0, loseMenu_ = 0, winMultiplier_ = 0, winNoThanks_ = 0, winMenu_ = 0;
  Event<bool>::Token pauseToken_ = 0;
  Event<>::Token giftCantClaim_ = 0;
};

}  // namespace fw
