/*
 * Runs a popup that pays out an income once, either as it stands or tripled after a rewarded
 * video. Show and ShowTutorial both go through Open, which resets the state of the last opening,
 * while coroutines fade in the plain and close controls. A press reports the choice and starts the
 * flying coins, whose first callback pays and saves and whose last one hides the popup. The paid_
 * flag, cleared in Open, keeps one opening from paying twice.
 */
#include "workshop/passive_income_popup.h"

#include <algorithm>

#include "ads/tolmar_ads_analytics.h"
#include "ads/tolmar_ads_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/json/json_time.h"
#include "engine/log/log.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "meta/currency.h"
#include "meta/fly_items.h"
#include "meta/user.h"
#include "workshop/workshop.h"

namespace fw {

namespace {

constexpr float kPressedScale = 0.93f;  // a held control shrinks a little: the press is seen

// An image and the texts drawn on it fade together.
void SetAlpha(UiImage* image, float a) {
  if (!image) return;
  image->color.a = a;
  for (UiText* t : image->gameObject().GetComponentsInChildren<UiText>(true)) t->color.a = a;
}
void SetTouchable(UiImage* image, bool on) {
  if (image) image->raycastTarget = on;
}
// A button assigned explicitly wins; otherwise the one on the control's own object is used, or
// null if there is none.
UiButton* PressOf(UiButton* given, Component* on) {
  if (given) return given;
  return on ? on->gameObject().GetComponent<UiButton>() : nullptr;
}

}  // namespace

// Must run before a payout: without a user or workshop, ApplyPassiveIncome logs an error and pays
// nothing.
void PassiveIncomePopup::Initialize(Workshop* workshop, User* user, SaveWorkshopCommand::Factory saveWorkshop,
                                    SaveUserCommand::Factory saveUser) {
  workshop_ = workshop;
  user_ = user;
  saveWorkshop_ = saveWorkshop;
  saveUser_ = saveUser;
}

// Without a separate panel the popup shows and hides its own object.
GameObject& PassiveIncomePopup::Panel() const { return m_panel ? *m_panel : gameObject(); }

void PassiveIncomePopup::Awake() { BindPresses(); }

// Called from both Awake and Open, whichever comes first. The bound_ flag stops a second binding,
// which would run each handler twice per press.
void PassiveIncomePopup::BindPresses() {
  if (bound_) return;
  bound_ = true;
  if (UiButton* b = PressOf(m_collectX3Press, m_collectX3)) b->onClick.Add([this] { OnCollectClick(); });
  if (UiButton* b = PressOf(m_collectButtonPress, m_collectButton)) b->onClick.Add([this] { OnCloseClick(); });
  if (m_closeButtonPress) m_closeButtonPress->onClick.Add([this] { OnCloseClick(); });
}

// Covers the stretch between the spawner's start and its first callback, when paid_ is not set
// yet.
bool PassiveIncomePopup::IsPaying() const { return m_flyItemsSpawner && m_flyItemsSpawner->IsPlaying; }

// Clears paid_, without which RefusesPress would turn down every press after the first payout.
void PassiveIncomePopup::Open(int income, bool isFreeCollectX3) {
  BindPresses();
  m_income = income;
  m_isFreeCollectX3 = isFreeCollectX3;
  paid_ = false;
  SetTouchable(m_collectX3, true);
  if (m_incomeText) m_incomeText->text = std::to_string(income);
  // Widened before tripling: an income of 1,000,000,000 gives 3,000,000,000, which does not fit a
  // 32-bit int.
  if (m_incomeTextx3) m_incomeTextx3->text = std::to_string(static_cast<long long>(income) * 3);
  Panel().SetActive(true);
  // Activating the panel does not help while a parent is hidden. The callers test this again
  // before they start coroutines.
  if (!gameObject().activeInHierarchy()) {
    Log::Error("PassiveIncomePopup: its object is inside a hidden one; the popup cannot open");
    return;
  }
}

// Ignored while already showing, so a second call cannot change the income on screen. Hide allows
// the next one.
void PassiveIncomePopup::Show(int income, const std::string& triggerName, bool isFreeCollectX3) {
  if (isShowed_) return;
  isShowed_ = true;
  if (m_iconVideoX3) m_iconVideoX3->SetActive(true);
  Open(income, isFreeCollectX3);
  if (gameObject().activeInHierarchy()) {
    RestartRoutine(plain_, PlainControlRoutine());
    if (m_closeButtonBack || m_closeButtonCenter) RestartRoutine(close_, CloseControlRoutine());
  }
  if (m_collectX3) m_collectX3->gameObject().SetActive(true);
  // ShowTutorial may have switched the plain control off, so it is switched on again here.
  if (m_collectButton) m_collectButton->gameObject().SetActive(true);
  if (TolmarAdsAnalytics* hub = TolmarAdsAnalytics::Instance(world()))
    hub->CustomEvent("offline_income_show", Json{{"trigger", triggerName}}, AnalyticsType::AppMetrica);
}

// Leaves only the tripled choice and the close controls. It does not set isShowed_, which is how
// the failed-video handler knows not to bring the plain control back.
void PassiveIncomePopup::ShowTutorial(int income, bool isFreeCollectX3) {
  if (m_iconVideoX3) m_iconVideoX3->SetActive(false);
  Open(income, isFreeCollectX3);
  if (gameObject().activeInHierarchy() && (m_closeButtonBack || m_closeButtonCenter))
    RestartRoutine(close_, CloseControlRoutine());
  if (m_collectButton) m_collectButton->gameObject().SetActive(false);
  if (m_collectX3) m_collectX3->gameObject().SetActive(true);
}

// Holds the plain choice back for the set delay, then fades it in. At 2 alpha per second the fade
// takes half a second; a 0.016 s frame adds 0.032. Presses are let in only once it is fully
// visible.
Routine PassiveIncomePopup::PlainControlRoutine() {
  CanvasGroup* group = m_collectButton;
  if (!group) co_return;
  group->alpha = 0.f;
  group->blocksRaycasts = false;
  co_await Wait::Seconds(m_timeDelayIncomeX1);
  while (group->alpha < 1.f) {
    co_await Wait::NextFrame();
    group->alpha = std::min(1.f, group->alpha + 2.f * static_cast<float>(world().time().deltaTime));
  }
  group->alpha = 1.f;
  group->blocksRaycasts = true;
}

// Does the same for the close images, which have no group: alpha and touch are set on each one.
// They can be pressed about 2.5 seconds after opening.
Routine PassiveIncomePopup::CloseControlRoutine() {
  SetAlpha(m_closeButtonBack, 0.f);
  SetAlpha(m_closeButtonCenter, 0.f);
  SetTouchable(m_closeButtonBack, false);
  SetTouchable(m_closeButtonCenter, false);
  co_await Wait::Seconds(2.f);
  float a = 0.f;
  while (a < 1.f) {
    co_await Wait::NextFrame();
    a = std::min(1.f, a + 2.f * static_cast<float>(world().time().deltaTime));
    SetAlpha(m_closeButtonBack, a);
    SetAlpha(m_closeButtonCenter, a);
  }
  SetTouchable(m_closeButtonBack, true);
  SetTouchable(m_closeButtonCenter, true);
}

bool PassiveIncomePopup::RefusesPress() const {
  // A payment under way, or a video showing or just over: the press is not a choice.
  return TolmarAdsManagerProxy::CantShowByTimerOrUnderShowing(const_cast<World&>(world())) || IsPaying() || paid_;
}

// Pays at once when the tripling is free; otherwise the reward waits for the video's callback.
void PassiveIncomePopup::OnCollectClick() {
  if (RefusesPress()) return;
  if (m_isFreeCollectX3) {
    SetTouchable(m_collectX3, true);
    X3Reward();
    return;
  }
  // The video ends later, when the popup may be gone, so the callbacks hold a Ref and check it
  // before use.
  Ref<PassiveIncomePopup> self = ref<PassiveIncomePopup>();
  TolmarAdsManagerProxy::TryShowRewardedVideo(
      world(), nullptr, nullptr,
      [self] {
        if (PassiveIncomePopup* p = self.get()) p->X3Reward();
      },
      // A video that fails to show leaves both choices open.
      [self](const AdError&) {
        if (PassiveIncomePopup* p = self.get()) {
          if (p->m_collectX3) p->m_collectX3->gameObject().SetActive(true);
          if (p->m_collectButton && p->isShowed_) p->m_collectButton->gameObject().SetActive(true);
        }
      },
      "offline_income");
}

// Does not ask RefusesPress, because a video still counted as showing or just over would then
// block its own reward.
void PassiveIncomePopup::X3Reward() {
  if (paid_ || IsPaying()) return;  // a late second payout of the same video
  m_IncomeValue = static_cast<double>(m_income) * 3.0;
  SendGet("multiply", m_IncomeValue);
  StartFlyItemsFrom(m_collectX3 ? &m_collectX3->gameObject() : nullptr);
}

// Serves the plain button and the close button alike, so closing also pays. An income of 120 pays
// 120 here and 360 through X3Reward.
void PassiveIncomePopup::OnCloseClick() {
  if (RefusesPress()) return;
  m_IncomeValue = static_cast<double>(m_income);
  SendGet("default", m_IncomeValue);
  StartFlyItemsFrom(m_collectButton ? &m_collectButton->gameObject() : nullptr);
}

// Sent when the choice is made, before the coins are added.
void PassiveIncomePopup::SendGet(const char* action, double amount) {
  if (TolmarAdsAnalytics* hub = TolmarAdsAnalytics::Instance(world()))
    hub->CustomEvent("offline_income_get", Json{{"action", action}, {"amount", static_cast<std::int64_t>(amount)}},
                     AnalyticsType::AppMetrica);
}

// Paying comes before hiding on both routes, so HideEvent is raised after the payout. The
// callbacks hold a Ref because the coins may outlast the popup.
void PassiveIncomePopup::StartFlyItemsFrom(GameObject* from) {
  Ref<PassiveIncomePopup> self = ref<PassiveIncomePopup>();
  auto first = [self] {
    if (PassiveIncomePopup* p = self.get()) p->ApplyPassiveIncome();
  };
  auto last = [self] {
    if (PassiveIncomePopup* p = self.get()) p->Hide();
  };
  FlyItemsSpawner* spawner = m_flyItemsSpawner;
  if (!spawner || !spawner->gameObject().activeInHierarchy()) {
    // Without the coins flying the amount is still paid.
    first();
    last();
    return;
  }
  // The spawner has to know its start and finish before Play.
  spawner->eFlyItemStartPositionType = EFlyItemStartPositionType::transformAnchor;
  spawner->StartPositionTransformAnchor = from ? from : &Panel();
  spawner->eFlyItemFinishPositionType = EFlyItemFinishPositionType::coinsCounter;
  spawner->Play(first, last);
}

void PassiveIncomePopup::ApplyPassiveIncome() {
  if (paid_) return;
  // Set before anything else, so a repeated callback cannot pay again.
  paid_ = true;
  if (!user_ || !workshop_) {
    Log::Error("PassiveIncomePopup: no player or workshop to pay the income to");
    return;
  }
  auto coins = std::make_shared<CoinsCurrency>();
  coins->SetValue(m_IncomeValue);
  user_->AddItem(coins);
  // Moved to now before the saves below, so the saved workshop carries the new start time.
  workshop_->Data().StartProduceTime = ToTickTime(world().clock().UtcNow());
  // Without a storage the save is skipped, and the change stays in memory.
  if (saveWorkshop_.storage) saveWorkshop_.Create()->Execute();
  if (saveUser_.storage) saveUser_.Create()->Execute();
}

// The flag is cleared and the fades are stopped before HideEvent, so a listener can call Show
// again straight away.
void PassiveIncomePopup::Hide() {
  isShowed_ = false;
  StopRoutine(plain_);
  StopRoutine(close_);
  Panel().SetActive(false);
  HideEvent();
}

// Writes the scale each frame, so a scale set on these buttons elsewhere does not last.
void PassiveIncomePopup::Update() {
  // Press feedback: a held control shrinks.
  for (Component* c : {static_cast<Component*>(PressOf(m_collectX3Press, m_collectX3)),
                       static_cast<Component*>(PressOf(m_collectButtonPress, m_collectButton)),
                       static_cast<Component*>(m_closeButtonPress)}) {
    auto* b = static_cast<UiButton*>(c);
    if (!b) continue;
    // A button that is not interactable keeps its full size even while held.
    const float s = b->pressed() && b->interactable ? kPressedScale : 1.f;
    b->transform().SetLocalScale(glm::vec3(s, s, 1.f));
  }
}

}  // namespace fw
