/*
 * Runs one timed offer at a time, from Show until a reward or a refusal. Update counts the offer
 * down and calls Refuse when time is up, the same path as the decline button. Use starts a
 * rewarded video, which holds the countdown; its callbacks are matched to their offer through
 * offerId_. A refusal hides the window itself, while a reward raises OnUseSecondChance and leaves
 * the window up until Hide is called.
 */
#include "screens/extra_life_window.h"

#include <cmath>
#include <memory>

#include "ads/tolmar_ads_manager.h"
#include "engine/animation/animator.h"
#include "engine/core/world.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "meta/ui/notification_panel_view.h"
#include "meta/ui/ui_manager.h"

namespace fw {

namespace {
constexpr const char* kNoVideoText = "错误!请稍后重试 ";
}  // namespace

// lround takes halves away from zero, so 14.5 gives "+15s".
std::string ExtraLifeWindow::TimeToAddText(float seconds) {
  return "+" + std::to_string(std::lround(seconds)) + "s";
}

void ExtraLifeWindow::Awake() {
  if (m_ReviveAdButton) m_ReviveAdButton->onClick.Replace(reviveToken_, [this] { Use(); });
  if (m_ReviveNoThanksButton)
    m_ReviveNoThanksButton->onClick.Replace(noThanksToken_, [this] { Refuse(); });
}

void ExtraLifeWindow::Show(float offerDuration, float timeTimeAdd, float showNoThanksBtnDelay,
                           const std::string& placement) {
  m_placement = placement;
  gameObject().SetActive(true);
  m_offerDuration = offerDuration;
  m_timeToAdd = timeTimeAdd;
  m_showNoThanksBtnDelay = showNoThanksBtnDelay;
  m_offerTime = 0.f;
  // A new number makes callbacks from an earlier offer's video stale, so they can't reward this
  // one.
  ++offerId_;
  shown_ = true;
  videoRunning_ = false;
  if (timeText) timeText->text = TimeToAddText(m_timeToAdd);
  if (timerImage) timerImage->fillAmount = 1.f;
  used = false;
  AnimateReviveButton();
  if (m_ReviveNoThanksButton) m_ReviveNoThanksButton->gameObject().SetActive(false);
  RestartRoutine(noThanksRoutine_, ShowNoThanksAfter(m_showNoThanksBtnDelay));
  Record("Show");
}

Routine ExtraLifeWindow::ShowNoThanksAfter(float seconds) {
  co_await Wait::Seconds(seconds);
  if (m_ReviveNoThanksButton) m_ReviveNoThanksButton->gameObject().SetActive(true);
}

void ExtraLifeWindow::AnimateReviveButton() {
  Animator* a = m_ReviveAdButtonAnimator;
  if (!a) return;
  a->SetBool("active", true);
  a->SetBool("can_idle", true);
  if (a->FindClip("Show")) a->Play("Show");
}

// Update also calls this when Idle ends, so Idle starts again and loops while "can_idle" holds.
void ExtraLifeWindow::OnShowAnimationFinished() {
  Animator* a = m_ReviveAdButtonAnimator;
  if (a && a->GetBool("can_idle") && a->FindClip("Idle")) a->Play("Idle");
}

void ExtraLifeWindow::Update() {
  if (Animator* a = m_ReviveAdButtonAnimator; a && a->normalizedTime() >= 1.f) {
    // The engine raises no clip-end events: the window watches its button.
    if (a->currentState() == "Show" || a->currentState() == "Idle") OnShowAnimationFinished();
  }
  // A video on screen holds the offer: the player is watching, not deciding.
  if (!shown_ || used || videoRunning_) return;
  // Tested before this frame's time is added, so the ring is drawn empty once before the refusal.
  if (m_offerTime > m_offerDuration) {
    Refuse();
    return;
  }
  // Unscaled time keeps the offer running down even at a timeScale of 0. With 1.25 of 5 seconds
  // gone, the ring is filled to 0.75.
  m_offerTime += world().time().unscaledDeltaTime;
  if (timerImage)
    timerImage->fillAmount =
        m_offerDuration > 0.f ? std::max(0.f, 1.f - m_offerTime / m_offerDuration) : 0.f;
}

void ExtraLifeWindow::Notify(const std::string& message) {
  UIManager* ui = m_uiManager ? m_uiManager : world().FindObjectOfType<UIManager>();
  if (ui) {
    auto properties = std::make_shared<NotificationPanelProperties>();
    properties->Message = message;
    if (ui->ShowPanel(PanelIds::NotificationPanel, properties)) return;
  }
  if (auto* toast = world().FindObjectOfType<NotificationPanelView>())
    toast->ShowNotification(message);
}

void ExtraLifeWindow::Use() {
  if (!offering() || videoRunning_) return;
  World& w = world();
  TolmarAdsManager* ads = TolmarAdsManager::Instance(w);
  if (!ads || !ads->IsRewardedVideoAvailable()) {
    Notify(kNoVideoText);  // the offer keeps running
    return;
  }
  videoRunning_ = true;
  // The callbacks may come after this offer ended, or after the window went.
  const Ref<GameObject> self = gameObject().ref();
  const std::uint64_t offer = offerId_;
  // The handle is tested first, because offerId_ is read through this, which must not be touched
  // once the window is gone.
  auto current = [this, self, offer] { return self && offerId_ == offer; };
  // The time scale is restored even for a stale offer; only the flag belongs to the offer that
  // asked.
  auto videoOver = [this, current, &w] {
    w.time().timeScale = 1.f;
    if (current()) videoRunning_ = false;
  };
  TolmarAdsManagerProxy::TryShowRewardedVideo(
      w, videoOver, nullptr,
      [this, current, &w] {
        w.time().timeScale = 1.f;
        if (!current() || !shown_ || used) return;
        videoRunning_ = false;
        OnUseSecondChance(m_timeToAdd);
        used = true;
      },
      [videoOver](const AdError&) { videoOver(); }, m_placement);
}

void ExtraLifeWindow::Refuse() {
  if (!offering() || videoRunning_) return;
  // Cleared before the ad and the event, so a nested Refuse returns at once and the refusal is
  // raised only once.
  shown_ = false;
  Record("Refuse");
  World& w = world();
  if (canShowInterstitial && canShowInterstitial())
    if (TolmarAdsManager* ads = TolmarAdsManager::Instance(w))
      ads->ShowInterstitial(nullptr, nullptr, "revive_skip");
  OnRefuseSecondChance();
  Hide();
}

void ExtraLifeWindow::Hide() {
  shown_ = false;
  videoRunning_ = false;
  // Retires the offer, so a video still playing can end later without rewarding it.
  ++offerId_;
  StopRoutine(noThanksRoutine_);
  if (m_ReviveAdButtonAnimator) m_ReviveAdButtonAnimator->SetBool("active", false);
  gameObject().SetActive(false);
  Record("Hide");
}

}  // namespace fw
