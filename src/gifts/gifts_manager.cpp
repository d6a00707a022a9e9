/*
 * Runs the gift window from opening to closing. Show resets the state and subscribes to the box's
 * event, then ShowButtons arms one open button according to the level's row. A free press or a
 * rewarded video starts the box's opening, whose end event leads to OnGiftOpened, which takes the
 * next gift and grants it. NextGiftCheck then offers another round or hides the window. Inject has
 * to precede Show, since the config decides the buttons and the gifts. Tokens and routine handles
 * are reused across rounds, so handlers and timers are replaced instead of piling up.
 */
#include "gifts/gifts_manager.h"

#include <typeinfo>

#include "ads/tolmar_ads_analytics.h"
#include "ads/tolmar_ads_manager.h"
#include "engine/animation/animator.h"
#include "engine/assets/asset_library.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/prefs/preferences.h"
#include "engine/render/particle_system.h"
#include "engine/routines/routine.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "meta/coins_panel_view.h"
#include "meta/fly_items.h"
#include "meta/user.h"

namespace fw {

namespace {
// Without an analytics hub the event is dropped and the window carries on.
void SendEvent(World& world, const char* name, Json params) {
  if (TolmarAdsAnalytics* hub = TolmarAdsAnalytics::Instance(world))
    hub->CustomEvent(name, std::move(params), AnalyticsType::AppMetrica);
}
}  // namespace

GameObject* GiftsManager::Window() { return m_Window ? m_Window : &gameObject(); }

// Reads the object's own active flag, so it can be true while a parent is inactive.
bool GiftsManager::windowShown() const {
  const GameObject* w = m_Window ? m_Window : &gameObject();
  return w->activeSelf();
}

bool GiftsManager::CanShowGiftWindow(int completedLevelIndex) const {
  return services_.config && services_.config->CanShowGiftWindow(completedLevelIndex);
}

void GiftsManager::Awake() { random_ = world().randomSource().Make(0x61F75EEDu); }

// Both handlers capture a bare this, so they must come off before the component goes; the coins
// panel may belong to another part of the scene and live longer.
void GiftsManager::OnDestroy() {
  if (m_GiftAnimatorEventListener) m_GiftAnimatorEventListener->OnGiftOpenFinishedEvent.Remove(listenerToken_);
  if (m_CoinsPanelView) m_CoinsPanelView->OnShowCoinsBarEvent.Remove(coinsBarToken_);
}

// The handler goes along with the visibility, so a hidden button cannot start a gift. A null anim
// leaves the animator's state alone, which is how the calls in this class use it.
void GiftsManager::HideButton(UiButton* button, Animator* anim, Event<>::Token& token) {
  if (anim) anim->SetBool("active", false);
  if (!button) return;
  button->onClick.Remove(token);
  button->gameObject().SetActive(false);
}

// Counterpart of HideButton. Replace works through the caller's token, so arming the same button
// every round keeps one handler on it. The press animation is triggered before the handler runs,
// because the handler may hide the button.
void GiftsManager::ArmButton(UiButton* button, Animator* anim, Event<>::Token& token, std::function<void()> handler) {
  if (!button) return;
  button->gameObject().SetActive(true);
  button->interactable = true;
  button->onClick.Replace(token, [anim, handler = std::move(handler)] {
    if (anim) anim->SetTrigger("press");  // a press always shows
    handler();
  });
  if (anim) {
    anim->SetTrigger("reset");
    anim->SetBool("active", true);
  }
}

// Touches the animators only; objects and click handlers stay as they are until HideButton or
// Hide(false).
void GiftsManager::SetOpenButtonsActive(bool on) {
  for (Animator* a : {m_OpenButtonAnimator, m_OpenAgainButtonAnimator, m_OpenFreeButtonAnimator})
    if (a) a->SetBool("active", on);
}

void GiftsManager::Show(int completedLevel, std::function<void()> onGiftOpened,
                        std::function<void()> onGiftWindowClosed) {
  Record("Show(" + std::to_string(completedLevel) + ")");
  onGiftOpened_ = std::move(onGiftOpened);
  onGiftWindowClosed_ = std::move(onGiftWindowClosed);
  m_CompletedLevel = completedLevel;
  m_isCoinsBarVisible = false;
  // A panel or spawner found here is kept, so later calls skip the search.
  if (!m_CoinsPanelView) m_CoinsPanelView = world().FindObjectOfType<CoinsPanelView>();
  if (!m_FlyItemsSpawner) m_FlyItemsSpawner = world().FindObjectOfType<FlyItemsSpawner>();
  if (m_CoinsPanelView)
    m_CoinsPanelView->OnShowCoinsBarEvent.Replace(coinsBarToken_, [this](bool shown) { OnCoinsBar(shown); });
  if (m_GiftAnimatorEventListener)
    m_GiftAnimatorEventListener->OnGiftOpenFinishedEvent.Replace(listenerToken_, [this] { OnGiftOpened(); });
  m_OpenedGiftsCount = 0;
  Window()->SetActive(true);
  if (m_RewardCard) m_RewardCard->SetActive(false);
  // Every button starts hidden and without a handler, so nothing from an earlier showing can be
  // pressed before ShowButtons picks one.
  HideButton(m_OpenButton, nullptr, openToken_);
  HideButton(m_OpenAgainButton, nullptr, againToken_);
  HideButton(m_OpenFreeButton, nullptr, freeToken_);
  HideButton(m_CloseButton, nullptr, closeToken_);
  RestartRoutine(prizeScale_, PrizeScale());
  if (m_GiftBoxAnimator) {
    m_GiftBoxAnimator->SetTrigger("reset");
    m_GiftBoxAnimator->SetTrigger("forceIdle");
  }
  if (m_RewardAnimator) m_RewardAnimator->SetTrigger("reset");
  ShowButtons(false, true);
  SendEvent(world(), "gift_show", Json{{"index", 1}});
}

// Follows the curve over its own length, taken from the x of the last key, which is why an empty
// curve has to leave first. With a length of 0.5 and frames of 0.2 s it samples 0, 0.2 and 0.4,
// and the line after the loop then sets the value at exactly 0.5, so the final scale does not
// depend on the frame rate.
Routine GiftsManager::PrizeScale() {
  if (!m_Prize || m_PrizeScaleCurve.keys.empty()) co_return;
  const float length = m_PrizeScaleCurve.keys.back().x;
  for (float t = 0.f; t < length; t += world().time().deltaTime) {
    m_Prize->transform().SetLocalScale(glm::vec3(m_PrizeScaleCurve.Evaluate(t)));
    co_await Wait::NextFrame();
  }
  m_Prize->transform().SetLocalScale(glm::vec3(m_PrizeScaleCurve.Evaluate(length)));
}

// Arms exactly one of the three open buttons. Both arguments are remembered because the video
// callbacks need them later to repeat the offer or restart the close delay.
void GiftsManager::ShowButtons(bool isAgain, bool withShowCloseBtnDelay) {
  Record(std::string("ShowButtons(") + (isAgain ? "again" : "first") + ")");
  m_showButtonsIsAgain = isAgain;
  m_withShowCloseBtnDelay = withShowCloseBtnDelay;
  HideButton(m_OpenButton, nullptr, openToken_);
  HideButton(m_OpenAgainButton, nullptr, againToken_);
  HideButton(m_OpenFreeButton, nullptr, freeToken_);
  const PostLevelGifts* row = services_.config ? services_.config->FindRow(m_CompletedLevel, random_) : nullptr;
  // A free row wins over isAgain and only changes the caption; a null row falls through to the
  // video buttons.
  if (row && row->is_free) {
    ArmButton(m_OpenFreeButton, m_OpenFreeButtonAnimator, freeToken_, [this] { OnFreeOpen(); });
    if (m_OpenFreeButtonText) m_OpenFreeButtonText->text = isAgain ? "ONE MORE!" : "OPEN!";
  } else if (isAgain) {
    ArmButton(m_OpenAgainButton, m_OpenAgainButtonAnimator, againToken_, [this] { OnVideoOpen(); });
  } else {
    ArmButton(m_OpenButton, m_OpenButtonAnimator, openToken_, [this] { OnVideoOpen(); });
  }
  StopRoutine(closeButton_);
  if (m_CloseButton)
    m_CloseButton->onClick.Replace(closeToken_, [this] {
      if (m_CloseButtonAnimator) m_CloseButtonAnimator->SetTrigger("press");
      Hide(true);
    });
  // Restarting through the same handle leaves one pending appearance of the close button, and a
  // delay of 0 skips the wait.
  RestartRoutine(closeButton_, CloseButtonLater(withShowCloseBtnDelay ? m_CloseBtnShowDelay : 0.f));
}

void GiftsManager::ShowCloseButtonNow() {
  if (!m_CloseButton) return;
  m_CloseButton->gameObject().SetActive(true);
  if (m_CloseButtonAnimator) {
    // The button takes its place from the last known coins bar state: up while the bar is hidden,
    // down while it shows. Later changes arrive through OnCoinsBar.
    m_CloseButtonAnimator->SetBool("isUp", !m_isCoinsBarVisible);
    m_CloseButtonAnimator->SetTrigger("reset");
  }
  m_CloseButton->interactable = true;
}

Routine GiftsManager::CloseButtonLater(float delay) {
  if (delay > 0.f) co_await Wait::Seconds(delay);
  ShowCloseButtonNow();
}

// No gift is granted here. The box animation's end event does that through OnGiftOpened, so the
// reward appears once the box is open.
void GiftsManager::OnFreeOpen() {
  Record("OpenFree");
  // A close button still waiting for its delay must not pop up during the opening.
  StopRoutine(closeButton_);
  SetOpenButtonsActive(false);
  // One press opens one gift.
  HideButton(m_OpenFreeButton, nullptr, freeToken_);
  if (m_GiftBoxAnimator) m_GiftBoxAnimator->SetTrigger("open");
  if (onGiftOpened_) onGiftOpened_();
}

// The close button and its timer are withdrawn before the ad is requested, so the window cannot be
// closed from under a running video.
void GiftsManager::OnVideoOpen() {
  Record("OpenVideo");
  StopRoutine(closeButton_);
  if (m_CloseButton) {
    m_CloseButton->interactable = false;
    if (m_CloseButtonAnimator) m_CloseButtonAnimator->SetTrigger("reset");
    m_CloseButton->gameObject().SetActive(false);
  }
  TolmarAdsManager* ads = TolmarAdsManager::Instance(world());
  if (!ads || !ads->IsRewardedVideoAvailable()) {
    OnCantClaimEvent();
    return;
  }
  // The ad callbacks can run after this component is destroyed, so each one tests this reference
  // before touching it.
  const Ref<GiftsManager> self = ref<GiftsManager>();
  TolmarAdsManagerProxy::TryShowRewardedVideo(
      world(),
      [self] {
        if (self)
          self->RestartRoutine(self->closeButton_,
                               self->CloseButtonLater(self->m_withShowCloseBtnDelay ? self->m_CloseBtnShowDelay : 0.f));
      },
      nullptr,
      [self] {
        if (!self) return;
        // From here on the path matches the free one: buttons off, box opening, and OnGiftOpened
        // at the end of the animation.
        self->SetOpenButtonsActive(false);
        self->HideButton(self->m_OpenButton, nullptr, self->openToken_);
        self->HideButton(self->m_OpenAgainButton, nullptr, self->againToken_);
        if (self->m_GiftBoxAnimator) self->m_GiftBoxAnimator->SetTrigger("open");
        if (self->m_GiftAnimatorEventListener)
          self->m_GiftAnimatorEventListener->OnGiftOpenFinishedEvent.Replace(self->listenerToken_,
                                                                              [s = self.get()] { s->OnGiftOpened(); });
        if (self->onGiftOpened_) self->onGiftOpened_();
      },
      [self](const AdError&) {
        // A failed ad makes the same offer again, first or repeat as before, with the close button
        // back without a delay.
        if (self) self->ShowButtons(self->ShowButtonsIsAgain(), false);
      },
      "gift");
}

// Items are shown, equipped and followed by a timed check; coins are paid by a callback that makes
// the check itself. An empty sequence returns before anything is counted.
void GiftsManager::OnGiftOpened() {
  if (!services_.config) return;
  std::shared_ptr<GiftConfig> gift = services_.config->TakeNextGift(world().preferences());
  if (!gift) return;
  // Kept from before the increment because later callbacks report opened + 1, so the first gift is
  // sent as index 1 even if the counter has moved since.
  const int opened = m_OpenedGiftsCount;
  ++m_OpenedGiftsCount;
  Record("Opened(" + gift->ToString() + ")");
  if (m_OpenParticles) {
    m_OpenParticles->Clear();
    m_OpenParticles->Play();
  }
  auto item = gift->GetGiftItem();
  User* user = services_.user;
  // A missing item or id takes the coins path along with "Coins" itself.
  if (item && item->Id() && *item->Id() != "Coins") {
    bool modelShown = false;
    if (m_RewardView) {
      const auto path = GiftsResources::GetItemModelForUIPath(*item->Id());
      // This text is logged when no model path exists; otherwise Setup has the chance to fill in
      // its own reason.
      std::string error = "the gift has no id";
      GameObject* shown = path ? m_RewardView->Setup(*path, &error) : nullptr;
      if (shown && shown->activeSelf()) {  // a failed set-up returns the previous, cleared model
        Layers::SetLayerOnAll(*shown, Layers::Index(world(), Layers::UI3D));
        modelShown = true;
      } else {
        Log::Warningf("GiftsManager: no model for {}: {}", gift->ToString(), error);
      }
    }
    if (m_RewardCard) m_RewardCard->SetActive(true);
    // The catalogue icon stands in for a model that could not be shown.
    if (m_RewardIcon) {
      m_RewardIcon->gameObject().SetActive(!modelShown);
      // Without a catalogue or a matching icon the image keeps the sprite it had.
      if (services_.gifts)
        if (auto icon = services_.gifts->GetItemIconSprite(gift->m_id)) m_RewardIcon->sprite = *icon;
    }
    if (m_RewardText) m_RewardText->text = GiftDisplayName(*gift);
    if (user) {
      const std::string id = *item->Id();
      user->AddItem(item);
      // One equipped item per kind: the new one takes the place of its kind's.
      std::string old;
      // An item with the new id is passed over, so receiving one that is already equipped leaves
      // old empty and nothing is taken off. The id is copied out, and the list is changed only
      // after the loop has ended.
      for (const auto& e : user->UserModel().EquippedItems)
        if (e && SameKind(*e, *item) && e->Id() && *e->Id() != id) old = *e->Id();
      if (services_.equip) {
        services_.equip.Create(old, id)->Execute();  // saves the player at once
      } else {
        if (!old.empty()) user->UnequipItem(old);
        user->EquipItem(id);
        // The sequence index has moved on already: without this save a gift
        // is lost for good when the app closes before the next one.
        if (services_.saveUser.storage && services_.saveUser.user) services_.saveUser.Create()->Execute();
      }
    }
    if (m_RewardAnimator) {
      // A hide trigger left pending by the previous round would otherwise send the new reward
      // straight out again.
      m_RewardAnimator->ResetTrigger("hide");
      m_RewardAnimator->SetTrigger("show");
    }
    SendEvent(world(), "gift_collect",
              Json{{"index", static_cast<double>(opened + 1)}, {"value", *item->Id()}});
    // The item stays on show for 2 seconds, then the next check runs without a press.
    RestartRoutine(nextGift_, NextGiftLater(2.f));
    return;
  }
  // Coins: paid when the first coin lands.
  const double amount = item ? item->Value() : 0.0;
  const Ref<GiftsManager> self = ref<GiftsManager>();
  // The payment may run long after this method has returned, so it holds the item and the count by
  // value and the window by a checked reference. A missing item still reports an amount of 0 and
  // moves the window on.
  auto pay = [self, item, amount, opened] {
    if (!self) return;
    if (self->services_.user && item) {
      self->services_.user->AddItem(item);
      if (self->services_.saveUser.storage && self->services_.saveUser.user) self->services_.saveUser.Create()->Execute();
    }
    SendEvent(self->world(), "gift_collect", Json{{"index", static_cast<double>(opened + 1)}, {"value", amount}});
    self->NextGiftCheck();
  };
  // With a spawner the payment waits for its callback; without one it happens at once, so the
  // coins do not depend on the effect.
  if (m_FlyItemsSpawner) {
    m_FlyItemsSpawner->eFlyItemStartPositionType = EFlyItemStartPositionType::transformAnchor;
    m_FlyItemsSpawner->StartPositionTransformAnchor = m_FlyStart ? m_FlyStart : &gameObject();
    m_FlyItemsSpawner->eFlyItemFinishPositionType = EFlyItemFinishPositionType::coinsCounter;
    m_FlyItemsSpawner->Play(pay, nullptr);
  } else {
    pay();
  }
}

Routine GiftsManager::NextGiftLater(float delay) {
  co_await Wait::Seconds(delay);
  NextGiftCheck();
}

// With max_gifts_count 2, the first gift leaves the count at 1 and a second round is offered;
// after the second, 2 >= 2 closes the window. No row closes it as well.
void GiftsManager::NextGiftCheck() {
  const PostLevelGifts* row = services_.config ? services_.config->FindRow(m_CompletedLevel, random_) : nullptr;
  if (!row || m_OpenedGiftsCount >= row->max_gifts_count) {
    Hide(true);
    return;
  }
  if (m_RewardAnimator) m_RewardAnimator->SetTrigger("hide");
  if (m_RewardCard) m_RewardCard->SetActive(false);
  RestartRoutine(prizeScale_, PrizeScale());
  if (m_GiftBoxAnimator) m_GiftBoxAnimator->SetTrigger("forceIdle");
  // ShowButtons queues the delayed close button, yet the next call shows it at once, so a player
  // who already has a gift need not wait. The true still matters, as it is remembered for the
  // video callback.
  ShowButtons(true, true);
  ShowCloseButtonNow();
  SendEvent(world(), "gift_show", Json{{"index", m_OpenedGiftsCount + 1}});
}

// The subscription outlasts Hide, hence the check for an inactive window. The state is stored even
// while the close button is hidden, because ShowCloseButtonNow reads it when the button appears.
void GiftsManager::OnCoinsBar(bool shown) {
  if (!Window()->activeInHierarchy()) return;
  m_isCoinsBarVisible = shown;
  if (m_CloseButton && m_CloseButton->gameObject().activeSelf() && m_CloseButtonAnimator)
    m_CloseButtonAnimator->SetTrigger(shown ? "moveDown" : "moveUp");
}

// Closing has two stages. Hide(true) plays the way out and starts HideLater, which calls
// Hide(false) after m_HideWindowDelay; another Hide(true) meanwhile restarts that wait.
// Hide(false) tears everything down at once and is the stage that reports the closing.
void GiftsManager::Hide(bool isAnimate) {
  Record(std::string("Hide(") + (isAnimate ? "true" : "false") + ")");
  if (isAnimate) {
    SetOpenButtonsActive(false);
    if (m_RewardAnimator) m_RewardAnimator->SetTrigger("hide");
    RestartRoutine(hide_, HideLater());
    return;
  }
  for (Animator* a : {m_OpenButtonAnimator, m_OpenAgainButtonAnimator, m_OpenFreeButtonAnimator})
    if (a) {
      a->SetBool("active", false);
      a->SetTrigger("reset");
    }
  HideButton(m_OpenButton, nullptr, openToken_);
  HideButton(m_OpenAgainButton, nullptr, againToken_);
  HideButton(m_OpenFreeButton, nullptr, freeToken_);
  HideButton(m_CloseButton, nullptr, closeToken_);
  StopRoutine(closeButton_);
  // A pending item wait would otherwise run NextGiftCheck and arm buttons on a closed window.
  StopRoutine(nextGift_);
  Window()->SetActive(false);
  // The callback is moved out and both members are cleared before it is called. It may call Show
  // again, and clearing afterwards would wipe the callbacks that Show has just stored. The
  // explicit null is needed because a moved-from std::function has an unspecified state.
  auto closed = std::move(onGiftWindowClosed_);
  onGiftWindowClosed_ = nullptr;
  onGiftOpened_ = nullptr;
  if (closed) closed();
}

Routine GiftsManager::HideLater() {
  co_await Wait::Seconds(m_HideWindowDelay);
  Hide(false);
}

}  // namespace fw
