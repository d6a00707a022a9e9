/*
 * Drives the result screen of a finished level: Setup clears the last result, then shows the lose
 * panel, or the victory panel with the gift window ahead of it when the gifts manager has one for
 * that level. Clicks in the panels come back through token-held subscriptions and are raised again
 * as this screen's own events. AnimateApplyProfit stores two callbacks and starts the coin flight;
 * the landings, or a return from the background, take them out and run them. Setup must come
 * first, since the flight depends on the victory flag and the profit it stores.
 */
#include "screens/result_ui_screen.h"

#include "ads/ad_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/platform/application.h"
#include "engine/ui/ui_text.h"
#include "gifts/gifts_manager.h"
#include "meta/fly_items.h"
#include "screens/result_panels.h"

namespace fw {

// Setup may already have begun when this runs, as it activates the object itself. It sets shown_
// before doing so, which keeps the panel from being hidden here.
void ResultUIScreen::Awake() {
  if (panel && !shown_) panel->SetActive(false);
  Application::Of(world()).pauseChanged.Replace(pauseToken_, [this](bool paused) {
    if (!paused) OnApplicationResumed();
  });
}

// The pause handler captures a plain this, so it has to go before the screen does.
void ResultUIScreen::OnDestroy() { Application::Of(world()).pauseChanged.Remove(pauseToken_); }

void ResultUIScreen::Setup(int completedLevel, bool isVictory, double softMoneyProfit, int softMoneyMultiplier,
                           bool isSuperMultiplier, bool canShowFortuneWheel) {
  Record("Setup(" + std::to_string(completedLevel) + "," + BoolText(isVictory) + "," +
         std::to_string(static_cast<long long>(softMoneyProfit)) + "," + std::to_string(softMoneyMultiplier) + "," +
         BoolText(isSuperMultiplier) + "," + BoolText(canShowFortuneWheel) + ")");
  if (AdManager* ads = AdManager::Instance(world())) ads->HideBanner();
  // Callbacks left from an earlier flight are dropped uncalled, so they cannot run during the new
  // result.
  OnHideFirstItemFinished = nullptr;
  OnHideLastItemFinished = nullptr;
  ++setups_;
  m_IsVictory = isVictory;
  m_SoftMoneyProfit = softMoneyProfit;
  shown_ = true;
  gameObject().SetActive(true);
  if (panel) panel->SetActive(true);
  if (m_GiftsManager) m_GiftsManager->Hide(false);
  // Both panels are hidden whatever the outcome: a win after a loss must not leave the lose panel
  // up, not even while the gift window is open.
  if (m_ResultVictoryUIManager) m_ResultVictoryUIManager->Hide();
  if (m_ResultLoseUIManager) m_ResultLoseUIManager->Hide();
  if (!isVictory) {
    if (ResultLoseUIManager* lose = m_ResultLoseUIManager) {
      lose->Show(completedLevel);
      lose->OnToReplayButtonClickedEvent.Replace(loseReplay_, [this] {
        // Unsubscribing before forwarding lets one Setup yield at most one replay event, however
        // often the button is clicked.
        if (m_ResultLoseUIManager) m_ResultLoseUIManager->OnToReplayButtonClickedEvent.Remove(loseReplay_);
        Forward(OnToReplayButtonClickedEvent);
      });
      lose->OnToMenuButtonClickedEvent.Replace(loseMenu_, [this] {
        if (m_ResultLoseUIManager) m_ResultLoseUIManager->OnToMenuButtonClickedEvent.Remove(loseMenu_);
        if (m_ResultVictoryUIManager) m_ResultVictoryUIManager->OnToMenuButtonClickedEvent.Remove(winMenu_);
        Forward(OnToMenuButtonClickedEvent);
      });
    }
    return;
  }
  if (m_GiftsManager && m_GiftsManager->CanShowGiftWindow(completedLevel)) {
    m_GiftsManager->OnCantClaimEvent.Replace(giftCantClaim_, [this] { OnGiftCantClaimEvent(); });
    // The gift window may call back after Setup has returned and the screen is gone, so the Ref is
    // tested first and the result values are captured by copy.
    const Ref<ResultUIScreen> self = ref<ResultUIScreen>();
    m_GiftsManager->Show(completedLevel, [] {}, [self, completedLevel, softMoneyProfit, softMoneyMultiplier,
                                                 isSuperMultiplier, canShowFortuneWheel] {
      if (self)
        self->ShowResultScreen(completedLevel, softMoneyProfit, softMoneyMultiplier, isSuperMultiplier,
                               canShowFortuneWheel);
    });
    return;
  }
  ShowResultScreen(completedLevel, softMoneyProfit, softMoneyMultiplier, isSuperMultiplier, canShowFortuneWheel);
}

void ResultUIScreen::OnGiftCantClaimEvent() {
  ShowResultNotification(*this, m_uiManager, "错误!请稍后重试 ");
  if (m_GiftsManager) m_GiftsManager->ShowButtons(m_GiftsManager->ShowButtonsIsAgain(), false);
}

void ResultUIScreen::ShowResultScreen(int completedLevel, double softMoneyProfit, int softMoneyMultiplier,
                                      bool isSuperMultiplier, bool canShowFortuneWheel) {
  if (m_ResultLoseUIManager) m_ResultLoseUIManager->Hide();
  ResultVictoryUIManager* win = m_ResultVictoryUIManager;
  if (!win) return;
  win->Show(completedLevel, softMoneyProfit, softMoneyMultiplier, isSuperMultiplier, canShowFortuneWheel);
  // Unlike the two handlers below, this one stays subscribed after a click, so the multiplier
  // offer can be taken up again.
  win->OnMultiplierAdClickedEvent.Replace(winMultiplier_, [this] { Forward(OnMultiplierAdClickedEvent); });
  win->OnMultiplierAdNoThanksClickedEvent.Replace(winNoThanks_, [this] {
    if (m_ResultVictoryUIManager) m_ResultVictoryUIManager->OnMultiplierAdNoThanksClickedEvent.Remove(winNoThanks_);
    Forward(OnMultiplierAdNoThanksClickedEvent);
  });
  win->OnToMenuButtonClickedEvent.Replace(winMenu_, [this] {
    if (m_ResultVictoryUIManager) m_ResultVictoryUIManager->OnToMenuButtonClickedEvent.Remove(winMenu_);
    if (m_ResultLoseUIManager) m_ResultLoseUIManager->OnToMenuButtonClickedEvent.Remove(loseMenu_);
    Forward(OnToMenuButtonClickedEvent);
  });
}

void ResultUIScreen::HideButtons() {
  Record("HideButtons");
  if (m_ResultVictoryUIManager) m_ResultVictoryUIManager->HideButtons();
  if (m_ResultLoseUIManager) m_ResultLoseUIManager->HideButtons();
}

void ResultUIScreen::ShowProfitSoftCounter(double softMoneyProfit) {
  if (m_ResultVictoryUIManager) m_ResultVictoryUIManager->ShowProfitSoftCounter(softMoneyProfit);
}

void ResultUIScreen::SwitchButtonsToDefaultState() {
  if (m_ResultVictoryUIManager) m_ResultVictoryUIManager->SwitchButtonsToDefaultState();
}

void ResultUIScreen::RunFirst() {
  // The callback is moved to a local and the member emptied before the call. A later landing or
  // resume then finds nothing to run, and a callback that starts another flight does not have its
  // new callbacks wiped.
  if (auto first = std::move(OnHideFirstItemFinished)) {
    OnHideFirstItemFinished = nullptr;
    first();
  }
}

void ResultUIScreen::RunLast() {
  if (auto last = std::move(OnHideLastItemFinished)) {
    OnHideLastItemFinished = nullptr;
    last();
  }
}

void ResultUIScreen::AnimateApplyProfit(std::function<void()> onFirst, std::function<void()> onLast) {
  Record("AnimateApplyProfit");
  OnHideFirstItemFinished = std::move(onFirst);
  OnHideLastItemFinished = std::move(onLast);
  FlyItemsSpawner* spawner = m_FlyItemsSpawner;
  // A loss, a profit of 0 or a missing spawner means no flight: both callbacks then run before
  // this method returns, first before last. With a profit of 50 after a win and a spawner, they
  // wait for the landings.
  if (m_IsVictory && m_SoftMoneyProfit > 0.0 && spawner) {
    spawner->eFlyItemStartPositionType = EFlyItemStartPositionType::transformAnchor;
    if (m_ResultVictoryUIManager && m_ResultVictoryUIManager->ProfitSoftMoneyText())
      spawner->StartPositionTransformAnchor = &m_ResultVictoryUIManager->ProfitSoftMoneyText()->gameObject();
    spawner->eFlyItemFinishPositionType = EFlyItemFinishPositionType::coinsCounter;
    const Ref<ResultUIScreen> self = ref<ResultUIScreen>();
    spawner->Play(
        [self] {
          if (self) self->RunFirst();
        },
        [self] {
          if (self) self->RunLast();
        });
    return;
  }
  RunFirst();
  RunLast();
}

void ResultUIScreen::OnApplicationResumed() {
  if (!shown_ || !gameObject().activeInHierarchy()) return;
  // If the first coin landed before the pause, only the last callback is left and RunFirst does
  // nothing.
  if (!OnHideFirstItemFinished && !OnHideLastItemFinished) return;
  // The pause dropped the flying coins: nothing else would pay.
  RunFirst();
  RunLast();
}

void ResultUIScreen::Hide() {
  Record("Hide");
  shown_ = false;
  if (panel) panel->SetActive(false);
  if (m_ResultVictoryUIManager) m_ResultVictoryUIManager->Hide();
  if (m_ResultLoseUIManager) m_ResultLoseUIManager->Hide();
}

}  // namespace fw
