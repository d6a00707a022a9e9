/*
 * Runs the two panels shown when a level ends, won or lost. The victory panel counts the profit
 * up, optionally opens the fortune wheel, and offers either a menu button or, for a multiplier of
 * 2 or more, an ad button followed by a refusal button. Three routines share its state (the
 * counter, the multiplier buttons and the buttons after the wheel), and they have to be stopped
 * before another step sets the same texts or buttons. The loss panel is simpler: it reports the
 * failure and passes the choice on. Both raise events for the clicks and leave the next screen to
 * their listeners.
 */
#include "screens/result_panels.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

#include "ads/tolmar_ads_analytics.h"
#include "ads/tolmar_ads_manager.h"
#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/particle_system.h"
#include "engine/routines/routine.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_text.h"
#include "meta/number_text.h"
#include "meta/ui/notification_panel_view.h"
#include "meta/ui/ui_manager.h"
#include "meta/user.h"
#include "wheel/fortune_wheel.h"

namespace fw {

namespace {
// Shared by the wheel's refusal to claim and by the multiplier button when no rewarded video is
// available.
constexpr const char* kCantClaimText = "错误!请稍后重试 ";

std::string Whole(double v) {
  // Format "0": rounded to a whole number.
  if (!std::isfinite(v)) return DoubleText(v);
  // Halves round away from zero, so 2.5 gives "3". The clamp comes first because llround has no
  // defined result for values beyond the range of long long, which ends a little above 9.2e18.
  return std::to_string(static_cast<long long>(std::llround(std::clamp(v, -9e18, 9e18))));
}
}  // namespace

// Tries the given manager, or one found in the world, and falls back to the toast view if there is
// none or it declines the panel. With neither present the message is dropped.
void ShowResultNotification(Component& from, UIManager* ui, const std::string& message) {
  if (!ui) ui = from.world().FindObjectOfType<UIManager>();
  if (ui) {
    auto properties = std::make_shared<NotificationPanelProperties>();
    properties->Message = message;
    if (ui->ShowPanel(PanelIds::NotificationPanel, properties)) return;
  }
  if (auto* toast = from.world().FindObjectOfType<NotificationPanelView>()) toast->ShowNotification(message);
}

// ---- victory -----------------------------------------------------------------------

double ResultVictoryUIManager::Lerp(double a, double b, float t) {
  // t is held to 0..1, so a late frame cannot overshoot: from 0 to 200 at 0.25 gives 50, and at
  // 1.2 still 200.
  return a + (b - a) * static_cast<double>(std::clamp(t, 0.f, 1.f));
}

// A positive interval shows the wheel progress at every level, zero shows it up to and including
// the trigger level, and a negative one never does.
bool ResultVictoryUIManager::IsShowRoulet() const {
  if (m_WheelGiftConfig.showIntervalInRandomLevels > 0) return true;
  return m_WheelGiftConfig.showIntervalInRandomLevels == 0 && m_CompletedLevel <= m_WheelGiftConfig.TriggerLevel();
}

void ResultVictoryUIManager::ShowButton(UiButton* button, Animator* anim, bool show) {
  if (anim) anim->SetBool("active", show);
  if (button) button->gameObject().SetActive(show);
}

// Replacing by token keeps one handler however often the button is armed, so a click raises the
// event once.
void ResultVictoryUIManager::ArmMenuButton() {
  if (!m_ToMenuButton) return;
  m_ToMenuButton->onClick.Replace(menuClick_, [this] { OnToMenuButtonClicked(); });
  m_ToMenuButton->gameObject().SetActive(true);
  if (m_ToMenuButtonAnim) {
    m_ToMenuButtonAnim->SetTrigger("reset");
    m_ToMenuButtonAnim->SetBool("active", true);
    m_ToMenuButtonAnim->SetBool("can_idle", true);
  }
}

// Sets up the panel afresh whatever the previous showing left behind. The fields are stored first
// because the counter and IsShowRoulet read them. Then come the wheel progress and the wheel
// itself, and last the choice between the plain and the multiplied profit.
void ResultVictoryUIManager::Show(int completedLevel, double profit, int multiplier, bool isSuper,
                                  bool canShowFortuneWheel) {
  Record("Show(" + std::to_string(completedLevel) + "," + Whole(profit) + "," + std::to_string(multiplier) + ")");
  m_CompletedLevel = completedLevel;
  m_Profit = profit;
  m_IsSuperMultiplier = isSuper;
  m_SoftMoneyMultiplier = multiplier;
  gameObject().SetActive(true);
  SetActive(defaultGroup, true);
  StopRoutine(delayedButtons_);
  SetActive(wheelGroup, false);

  // For a plain profit this count is the one that runs on. With a multiplier it is started again
  // further down with the multiplied total, and the button routine it launches is stopped before
  // that.
  ShowProfitSoftCounter(profit);

  // The menu button stays out of reach until ArmMenuButton brings it back with a fresh handler.
  if (m_ToMenuButton) {
    m_ToMenuButton->onClick.Remove(menuClick_);
    m_ToMenuButton->gameObject().SetActive(false);
  }
  // The bars point at this panel's own configuration rather than holding a copy, and need it
  // before the Show calls below.
  for (WheelProgressBar* bar : {m_WheelProgressBar, m_FortuneCompletedWheelProgressBar})
    if (bar) bar->m_config = &m_WheelGiftConfig;
  if (IsShowRoulet() && m_WheelProgressBar) {
    SetActive(emptyGroup, false);
    m_WheelProgressBar->gameObject().SetActive(true);
    // Two calls in a row take the bar from the completed level to the next one, for example from 7
    // to 8.
    m_WheelProgressBar->Show(completedLevel, 0.f, nullptr, false, false);
    m_WheelProgressBar->Show(completedLevel + 1, 1.f, nullptr, false, false);
  } else {
    if (m_WheelProgressBar) m_WheelProgressBar->gameObject().SetActive(false);
    SetActive(emptyGroup, true);
  }
  if (canShowFortuneWheel && IsShowRoulet() && m_FortuneWheelManager) {
    m_WasWheelSpin = false;
    SetActive(defaultGroup, false);
    SetActive(wheelGroup, true);
    // The wheel object stays off until the open step below switches it on.
    m_FortuneWheelManager->gameObject().SetActive(false);
    // The progress bar may call back later, so the open step checks that the panel and its wheel
    // still exist.
    const Ref<ResultVictoryUIManager> self = ref<ResultVictoryUIManager>();
    auto open = [self, completedLevel] {
      if (!self || !self->m_FortuneWheelManager) return;
      FortuneWheelManager& wheel = *self->m_FortuneWheelManager;
      if (self->m_FortuneCompletedWheelProgressBar) self->m_FortuneCompletedWheelProgressBar->gameObject().SetActive(false);
      wheel.gameObject().SetActive(true);
      wheel.Configure(completedLevel + 1);
      // Tokens kept on the panel let each new showing replace its earlier wheel handlers, so one
      // spin or disappearance is handled once.
      wheel.OnCantClaimEvent.Replace(self->wheelCantClaim_, [s = self.get()] {
        ShowResultNotification(*s, s->m_uiManager, kCantClaimText);
      });
      wheel.OnSpinnedEvent.Replace(self->wheelSpinned_, [s = self.get()] { s->m_WasWheelSpin = true; });
      wheel.OnDisapearanceEvent.Replace(self->wheelGone_, [s = self.get()] { s->OnFortuneWheelDisapearance(); });
      // When the bar calls back later, the result buttons may already be up or on their way; this
      // takes them down and stops their routines. DelayedButtons brings them back after the wheel
      // has gone.
      self->HideButtons();
      if (ParticleSystem* burst = self->m_FortuneWheelOpenParticleSystem) {
        burst->Clear();
        burst->Play();
      }
    };
    if (m_FortuneCompletedWheelProgressBar) {
      m_FortuneCompletedWheelProgressBar->gameObject().SetActive(true);
      m_FortuneCompletedWheelProgressBar->Show(completedLevel, 0.f, nullptr, false, false);
      // The open step goes with the second call, so the wheel waits for this bar; without a bar it
      // opens immediately.
      m_FortuneCompletedWheelProgressBar->Show(completedLevel + 1, 1.f, open, false, false);
    } else {
      open();
    }
  }

  // Removes the handlers and the routine of an earlier offer, so that old clicks cannot fire and
  // old buttons cannot appear during this one.
  StopRoutine(multiplierButtons_);
  if (m_MultiplierAdButton) m_MultiplierAdButton->onClick.Remove(multiplierClick_);
  if (m_MultiplierAd_NoThanks_Button) m_MultiplierAd_NoThanks_Button->onClick.Remove(noThanksClick_);
  SetActive(normalBadge, false);
  SetActive(superBadge, false);
  // Has to come before the "reset" triggers below, because HideButtons clears that trigger on the
  // button animators.
  HideButtons();
  // Below 2 there is nothing to multiply, so the menu button is offered without an ad choice.
  if (multiplier < 2) {
    SetActive(multipliedProfitGroup, false);
    SetActive(plainProfitGroup, true);
    ArmMenuButton();
    return;
  }
  SetActive(plainProfitGroup, false);
  SetActive(multipliedProfitGroup, true);
  if (m_MultiplierAdButtonAnim) m_MultiplierAdButtonAnim->SetTrigger("reset");
  if (m_MultiplierCoeffText) m_MultiplierCoeffText->text = "x" + std::to_string(multiplier);
  if (m_MultiplierAd_NoThanks_ButtonAnim) m_MultiplierAd_NoThanks_ButtonAnim->SetTrigger("reset");
  // The refusal button names what the player keeps, while the counter runs to the full offer: a
  // profit of 150 with a multiplier of 3 shows 150 here and counts to 450.
  if (m_MultiplierAd_NoThanks_Btn_Text) m_MultiplierAd_NoThanks_Btn_Text->text = DoubleText(profit);
  ShowProfitSoftCounter(static_cast<double>(multiplier) * profit);
}

// Restarting drops a count already in progress. The first button delay is the sum of the counter's
// own delay and duration, so that the ad button follows the finished count.
void ResultVictoryUIManager::ShowProfitSoftCounter(double value) {
  RestartRoutine(counter_, Counter(value));
  if (m_SoftMoneyMultiplier >= 2)
    RestartRoutine(multiplierButtons_, MultiplierButtons(m_UpdateSoftMoneyCounterDuration + m_UpdateSoftMoneyCounterDelay,
                                                         m_ShowMultiNoThanksButtonDelay));
}

// Writes the same number to the plain and the multiplied text, whichever group is visible. The
// last line sets the exact total, since the loop's final frame normally falls short of it.
Routine ResultVictoryUIManager::Counter(double value) {
  auto show = [this](const std::string& t) {
    if (m_ProfitSoftMoneyText) m_ProfitSoftMoneyText->text = t;
    if (m_MultiplierProfitSoftMoneyText) m_MultiplierProfitSoftMoneyText->text = t;
  };
  show("0");
  if (IsShowRoulet()) co_await Wait::Seconds(m_UpdateSoftMoneyCounterDelay);
  const float duration = m_UpdateSoftMoneyCounterDuration;
  for (float elapsed = 0.f; elapsed < duration; elapsed += world().time().deltaTime) {
    show(Whole(Lerp(0.0, value, elapsed / duration)));
    co_await Wait::NextFrame();
  }
  show(Whole(value));
}

// firstDelay is waited for a positive interval alone; otherwise the ad button appears at once. The
// refusal button comes noThanksDelay after it, and its handler is attached only then.
Routine ResultVictoryUIManager::MultiplierButtons(float firstDelay, float noThanksDelay) {
  if (m_WheelGiftConfig.showIntervalInRandomLevels > 0) co_await Wait::Seconds(firstDelay);
  if (m_MultiplierAdButton) {
    m_MultiplierAdButton->onClick.Replace(multiplierClick_, [this] { OnMultiplierAdButtonClicked(); });
    ShowButton(m_MultiplierAdButton, m_MultiplierAdButtonAnim, true);
  }
  if (m_ProfitSoftMoneyText && m_MultiplierProfitSoftMoneyText)
    m_MultiplierProfitSoftMoneyText->text = m_ProfitSoftMoneyText->text;
  SetActive(m_IsSuperMultiplier ? superBadge : normalBadge, true);
  co_await Wait::Seconds(noThanksDelay);
  if (m_MultiplierAd_NoThanks_Button) {
    m_MultiplierAd_NoThanks_Button->onClick.Replace(noThanksClick_, [this] { OnMultiplierAdNoThanksButtonClicked(); });
    ShowButton(m_MultiplierAd_NoThanks_Button, m_MultiplierAd_NoThanks_ButtonAnim, true);
    if (m_MultiplierAd_NoThanks_ButtonAnim) m_MultiplierAd_NoThanks_ButtonAnim->SetBool("can_idle", false);
  }
}

// Brings back the buttons that opening the wheel took away. Handlers are replaced, not added,
// because MultiplierButtons may have attached them before.
Routine ResultVictoryUIManager::DelayedButtons() {
  if (IsShowRoulet()) co_await Wait::Seconds(m_ShowButtonDelay);
  if (m_SoftMoneyMultiplier > 1) {
    if (m_MultiplierAdButton) {
      m_MultiplierAdButton->onClick.Replace(multiplierClick_, [this] { OnMultiplierAdButtonClicked(); });
      ShowButton(m_MultiplierAdButton, m_MultiplierAdButtonAnim, true);
      if (m_MultiplierAdButtonAnim) m_MultiplierAdButtonAnim->SetTrigger("Idle");
    }
    if (m_MultiplierAd_NoThanks_Button) {
      m_MultiplierAd_NoThanks_Button->onClick.Replace(noThanksClick_, [this] { OnMultiplierAdNoThanksButtonClicked(); });
      if (m_MultiplierAd_NoThanks_ButtonAnim) m_MultiplierAd_NoThanks_ButtonAnim->SetBool("can_idle", false);
      ShowButton(m_MultiplierAd_NoThanks_Button, m_MultiplierAd_NoThanks_ButtonAnim, true);
    }
  } else {
    ArmMenuButton();
  }
}

// Returns from the wheel to the result. The last two arguments are opposites, telling the bar
// whether the wheel was actually spun, as recorded by the OnSpinnedEvent handler.
void ResultVictoryUIManager::OnFortuneWheelDisapearance() {
  SetActive(defaultGroup, true);
  SetActive(wheelGroup, false);
  SetActive(emptyGroup, false);
  if (m_WheelProgressBar)
    m_WheelProgressBar->Show(m_CompletedLevel + 1, 0.f, nullptr, !m_WasWheelSpin, m_WasWheelSpin);
  RestartRoutine(delayedButtons_, DelayedButtons());
}

// Stops both button routines first, or one of them could show a button again after it was hidden.
// The counter is left running.
void ResultVictoryUIManager::HideButtons() {
  Record("HideButtons");
  StopRoutine(delayedButtons_);
  StopRoutine(multiplierButtons_);
  for (auto [button, anim] : {std::pair{m_ToMenuButton, m_ToMenuButtonAnim},
                              std::pair{m_MultiplierAdButton, m_MultiplierAdButtonAnim},
                              std::pair{m_MultiplierAd_NoThanks_Button, m_MultiplierAd_NoThanks_ButtonAnim}}) {
    if (anim) {
      anim->SetBool("active", false);
      anim->ResetTrigger("reset");
    }
    if (button) button->gameObject().SetActive(false);
  }
  // Set after the loop, which has just cleared this trigger on the same animator.
  if (m_MultiplierAd_NoThanks_ButtonAnim) m_MultiplierAd_NoThanks_ButtonAnim->SetTrigger("reset");
}

// Withdraws the offer, handlers included, and leaves the menu button as the way on.
void ResultVictoryUIManager::SwitchButtonsToDefaultState() {
  if (m_MultiplierAdButton) {
    m_MultiplierAdButton->onClick.Remove(multiplierClick_);
    ShowButton(m_MultiplierAdButton, m_MultiplierAdButtonAnim, false);
  }
  if (m_MultiplierAd_NoThanks_Button) {
    m_MultiplierAd_NoThanks_Button->onClick.Remove(noThanksClick_);
    ShowButton(m_MultiplierAd_NoThanks_Button, m_MultiplierAd_NoThanks_ButtonAnim, false);
    if (m_MultiplierAd_NoThanks_ButtonAnim) m_MultiplierAd_NoThanks_ButtonAnim->SetTrigger("reset");
  }
  ArmMenuButton();
}

void ResultVictoryUIManager::OnMultiplierAdNoThanksButtonClicked() {
  // A running count would otherwise overwrite the plain profit with the multiplied total on its
  // next frame.
  StopRoutine(counter_);
  SetActive(multipliedProfitGroup, false);
  SetActive(plainProfitGroup, true);
  if (m_ProfitSoftMoneyText) m_ProfitSoftMoneyText->text = Whole(m_Profit);
  OnMultiplierAdNoThanksClickedEvent();
}

// The panel does not start the video itself. It checks that one is available and raises the event;
// if not, the player gets a message and the offer stays open.
void ResultVictoryUIManager::OnMultiplierAdButtonClicked() {
  TolmarAdsManager* ads = TolmarAdsManager::Instance(world());
  if (!ads || !ads->IsRewardedVideoAvailable()) {
    ShowResultNotification(*this, m_uiManager, kCantClaimText);
    return;
  }
  OnMultiplierAdClickedEvent();
}

void ResultVictoryUIManager::Hide() {
  StopRoutine(delayedButtons_);
  gameObject().SetActive(false);
}

// Covers the panel being switched off by something other than Hide, and stops the counter and
// multiplier routines that Hide leaves alone.
void ResultVictoryUIManager::OnDisable() {
  StopRoutine(delayedButtons_);
  StopRoutine(counter_);
  StopRoutine(multiplierButtons_);
}

// ---- loss ----------------------------------------------------------------------------

void ResultLoseUIManager::Show(int levelProgression) {
  Record("Show(" + std::to_string(levelProgression) + ")");
  // Kept for the failure report, which is sent when the player picks a button and not when the
  // panel opens.
  m_levelProgression = levelProgression;
  gameObject().SetActive(true);
  if (m_ToReplayButton) {
    m_ToReplayButton->gameObject().SetActive(true);
    m_ToReplayButton->onClick.Replace(replayClick_, [this] { OnToReplayButtonClicked(); });
  }
  if (m_ToReplayButtonAnim) {
    m_ToReplayButtonAnim->SetBool("active", true);
    m_ToReplayButtonAnim->SetBool("can_idle", true);
  }
  if (m_ToMenuButton) {
    m_ToMenuButton->gameObject().SetActive(true);
    m_ToMenuButton->onClick.Replace(menuClick_, [this] { OnToMenuButtonClicked(); });
  }
  if (m_bonusTimeButtonAnim) m_bonusTimeButtonAnim->SetBool("show_logo", false);
  if (m_bonusTimeButton) m_bonusTimeButton->onClick.Replace(bonusClick_, [this] { OnClickBonusTime(); });
}

void ResultLoseUIManager::Hide() {
  if (m_bonusTimeButton) m_bonusTimeButton->onClick.Remove(bonusClick_);
  gameObject().SetActive(false);
}

void ResultLoseUIManager::HideButtons() {
  if (m_ToReplayButton) m_ToReplayButton->gameObject().SetActive(false);
  if (m_ToMenuButton) m_ToMenuButton->gameObject().SetActive(false);
}

// Levels count from zero here and from one in the report: 4 is sent as stage 5. Widening before
// the addition keeps the largest int from overflowing.
Json ResultLoseUIManager::LevelFailedParams(int levelProgression) {
  return Json{{"stage_number", static_cast<std::int64_t>(levelProgression) + 1}, {"fail_type", "timeout"}};
}

void ResultLoseUIManager::SendLevelFailed() {
  if (TolmarAdsAnalytics* hub = TolmarAdsAnalytics::Instance(world()))
    hub->CustomEvent("level_failed", LevelFailedParams(m_levelProgression), AnalyticsType::AppMetrica);
}

// The report goes out before the event, while m_levelProgression still names the lost level; a
// listener could show the panel again with another one.
void ResultLoseUIManager::OnToReplayButtonClicked() {
  SendLevelFailed();
  OnToReplayButtonClickedEvent();
}

void ResultLoseUIManager::OnToMenuButtonClicked() {
  SendLevelFailed();
  OnToMenuButtonClickedEvent();
}

// Takes the user from the world's services if none was set. The first bonus is free, later ones
// come through a rewarded video, and a running bonus makes the click do nothing.
void ResultLoseUIManager::OnClickBonusTime() {
  if (!m_user) m_user = world().GetService<User>();
  if (!m_user || m_user->UserModel().GetIsBonusTimeActive()) return;
  if (!m_user->UserModel().FirstBonusTimeReceived) {
    OnAddBonusTime();
    return;
  }
  // The callback uses this, so it first checks that the object carrying the panel still exists.
  const Ref<GameObject> self = gameObject().ref();
  TolmarAdsManagerProxy::TryShowRewardedVideo(
      world(), nullptr, nullptr,
      [this, self] {
        if (self) OnAddBonusTime();
      },
      nullptr, "logo_bonus_time");
}

void ResultLoseUIManager::OnAddBonusTime() {
  // Looked up here too, so the method also works when called without a click before it.
  if (!m_user) m_user = world().GetService<User>();
  if (!m_user) return;
  m_user->UserModel().SetBonusTime(m_bonusTimePercent, m_bonusTimeDurationMonutes);
  if (saveUser) saveUser();
}

}  // namespace fw
