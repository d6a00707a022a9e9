/*
 * Runs the prize wheel from building its segments to paying out and hiding, and also drives the
 * progress bar and the scene loading step. Configure copies a wheel's data, fills the segments and
 * builds the draw; TurnWheel checks a press and, on a paid wheel, puts a rewarded video before the
 * spin. RewardedTurnWheel then fixes the prize and final angle, Update turns the disc there over
 * several frames, and GiveAwardByAngle pays. The segment key, an angle in degrees, links the draw,
 * the item list and the disc. The flags underShowing_, rotationStarted_ and rewardModelShown_ keep
 * these stages from overlapping.
 */
#include "wheel/fortune_wheel.h"

#include <fmt/format.h>

#include <cmath>

#include "ads/tolmar_ads_analytics.h"
#include "ads/tolmar_ads_manager.h"
#include "engine/animation/animator.h"
#include "engine/assets/asset_library.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/prefs/preferences.h"
#include "engine/random/random.h"
#include "engine/render/particle_system.h"
#include "engine/routines/routine.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "meta/fly_items.h"
#include "meta/number_text.h"
#include "meta/user.h"
#include "workshop/character.h"

namespace fw {

namespace {
// Null is accepted because the effect fields default to null, so a component can go without its
// particles.
void Restart(ParticleSystem* p) {
  if (!p) return;
  p->Clear();
  p->Play();
}
void Stop(ParticleSystem* p) {
  if (!p) return;
  p->Stop();
  p->Clear();
}
// Without an analytics hub in the world the event is dropped and play goes on.
void SendEvent(World& world, const char* name, Json params) {
  if (TolmarAdsAnalytics* hub = TolmarAdsAnalytics::Instance(world))
    hub->CustomEvent(name, std::move(params), AnalyticsType::AppMetrica);
}
}  // namespace

// ---- segment items ---------------------------------------------------------------------

void WheelItem::Initialize(std::shared_ptr<GiftConfig> config, float weight, int wheelStep,
                           const GiftsResources* gifts) {
  // The reset comes first, so an item set up a second time does not carry over the taken state of
  // its last gift.
  Clear();
  m_weight = weight;
  m_config = std::move(config);
  m_wheelStep = wheelStep;
  // When the catalogue has no small icon for this gift, the image keeps the sprite it already had.
  if (m_image && gifts && m_config)
    if (auto icon = gifts->GetItemSmallIconSprite(m_config->m_id)) m_image->sprite = *icon;
  // The taken mark is not part of the item itself. It is looked up by name among the children of
  // the same parent, so the item must already be placed under its segment anchor, and renaming
  // "check" in the scene breaks the link.
  if (Transform* parent = transform().parent())
    for (Transform* sibling : parent->children())
      if (sibling->gameObject().name() == "check") m_check = sibling->gameObject().ref();
  SetActive(m_check.get(), false);
  Stop(m_explodeEffect);
  Stop(m_shineEffect);
}

void WheelItem::Clear() {
  m_applied = false;
  SetActive(m_check.get(), false);
}

// Does nothing until Apply has raised m_applied, so callers must call Apply first and UpdateItem
// second.
void WheelItem::UpdateItem() {
  if (!m_applied) return;
  if (m_image) m_image->gameObject().SetActive(false);
  SetActive(m_check.get(), true);
  Stop(m_explodeEffect);
  Stop(m_shineEffect);
}

// Going through effects_ ties a repeated call to the same handle, rather than leaving two delayed
// sequences to run side by side.
void WheelItem::ShowFX() { RestartRoutine(effects_, Effects()); }

Routine WheelItem::Effects() {
  if (m_explodeEffect) m_explodeEffect->Play();
  co_await Wait::Seconds(m_delayBetweenEffects);
  if (m_shineEffect) m_shineEffect->Play();
}

// The flag goes up before the gift is paid, so a call that comes back in during payment returns at
// once. It goes up even when there is no applier or config, and the segment then still counts as
// taken.
void WheelItem::Apply() {
  if (m_applied) return;
  m_applied = true;
  if (m_getGift && m_config) m_getGift->Apply(*m_config);
}

void CoinsItem::Initialize(std::shared_ptr<GiftConfig> config, float weight, int wheelStep,
                           const GiftsResources* gifts) {
  // The config is passed on as a copy, not moved, because it is read again below for the amount.
  WheelItem::Initialize(config, weight, wheelStep, gifts);
  if (const auto* coins = dynamic_cast<const CoinsGiftConfig*>(config.get()); coins && m_amount)
    m_amount->text = DoubleText(coins->m_value);
}

// The amount is a separate object from the icon the base class hides, so it has to be hidden here
// too, under the same m_applied condition.
void CoinsItem::UpdateItem() {
  if (m_applied && m_amount) m_amount->gameObject().SetActive(false);
  WheelItem::UpdateItem();
}

// ---- the disc ----------------------------------------------------------------------------

void WheelCircle::SetAngle(float degrees) {
  angle_ = degrees;
  transform().SetLocalEulerAngles(glm::vec3(0.f, 0.f, degrees));
  // The longer list sets the number of segments, so wedges and anchors share one spacing even if
  // one list is short. With 8 entries each segment spans 45 degrees.
  const size_t n = std::max(segments.size(), anchors.size());
  if (n == 0) return;
  const float segment = 360.f / static_cast<float>(n);
  for (size_t i = 0; i < segments.size(); ++i) {
    if (!segments[i]) continue;
    segments[i]->fillMethod = FillMethod::Radial360;
    segments[i]->fillOrigin = UiImage::Top;
    segments[i]->fillClockwise = true;
    segments[i]->fillAmount = 1.f / static_cast<float>(n);
    // Laid out clockwise from the top; the disc turns counter-clockwise.
    segments[i]->fillStartAngle = segment * static_cast<float>(i) - degrees;
  }
  for (size_t i = 0; i < anchors.size(); ++i) {
    if (!anchors[i]) continue;
    auto* rect = anchors[i]->GetComponent<RectTransform>();
    if (!rect) continue;
    // The half step puts the content in the middle of its wedge. For 8 segments, index 2 and a
    // turn of 30 degrees, this is 45 * 2.5 - 30 = 82.5 degrees. Sine goes to x and cosine to y, so
    // that zero is the top and angles grow clockwise, matching the wedges.
    const float a = glm::radians(segment * (static_cast<float>(i) + 0.5f) - degrees);
    rect->anchoredPosition = anchorRadius * glm::vec2(std::sin(a), std::cos(a));
  }
}

// ---- the wheel ---------------------------------------------------------------------------

void FortuneWheelManager::Awake() {
  // Configure draws from random_ and reads m_currentConfigIndex, so Awake has to run before it.
  random_ = world().randomSource().Make(0x5EE1F0A7u);
  m_currentConfigIndex = world().preferences().GetInt("wheel_id", 0);
  RegisterOperation("OnAnimationHideFinished", [this] { OnAnimationHideFinished(); });
  if (TurnButton) TurnButton->onClick.Replace(turnClick_, [this] { TurnWheel(); });
  if (m_CloseButton) m_CloseButton->onClick.Replace(closeClick_, [this] { OnHideButtonClicked(); });
}

void FortuneWheelManager::OnEnable() {
  if (m_MainAnimator) {
    m_MainAnimator->SetTrigger("reset");
    m_MainAnimator->SetTrigger("show");
  }
  if (TurnButtonAnimator) {
    TurnButtonAnimator->SetBool("active", false);
    TurnButtonAnimator->SetTrigger("reset");
  }
  // After the last prize the card and its camera are left on while the wheel hides, so they are
  // switched off here before the wheel is seen again.
  SetActive(m_Camera3DTransform, false);
  SetActive(m_RewardCard, false);
}

// Zero without a config means that no spin is allowed, since TurnWheel refuses once the count
// reaches the limit.
int FortuneWheelManager::spinLimit() const {
  if (!m_config) return 0;
  return m_postLevelWheels.is_free ? m_config->m_maxTurnWheelCountFree : m_config->m_maxTurnWheelCount;
}

// Comparing floats with == works here because Configure stores the very same computed key in
// m_wheelItems and in draw_, and nothing recalculates it later. Returns null for a prize already
// won, as its entry has been erased.
WheelItem* FortuneWheelManager::ItemFor(float key) const {
  for (const auto& [k, item] : m_wheelItems)
    if (k == key) return item.get();
  return nullptr;
}

void FortuneWheelManager::Configure(int level) {
  Record("Configure(" + std::to_string(level) + ")");
  if (!m_FlyItemsSpawner) m_FlyItemsSpawner = world().FindObjectOfType<FlyItemsSpawner>();
  m_CurrentSpinsCount = 0;
  // Items are destroyed through m_wheelItemsList, which keeps won prizes too; m_wheelItems loses
  // an entry with each award and would miss them.
  for (const auto& item : m_wheelItemsList)
    if (item) {
      item->gameObject().SetActive(false);
      world().Destroy(&item->gameObject());
    }
  m_wheelItemsList.clear();
  m_wheelItems.clear();
  draw_.items.clear();
  hasTarget_ = false;
  targetItem_ = {};
  targetSegment_ = -1;
  hasWheel_ = false;
  m_config = nullptr;

  std::vector<WheelGiftConfig>* configs = services_.tables ? &services_.tables->configs : nullptr;
  if (configs && !configs->empty()) {
    const int n = static_cast<int>(configs->size());
    // A saved index is used only while it fits the table. With 3 configs, 0 to 2 are taken as they
    // are, while -1 or 3 leads to a random pick.
    const int index = m_currentConfigIndex >= 0 && m_currentConfigIndex < n ? m_currentConfigIndex
                                                                             : random_.Range(0, n);
    // This points into the shared table's vector, so that vector must not grow or shrink while the
    // wheel is in use.
    m_config = &(*configs)[static_cast<size_t>(index)];
  }
  const int segments = services_.tables ? services_.tables->fortune.wheelSegmentsCount : 8;
  WheelGiftConfig::PostLevelWheels* wheel = m_config ? m_config->ChooseWheel(level, random_) : nullptr;
  if (!wheel) {
    // Returning here leaves hasWheel_ false and the draw empty, which makes both Update and
    // TurnWheel do nothing.
    Log::Error(fmt::format("ERROR: FortuneWheelManager: Configure(level = {}) wheelLevelItem is NULL!", level));
    return;
  }
  m_postLevelWheels = *wheel;
  hasWheel_ = true;
  SetActive(m_coinsTemplate, true);
  SetActive(m_characterTemplate, true);
  for (size_t i = 0; i < m_postLevelWheels.gifts.size(); ++i) {
    const auto& data = m_postLevelWheels.gifts[i];
    auto gift = services_.gifts ? services_.gifts->GetGiftConfig(data.gift_id) : nullptr;
    GameObject* tpl = nullptr;
    if (dynamic_cast<CoinsGiftConfig*>(gift.get()))
      tpl = m_coinsTemplate;
    else if (dynamic_cast<CharacterGiftConfig*>(gift.get()))
      tpl = m_characterTemplate;
    // An unknown gift, or one of another kind, leaves its segment empty.
    if (!tpl || i >= m_rootPoints.size() || !m_rootPoints[i]) continue;
    GameObject* copy = InstantiateUnder(world(), *tpl, &m_rootPoints[i]->transform());
    if (!copy) continue;
    WheelItem* item = copy->GetComponent<WheelItem>();
    if (!item) {
      world().Destroy(copy);
      continue;
    }
    // The applier needs the user and the save command before Apply can pay, so they are handed
    // over while the copy is being set up.
    if (auto* coins = copy->GetComponent<GetCoinsGift>()) {
      coins->m_user = services_.user;
      coins->m_saveUserCommandFactory = services_.saveUser;
    }
    if (auto* character = copy->GetComponent<GetCharacterGift>()) {
      character->m_user = services_.user;
      character->m_saveUserCommandFactory = services_.saveUser;
    }
    if (auto* rect = copy->GetComponent<RectTransform>()) rect->anchoredPosition = glm::vec2(0.f);
    copy->transform().SetLocalEulerAngles(glm::vec3(0.f));
    copy->SetActive(true);
    item->Initialize(gift, static_cast<float>(data.weight), data.wheel_step_for_reward, services_.gifts);
    // The key is the far edge of the segment in degrees: with 8 segments, index 0 gets 45 and
    // index 7 gets 360. It comes from the segment index, not the list position, so a skipped
    // segment leaves a gap and the later keys still match the disc.
    const float key = 360.f / static_cast<float>(segments) * static_cast<float>(i + 1);
    m_wheelItemsList.push_back(item->ref<WheelItem>());
    m_wheelItems.emplace_back(key, item->ref<WheelItem>());
    draw_.items.push_back(WheelOdds{key, static_cast<float>(data.weight), data.wheel_step_for_reward});
  }
  SetActive(m_coinsTemplate, false);
  SetActive(m_characterTemplate, false);
  const bool paid = !m_postLevelWheels.is_free;
  SetActive(TurnButtonAdIcon, paid);
  if (m_CloseButton) m_CloseButton->gameObject().SetActive(paid);
  // Has to follow the loop, since the chances depend on the full set of items.
  draw_.CalculateChances();
  SetSpinActive(true);
  RefreshSpinText();
  if (m_CloseButtonAnimator) m_CloseButtonAnimator->SetTrigger("reset");
  HideCloseButton();
  if (!wheelShownSent_) SendWheelShow();
}

void FortuneWheelManager::SendWheelShow() {
  // Counts from one and names the spin being offered, so the first offer sends 1 while
  // m_CurrentSpinsCount is still 0.
  SendEvent(world(), "wheel_show", Json{{"index", m_CurrentSpinsCount + 1}});
  wheelShownSent_ = true;
}

void FortuneWheelManager::RefreshSpinText() {
  if (m_spinButtonText) m_spinButtonText->text = m_CurrentSpinsCount == 0 ? "SPIN!" : "SPIN AGAIN!";
}

namespace {
// A button that cannot be pressed now is drawn faded, so a press on it reads
// as refused rather than lost.
void ShowPressable(UiButton* button, bool on) {
  if (!button) return;
  button->interactable = on;
  if (auto* image = button->gameObject().GetComponent<UiImage>()) image->color.a = on ? 1.f : 0.45f;
}
}  // namespace

void FortuneWheelManager::SetCloseInteractable(bool on) { ShowPressable(m_CloseButton, on); }

void FortuneWheelManager::SetSpinActive(bool on) {
  if (TurnButtonAnimator) TurnButtonAnimator->SetBool("active", on);
  ShowPressable(TurnButton, on);
}

void FortuneWheelManager::TurnWheel() {
  Record("TurnWheel");
  if (underShowing_) return;
  // The button is off then; a press that still reaches here must not spin
  // a wheel that is turning, showing a prize, used up or empty.
  if (!hasWheel_ || rotationStarted_ || rewardModelShown_ || draw_.empty() || m_CurrentSpinsCount >= spinLimit())
    return;
  const bool paid = !m_postLevelWheels.is_free;
  if (TurnButtonAnimator) TurnButtonAnimator->SetTrigger("press");
  if (paid) {
    TolmarAdsManager* ads = TolmarAdsManager::Instance(world());
    // With no video ready the press ends before any state changes, so the player can simply try
    // again.
    if (!ads || !ads->IsRewardedVideoAvailable()) {
      underShowing_ = false;
      OnCantClaimEvent();
      return;
    }
  }
  // Stays up through the video and the turn, on free wheels too, and blocks further presses.
  // GiveAwardByAngle lowers it when the disc stops; a failed video or a draw without a result
  // lowers it sooner.
  underShowing_ = true;
  // Lets Update report the next offer once this spin is over.
  wheelShownSent_ = false;
  HideCloseButton();
  SetSpinActive(false);
  if (!paid) {
    RewardedTurnWheel();
    return;
  }
  // The video's outcome can arrive much later, so the callbacks hold a Ref and test it before
  // touching the manager.
  const Ref<FortuneWheelManager> self = ref<FortuneWheelManager>();
  TolmarAdsManagerProxy::TryShowRewardedVideo(
      world(),
      [self] {
        if (self) self->underShowing_ = false;
      },
      nullptr,
      [self] {
        if (self) self->RewardedTurnWheel();
      },
      [self](const AdError&) {
        if (self) self->underShowing_ = false;
      },
      "wheel_spin");
}

void FortuneWheelManager::RewardedTurnWheel() {
  elapsed_ = 0.f;
  ++m_CurrentSpinsCount;
  Record("Spin(" + std::to_string(m_CurrentSpinsCount) + ")");
  // Coins are paid when their flying animation calls back, which may still be pending when the
  // next spin starts. Settling the previous prize here, before targetItem_ is replaced, makes sure
  // it is paid; the late callback then finds it applied and pays nothing more.
  if (hasTarget_ && targetItem_) {
    targetItem_->Apply();
    targetItem_->UpdateItem();
  }
  const float r = drawChance ? drawChance() : random_.value();
  const int index = draw_.PickTarget(m_CurrentSpinsCount, r);
  if (index < 0) {
    underShowing_ = false;
    return;
  }
  const int segments = services_.tables ? services_.tables->fortune.wheelSegmentsCount : 8;
  targetKey_ = draw_.items[static_cast<size_t>(index)].key;
  targetItem_ = {};
  if (WheelItem* item = ItemFor(targetKey_)) targetItem_ = item->ref<WheelItem>();
  // Turns the key back into a segment index: with 8 segments, 135 / 45 = 3, less one gives segment
  // 2. Rounding matters because a quotient a hair below 3 would otherwise be cut to 2 and name the
  // wrong segment.
  targetSegment_ = static_cast<int>(std::lround(targetKey_ / (360.f / static_cast<float>(segments)))) - 1;
  hasTarget_ = true;
  rotationStarted_ = true;
  finalAngle_ = WheelRotation::FinalAngle(targetKey_, m_fullCircles, segments);
  OnSpinnedEvent();
}

void FortuneWheelManager::Update() {
  if (!hasWheel_) return;
  const int limit = spinLimit();
  // Button states are worked out again on each update, so a stage that ends need only clear its
  // flag for the spin button to return.
  if (rewardModelShown_ || rotationStarted_ || draw_.empty()) {
    SetCloseInteractable(false);
    SetSpinActive(false);
  } else if (m_CurrentSpinsCount < limit) {
    RefreshSpinText();
    // A paid wheel's close button comes some time after a spin is offered,
    // so the offer is seen before it can be waved away; not while one is paid for.
    if (m_CloseButton && !m_postLevelWheels.is_free && !closeAppeared_ && !underShowing_ && !IsRunning(closeButton_))
      RestartRoutine(closeButton_, CloseButtonLater());
    if (m_CloseButton) ShowPressable(m_CloseButton, m_CloseButton->gameObject().activeSelf() && closeAppeared_);
    // The event marks the change from off to on, so this has to be read before SetSpinActive
    // switches the button on below.
    const bool spinOff = TurnButtonAnimator && !TurnButtonAnimator->GetBool("active");
    if (spinOff && !wheelShownSent_ && !underShowing_) SendWheelShow();
    if (!underShowing_) SetSpinActive(true);
  } else {
    SetCloseInteractable(false);
    SetSpinActive(false);
  }
  if (!rotationStarted_) return;
  elapsed_ += world().time().deltaTime;
  // Time normally ends the turn. Setting elapsed_ to the full duration makes x exactly 1 for the
  // last step, however far the frame overshot.
  const bool stop = elapsed_ > m_maxLerpRotationTime || std::abs(currentAngle_ - finalAngle_) < 1e-3f;
  if (stop) {
    rotationStarted_ = false;
    elapsed_ = m_maxLerpRotationTime;
  }
  const float x = m_maxLerpRotationTime > 0.f ? elapsed_ / m_maxLerpRotationTime : 1.f;
  currentAngle_ = startAngle_ + (finalAngle_ - startAngle_) * WheelRotation::Ease(x);
  if (Circle) Circle->SetAngle(currentAngle_);
  if (stop) {
    // Whole circles are dropped so the angle does not grow from spin to spin: 1845 becomes 45, the
    // same position on screen.
    startAngle_ = std::fmod(finalAngle_, 360.f);
    GiveAwardByAngle();
  }
}

void FortuneWheelManager::GiveAwardByAngle() {
  underShowing_ = false;
  // The prize leaves both the item list and the draw before it is paid, so a later spin cannot
  // land on it again.
  for (auto it = m_wheelItems.begin(); it != m_wheelItems.end(); ++it)
    if (it->first == targetKey_) {
      m_wheelItems.erase(it);
      break;
    }
  draw_.Remove(targetKey_);
  WheelItem* target = targetItem_.get();
  if (!target) return;
  target->ShowFX();
  const std::shared_ptr<GiftConfig> gift = target->GiftConfigOf();
  if (!gift) return;
  // Coins fly to the counter and are paid by the first callback. Other gifts, and coins when there
  // is no spawner, are paid at once and shown on the prize card.
  if (dynamic_cast<GetCoinsGift*>(target->GetGiftApplier()) && m_FlyItemsSpawner) {
    m_FlyItemsSpawner->eFlyItemStartPositionType = EFlyItemStartPositionType::transformAnchor;
    m_FlyItemsSpawner->StartPositionTransformAnchor = &target->gameObject();
    m_FlyItemsSpawner->eFlyItemFinishPositionType = EFlyItemFinishPositionType::coinsCounter;
    const Ref<FortuneWheelManager> self = ref<FortuneWheelManager>();
    // A separate Ref is captured because targetItem_ may already name the next spin's prize when
    // the coins land.
    const Ref<WheelItem> item = targetItem_;
    m_FlyItemsSpawner->Play(
        [item] {
          if (!item) return;
          item->Apply();
          item->UpdateItem();
        },
        [self] {
          if (self && !self->rotationStarted_ && (self->draw_.empty() || self->m_CurrentSpinsCount >= self->spinLimit()))
            self->Hide(true);
        });
    SendEvent(world(), "wheel_collect", Json{{"index", m_CurrentSpinsCount}, {"value", gift->GetGiftItem()->Value()}});
    return;
  }
  target->Apply();
  target->UpdateItem();
  SendEvent(world(), "wheel_collect", Json{{"index", m_CurrentSpinsCount}, {"value", gift->m_id}});
  RestartRoutine(rewardModel_, RewardModel(gift));
}

// The gift is taken by value so the shared pointer keeps it alive across the waits. The flag
// blocks spinning for the whole display, about 4 seconds: 0.5 + 0.5 + 3.
Routine FortuneWheelManager::RewardModel(std::shared_ptr<GiftConfig> gift) {
  rewardModelShown_ = true;
  co_await Wait::Seconds(0.5f);
  if (m_MainAnimator) m_MainAnimator->SetTrigger("hide_wheel");
  co_await Wait::Seconds(0.5f);
  bool modelShown = false;
  if (m_RewardUI3DObject) {
    const auto path = GiftsResources::GetItemModelForUIPath(gift->m_id);
    // This text is logged when the gift has no model path, as Setup is then never called to give a
    // reason.
    std::string error = "the gift has no id";
    GameObject* shown = path ? m_RewardUI3DObject->Setup(*path, &error) : nullptr;
    if (shown && shown->activeSelf()) {  // a failed set-up returns the previous, cleared model
      Layers::SetLayerOnAll(*shown, Layers::Index(world(), Layers::UI3D));
      modelShown = true;
    } else {
      Log::Warningf("FortuneWheelManager: no model for {}: {}", gift->ToString(), error);
    }
  }
  SetActive(m_Camera3DTransform, true);
  if (m_RewardCard) {
    m_RewardCard->SetActive(true);
    // The catalogue icon stands in for a model that could not be shown.
    if (m_RewardIcon) {
      m_RewardIcon->gameObject().SetActive(!modelShown);
      if (services_.gifts)
        if (auto icon = services_.gifts->GetItemIconSprite(gift->m_id)) m_RewardIcon->sprite = *icon;
    }
    if (m_RewardText) m_RewardText->text = GiftDisplayName(*gift);
  }
  if (m_RewardAnimator) m_RewardAnimator->SetTrigger("show");
  Restart(m_RewardOpenParticleSystem);
  co_await Wait::Seconds(3.f);
  // With a prize and a spin left the card makes way for the wheel; otherwise the card stays up and
  // the wheel closes a second later.
  if (rotationStarted_ || (!draw_.empty() && m_CurrentSpinsCount < spinLimit())) {
    if (m_RewardAnimator) m_RewardAnimator->SetTrigger("hide");
    SetActive(m_Camera3DTransform, false);
    SetActive(m_RewardCard, false);
    if (m_MainAnimator) m_MainAnimator->SetTrigger("show_wheel");
  } else {
    RestartRoutine(hide_, HideLater());
  }
  rewardModelShown_ = false;
}

Routine FortuneWheelManager::HideLater() {
  co_await Wait::Seconds(1.f);
  Hide(true);
}

Routine FortuneWheelManager::CloseButtonLater() {
  if (m_CloseButtonAppearanceDelay > 0.f) co_await Wait::Seconds(m_CloseButtonAppearanceDelay);
  closeAppeared_ = true;
  SetCloseInteractable(m_CloseButton && m_CloseButton->gameObject().activeSelf());
  if (m_CloseButtonAnimator) m_CloseButtonAnimator->SetBool("active", true);
}

void FortuneWheelManager::HideCloseButton() {
  // A delay still running from the last offer must be stopped, or it would bring the button back
  // during the spin.
  StopRoutine(closeButton_);
  closeAppeared_ = false;
  SetCloseInteractable(false);
  if (m_CloseButtonAnimator) m_CloseButtonAnimator->SetBool("active", false);
}

void FortuneWheelManager::Hide(bool isAnimated) {
  Record(std::string("Hide(") + (isAnimated ? "true" : "false") + ")");
  wheelShownSent_ = false;
  // An animated hide leaves the object active until OnAnimationHideFinished switches it off.
  // Without a main animator it is switched off right here.
  if (isAnimated && m_MainAnimator)
    m_MainAnimator->SetTrigger("hide");
  else
    gameObject().SetActive(false);
  OnDisapearanceEvent();
}

void FortuneWheelManager::OnAnimationHideFinished() {
  gameObject().SetActive(false);
  OnDisapearanceEvent();
}

// ---- the progress bar ---------------------------------------------------------------------

void WheelProgressBar::Show(int currentLevel, float fillTime, std::function<void()> onFinished, bool crossEnable,
                            bool checkEnable) {
  WheelProgress progress;
  // The callback runs even when there is no next wheel to show, so a caller waiting on the bar is
  // not left hanging.
  if (!m_config || !WheelProgressFor(*m_config, currentLevel, &progress)) {
    if (onFinished) onFinished();
    return;
  }
  gameObject().SetActive(true);
  SetActive(m_check, checkEnable);
  SetActive(m_disabled, crossEnable);
  if (m_progress) m_progress->gameObject().SetActive(!crossEnable);
  // The percentage gives way to either mark, while the bar itself is hidden only by the cross.
  if (m_progressPercent) m_progressPercent->gameObject().SetActive(!crossEnable && !checkEnable);
  m_startFillLevel = progress.startFill;
  m_endFillLevel = progress.endFill;
  RestartRoutine(fill_, Fill(fillTime, std::move(onFinished)));
}

Routine WheelProgressBar::Fill(float fillTime, std::function<void()> onFinished) {
  auto show = [this](float fill) {
    if (m_progress) {
      m_progress->fillAmount = fill;
      // A bar fills from its left edge: its right anchor follows the fill.
      if (auto* rect = m_progress->gameObject().GetComponent<RectTransform>()) rect->anchorMax.x = std::clamp(fill, 0.f, 1.f);
    }
    if (m_progressPercent) m_progressPercent->text = WheelPercentText(fill);
  };
  // Progress t runs from 0 to 1. A fill time of 0.5 with frames of 0.1 adds 0.2 a frame; going
  // from 0.25 to 0.5, the bar stands at 0.3 after the first step. A fill time of zero or less adds
  // 2, so the loop ends after one pass.
  for (float t = 0.f; t <= 1.f; t += fillTime > 0.f ? world().time().deltaTime / fillTime : 2.f) {
    show(m_startFillLevel + (m_endFillLevel - m_startFillLevel) * std::clamp(t, 0.f, 1.f));
    co_await Wait::NextFrame();
  }
  // The steps rarely land on exactly 1, so the end value is set once more before the callback
  // runs.
  show(m_endFillLevel);
  if (onFinished) onFinished();
}

// ---- loading -----------------------------------------------------------------------------

void LoadingFortuneWheel::Run() {
  auto sequence = std::make_shared<SequenceCommand>();
  LoadSceneCommand::Factory factory{&world()};
  for (const auto& scene : m_scenes) sequence->Add(factory.Create(scene));
  // Stored before Execute because loading is not awaited: the member keeps the sequence alive
  // after this method returns.
  running_ = sequence;
  sequence->Execute();
}

}  // namespace fw
