/*
 * Shows the scheduled reward in the scene and pays it out. The view runs the schedule once a
 * second and animates the reward object; a new current id reaches the UI manager through the
 * record's change event, and the manager shows or hides the marker. A click on the marker opens
 * the collect panel, whose signal freezes the countdowns in the view. A rewarded video leads to
 * the payment, which sets the id back to -1, and the same event then hides the marker and the
 * panel.
 */
#include "periodic_reward/periodic_reward_view.h"

#include <cmath>

#include "ads/ad_manager.h"
#include "ads/tolmar_ads_analytics.h"
#include "ads/tolmar_ads_manager.h"
#include "engine/animation/animator.h"
#include "engine/camera/camera.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/prefs/preferences.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "meta/currency.h"
#include "meta/fly_items.h"
#include "meta/number_text.h"
#include "meta/user.h"

namespace fw {

namespace {


}  // namespace

// ---- the schedule's view ----------------------------------------------------

void PeriodicRewardView::Initialize(const PeriodicRewardServices& services) {
  services_ = services;
  if (!services_.reward || !services_.config || services_.config->PeriodicRewardItemDatas.empty()) {
    Log::Error("PeriodicRewardView: injected without the reward record or its reward items");
    services_ = {};
    return;
  }
  if (services_.savePeriodicRewardCommandFactory.storage)
    save_ = services_.savePeriodicRewardCommandFactory.Create();
  World* w = &world();
  PeriodicRewardSchedule::Services s;
  s.config = services_.config;
  s.reward = services_.reward;
  s.random = &w->random();
  // Read anew at each step, so progress made in the tutorial counts from the next second on.
  s.tutorialStep = [w] { return w->preferences().GetInt(kTutorialKey, 0); };
  s.realtime = [w] { return static_cast<float>(w->time().realtimeSinceStartup); };
  schedule_ = std::make_unique<PeriodicRewardSchedule>(std::move(s));
}

void PeriodicRewardView::OnEnable() {
  if (!IsInitialized()) return;
  // No collect panel is open at the start: one that went with the view
  // (hidden without telling) must not keep the new run frozen for good.
  m_isFreeze = false;
  SetActive(m_rewardItem, true);
  // Attached before the timer starts, so a reward shown by the first step already reaches the
  // handler.
  services_.reward->Data().OnCurrentRewardChanged.Replace(changedToken_, [this] { OnCurrentRewardChanged(); });
  timerRunning_ = true;
  RestartRoutine(timer_, Timer());
  if (services_.signals) {
    showSubscription_.Dispose();
    openSubscription_.Dispose();
    showSubscription_ =
        services_.signals->Subscribe<ShowRewardSignal>([this](const ShowRewardSignal& s) { OnShowReward(s); });
    openSubscription_ =
        services_.signals->Subscribe<OpenRewardSignal>([this](const OpenRewardSignal& s) { OnOpenReward(s); });
  }
}

void PeriodicRewardView::OnDisable() {
  if (!IsInitialized()) return;
  // The handler goes first, so clearing the id below plays no hide animation on a view being
  // switched off; other listeners, such as the UI manager, still hear it.
  services_.reward->Data().OnCurrentRewardChanged.Remove(changedToken_);
  if (timerRunning_) {
    // A reward never outlives the view.
    if (services_.reward->Data().CurrentRewardId() >= 0) services_.reward->Data().SetCurrentRewardId(-1);
    StopRoutine(timer_);
    timerRunning_ = false;
  }
  services_.reward->RewardItem.reset();
  SetActive(m_rewardItem, false);
  showSubscription_.Dispose();
  openSubscription_.Dispose();
}

Routine PeriodicRewardView::Timer() {
  schedule_->FirstStep();
  for (;;) {
    co_await Wait::Seconds(1.f);
    schedule_->NextStep(m_isFreeze);
    // Written every second, frozen or not.
    Save();
  }
}

void PeriodicRewardView::Save() {
  if (save_) save_->Execute();
}

void PeriodicRewardView::OnCurrentRewardChanged() {
  // While display is not allowed the change is only left in the record; OnShowReward catches up
  // once it is allowed.
  if (m_needShowReward) ShowRewardItem(services_.reward->Data().CurrentRewardId() >= 0);
}

void PeriodicRewardView::ShowRewardItem(bool isShow) {
  if (!IsInitialized()) return;
  if (m_rewardItemAnimator) {
    // A trigger still pending from the opposite change could otherwise play after this one.
    m_rewardItemAnimator->ResetTrigger(isShow ? "hide" : "show");
    m_rewardItemAnimator->SetTrigger(isShow ? "show" : "hide");
  }
  if (isShow) {
    services_.reward->RewardItem = m_rewardItem ? m_rewardItem->ref() : Ref<GameObject>();
    if (TolmarAdsAnalytics* hub = TolmarAdsAnalytics::Instance(world()))
      hub->CustomEvent("random_income_show", Json{{"index", services_.reward->Data().CurrentRewardId()}},
                       AnalyticsType::AppMetrica);
  } else {
    services_.reward->RewardItem.reset();
  }
}

// Only a real change of permission is acted on. With reward 2 current, false plays the hide
// animation while the record keeps id 2 and its LifeTime goes on falling; true shows it again if
// time is left.
void PeriodicRewardView::OnShowReward(const ShowRewardSignal& signal) {
  if (signal.IsShowReward == m_needShowReward) return;
  m_needShowReward = signal.IsShowReward;
  if (ModulesController* mc = services_.modulesController) {
    if (m_needShowReward)
      mc->ShowUIModule(kModuleName);
    else
      mc->HideUIModule(kModuleName);
  }
  if (services_.reward->Data().CurrentRewardId() >= 0) ShowRewardItem(m_needShowReward);
}

// The timer keeps running and saving; it hands this flag to NextStep at the next tick, which then
// leaves both countdowns as they are.
void PeriodicRewardView::OnOpenReward(const OpenRewardSignal& signal) { m_isFreeze = signal.IsOpening; }

// ---- the marker -------------------------------------------------------------

void PeriodicRewardPanel::Awake() {
  if (Camera* c = Camera::main(world())) m_camera = c->ref<Camera>();
  if (m_buttonDummy)
    if (auto* b = m_buttonDummy->GetComponent<UiButton>()) {
      button_ = b->ref<UiButton>();
      clickToken_ = b->onClick.Add([this] { OnRewardItemClick(); });
    }
}

void PeriodicRewardPanel::OnDestroy() {
  if (UiButton* b = button_.get()) b->onClick.Remove(clickToken_);
}

Camera* PeriodicRewardPanel::camera() {
  // The main camera of the scene that made it may go with its scene.
  if (!m_camera)
    if (Camera* c = Camera::main(world())) m_camera = c->ref<Camera>();
  return m_camera.get();
}

void PeriodicRewardPanel::ShowPanel() {
  SetActive(&gameObject(), true);
  if (m_showButton) SetActive(m_buttonDummy, true);
  // Placed at once, so the arrow does not stand at its old position until the next Update.
  if (m_showArrow) PlaceArrow();
}

void PeriodicRewardPanel::HidePanel() {
  if (m_arrowDummy) SetActive(&m_arrowDummy->gameObject(), false);
  SetActive(m_buttonDummy, false);
  SetActive(&gameObject(), false);
}

void PeriodicRewardPanel::Update() {
  if (m_showArrow) PlaceArrow();
}

// Follows the reward object each frame and hides the arrow when there is no object or camera. Both
// anchors get the viewport point, so (0.5, 0.5) puts them in the middle of the arrow's parent.
void PeriodicRewardPanel::PlaceArrow() {
  if (!m_arrowDummy) return;
  GameObject* item = reward_ ? reward_->RewardItem.get() : nullptr;
  Camera* cam = item ? camera() : nullptr;
  glm::vec3 viewport{0.f};
  if (cam) viewport = cam->WorldToViewportPoint(item->transform().position());
  // A point behind the camera would be drawn mirrored on the screen.
  const bool on = cam && viewport.z > 0.f;
  SetActive(&m_arrowDummy->gameObject(), on);
  if (!on) return;
  m_arrowDummy->anchorMin = m_arrowDummy->anchorMax = glm::vec2(viewport.x, viewport.y);
}

// ---- the collect panel ------------------------------------------------------

void PeriodicRewardInfoPanel::Initialize(const PeriodicRewardServices& services) {
  services_ = services;
  if (services_.saveUserCommandFactory.storage && services_.saveUserCommandFactory.user)
    saveUser_ = services_.saveUserCommandFactory.Create();
}

void PeriodicRewardInfoPanel::Start() {
  if (m_getRewardButton) m_getRewardButton->onClick.Add([this] { OnGetRewardClick(); });
  if (m_closeButton) m_closeButton->onClick.Add([this] { OnCloseClick(); });
}

void PeriodicRewardInfoPanel::OnDestroy() { Unsubscribe(true); }

// The handler is removed only from a manager that is still the current instance; the pointer to a
// replaced one is compared but not followed, as that manager may no longer exist.
void PeriodicRewardInfoPanel::Unsubscribe(bool fromAds) {
  if (fromAds && subscribedAds_ && AdManager::Instance(world()) == subscribedAds_)
    subscribedAds_->OnRewardedVideoAvailabilityChangedEvent.Remove(availabilityToken_);
  subscribedAds_ = nullptr;
}

void PeriodicRewardInfoPanel::ShowPanel() {
  SetActive(&gameObject(), true);
  if (m_closeButton) m_closeButton->interactable = true;
  if (m_rewardCountText && services_.reward)
    m_rewardCountText->text = std::to_string(services_.reward->Data().RewardCount);
  RestartRoutine(fade_, FadeIn());
  Unsubscribe(true);
  if (AdManager* ads = AdManager::Instance(world())) {
    subscribedAds_ = ads;
    // Pressable whatever the availability: a refusal shows the ad toast.
    availabilityToken_ = ads->OnRewardedVideoAvailabilityChangedEvent.Add([this](bool) {
      if (m_getRewardButton) m_getRewardButton->interactable = true;
    });
  }
  if (m_getRewardButton) m_getRewardButton->interactable = true;
  // Reaches the view as OpenRewardSignal and stops both countdowns, so the reward does not run out
  // while the player decides.
  if (services_.openPeriodicRewardCommandFactory) services_.openPeriodicRewardCommandFactory.Create(true)->Execute();
}

Routine PeriodicRewardInfoPanel::FadeIn() {
  // Taken once: a fade cut short leaves the image transparent, and read again
  // then the button would never show.
  if (m_collect && collectMaxAlpha_ < 0.f) collectMaxAlpha_ = m_collect->color.a;
  const float maxAlpha = m_collect ? collectMaxAlpha_ : 1.f;
  if (m_incomeText) m_incomeText->color.a = 0.f;
  if (m_collect) {
    m_collect->color.a = 0.f;
    m_collect->raycastTarget = false;
  }
  co_await Wait::Seconds(m_timeDelayIncomeX1);
  float t = 0.f;
  while (t < 1.f) {
    // The fade takes half a second: with frames of 0.02 s, t rises by 0.04 and reaches 1 after
    // about 25 of them.
    t = std::min(1.f, t + world().time().deltaTime * 2.f);
    if (m_incomeText) m_incomeText->color.a = t;
    // The button stops just short of its own alpha: with 0.6 and steps of 0.04 it holds 0.56 until
    // the end sets 0.6 exactly.
    if (m_collect && t < maxAlpha) m_collect->color.a = t;
    if (t >= 1.f) break;
    co_await Wait::NextFrame();
  }
  if (m_incomeText) m_incomeText->color.a = 1.f;
  if (m_collect) {
    m_collect->color.a = maxAlpha;
    m_collect->raycastTarget = true;
  }
}

// Fires no OpenRewardSignal; HidePanel does that first and then comes here.
void PeriodicRewardInfoPanel::HidePanelForce() {
  Unsubscribe(true);
  // A fade cut short must not leave the button unseen or unpressable.
  if (IsRunning(fade_)) {
    StopRoutine(fade_);
    if (m_collect && collectMaxAlpha_ >= 0.f) {
      m_collect->raycastTarget = true;
      m_collect->color.a = collectMaxAlpha_;
    }
    if (m_incomeText) m_incomeText->color.a = 1.f;
  }
  SetActive(&gameObject(), false);
}

// Also called by the UI manager whenever the id becomes -1, so it has to bear being called on a
// panel that is already hidden.
void PeriodicRewardInfoPanel::HidePanel() {
  Unsubscribe(true);
  if (services_.openPeriodicRewardCommandFactory) services_.openPeriodicRewardCommandFactory.Create(false)->Execute();
  HidePanelForce();
}

void PeriodicRewardInfoPanel::OnGetRewardClick() {
  // While the coins fly, a further click must not start a second payment.
  if (m_flyItemsSpawner && m_flyItemsSpawner->IsPlaying) return;
  if (!services_.reward) return;
  // The panel may be destroyed before the ad ends; the reference then gives null and nothing is
  // paid.
  Ref<PeriodicRewardInfoPanel> self = ref<PeriodicRewardInfoPanel>();
  TolmarAdsManagerProxy::TryShowRewardedVideo(
      world(), nullptr, nullptr,
      [self] {
        if (PeriodicRewardInfoPanel* p = self.get()) p->GetRewards();
      },
      nullptr, Placement(services_.reward->Data().RewardCount));
}

void PeriodicRewardInfoPanel::GetRewards() {
  if (!services_.reward) return;
  const double now = world().time().realtimeSinceStartup;
  // Whole seconds from appearance to payment, rounded down: shown at 12.5 and taken at 20.3 gives
  // 7.
  const int duration =
      static_cast<int>(std::floor(now - static_cast<double>(services_.reward->Data().ShowTime)));
  if (TolmarAdsAnalytics* hub = TolmarAdsAnalytics::Instance(world()))
    hub->CustomEvent("random_income_get", Json{{"duration", duration}}, AnalyticsType::AppMetrica);
  if (!m_flyItemsSpawner) {
    // Nothing to fly: the reward is paid all the same.
    ApplyReward();
    HidePanel();
    return;
  }
  m_flyItemsSpawner->eFlyItemStartPositionType = EFlyItemStartPositionType::transformAnchor;
  m_flyItemsSpawner->StartPositionTransformAnchor = m_coinsPosition;
  m_flyItemsSpawner->eFlyItemFinishPositionType = EFlyItemFinishPositionType::coinsCounter;
  if (m_uiCamera) m_flyItemsSpawner->m_StartCamera = m_uiCamera->ref<Camera>();
  Ref<PeriodicRewardInfoPanel> self = ref<PeriodicRewardInfoPanel>();
  // The first callback pays and the second closes the panel; paying already hides it through the
  // change event when a UI manager listens.
  m_flyItemsSpawner->Play(
      [self] {
        if (PeriodicRewardInfoPanel* p = self.get()) p->ApplyReward();
      },
      [self] {
        if (PeriodicRewardInfoPanel* p = self.get()) p->HidePanel();
      },
      false, true);
}

// With 100 coins and a reward of 25 the item becomes 125; a user without a coins item gets a new
// one holding 25. Without a user nothing is paid and the reward stays current.
void PeriodicRewardInfoPanel::ApplyReward() {
  if (!services_.reward || !services_.user) return;
  const int amount = services_.reward->Data().RewardCount;
  if (auto coins = services_.user->GetItem<CoinsCurrency>()) {
    coins->SetValue(coins->Value() + amount);
  } else {
    auto added = std::make_shared<CoinsCurrency>();
    added->SetValue(amount);
    services_.user->AddItem(added);
  }
  // The id is cleared after the coins are added, and a listening UI manager then hides the marker
  // and the panel at once. Only the user is saved here; the record is written by the view's next
  // timer save.
  services_.reward->Data().SetCurrentRewardId(-1);
  if (saveUser_) saveUser_->Execute();
}

// ---- the manager ------------------------------------------------------------

void PeriodicRewardUiManager::OnEnable() {
  if (!reward_) return;
  if (m_rewardPanel) m_rewardPanel->OnRewardItemClickEvent.Replace(clickToken_, [this] {
      if (m_rewardInfoPanel) m_rewardInfoPanel->ShowPanel();
    });
  reward_->Data().OnCurrentRewardChanged.Replace(changedToken_, [this] { OnCurrentRewardChanged(); });
  // A reward may have become current before the handler was attached, so the present state is
  // applied once by hand.
  OnCurrentRewardChanged();
}

void PeriodicRewardUiManager::OnDisable() {
  if (!reward_) return;
  if (m_rewardPanel) m_rewardPanel->OnRewardItemClickEvent.Remove(clickToken_);
  reward_->Data().OnCurrentRewardChanged.Remove(changedToken_);
  if (m_rewardInfoPanel) m_rewardInfoPanel->HidePanelForce();
  if (m_rewardPanel) m_rewardPanel->HidePanel();
}

void PeriodicRewardUiManager::OnCurrentRewardChanged() {
  if (reward_->Data().CurrentRewardId() >= 0) {
    if (m_rewardPanel) m_rewardPanel->ShowPanel();
    return;
  }
  if (m_rewardInfoPanel) m_rewardInfoPanel->HidePanel();
  if (m_rewardPanel) m_rewardPanel->HidePanel();
}

// ---- press look -------------------------------------------------------------

void ButtonPressLook::Awake() {
  if (auto* b = gameObject().GetComponent<UiButton>()) button_ = b->ref<UiButton>();
  // Taken once before any press, so the scale does not shrink further with each press: rest 1 and
  // pressedScale 0.9 give 0.9, then 1 again.
  restScale_ = transform().localScale();
}

void ButtonPressLook::Update() {
  const UiButton* b = button_.get();
  const bool held = b && b->pressed();
  if (held == held_) return;
  held_ = held;
  transform().SetLocalScale(held ? restScale_ * pressedScale : restScale_);
}

void ButtonPressLook::OnDisable() {
  // Update no longer runs once disabled, so a press cut off here must be undone now.
  if (held_) transform().SetLocalScale(restScale_);
  held_ = false;
}

}  // namespace fw
