#pragma once
// The fortune wheel on the victory screen: a ring of segments, each holding
// a gift (coins or a workshop character). A spin's prize is drawn before the
// wheel turns; the wheel turns whole circles and eases out with the prize's
// segment under the pointer, hands the prize over and marks it taken. Paid
// wheels cost a rewarded video per spin and can be closed; free wheels are
// left by using up their spins.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object_ref.h"
#include "engine/log/call_journal.h"
#include "engine/random/random.h"
#include "frame/loading/loading.h"
#include "meta/gifts.h"
#include "meta/user_commands.h"
#include "wheel/wheel_config.h"

namespace fw {

class Animator;
class AssetLibrary;
class FlyItemsSpawner;
class GameObject;
class ParticleSystem;
class UiButton;
class UiImage;
class UiText;
class User;

// What the composition root hands to the wheel's components.
struct WheelServices {
  WheelTables* tables = nullptr;  // shared: a free wheel made paid stays paid
  const GiftsResources* gifts = nullptr;
  User* user = nullptr;
  SaveUserCommand::Factory saveUser;
};

// One segment's content.
class WheelItem : public Component {
  FW_COMPONENT(WheelItem)
 public:
  GetGift* m_getGift = nullptr;  // the applier of this item kind, on the template
  ParticleSystem* m_explodeEffect = nullptr;
  ParticleSystem* m_shineEffect = nullptr;
  UiImage* m_image = nullptr;
  float m_delayBetweenEffects = 0.2f;

  float Weight() const { return m_weight; }
  int WheelStep() const { return m_wheelStep; }
  GetGift* GetGiftApplier() const { return m_getGift; }
  const std::shared_ptr<GiftConfig>& GiftConfigOf() const { return m_config; }
  bool applied() const { return m_applied; }
  GameObject* check() const { return m_check.get(); }

  virtual void Initialize(std::shared_ptr<GiftConfig> config, float weight, int wheelStep,
                          const GiftsResources* gifts);
  virtual void Clear();
  virtual void UpdateItem();
  virtual void ShowFX();
  // Pays the gift once; later calls do nothing.
  virtual void Apply();

 protected:
  Routine Effects();
  std::shared_ptr<GiftConfig> m_config;
  float m_weight = 0.f;
  int m_wheelStep = 0;
  bool m_applied = false;
  Ref<GameObject> m_check;  // the taken mark: "check" beside the item
  RoutineHandle effects_;
};

// Coins: the amount is written on the segment.
class CoinsItem : public WheelItem {
  FW_COMPONENT(CoinsItem)
 public:
  UiText* m_amount = nullptr;
  void Initialize(std::shared_ptr<GiftConfig> config, float weight, int wheelStep,
                  const GiftsResources* gifts) override;
  void UpdateItem() override;
};

// Item gifts: the gift's icon only.
class SkinItem : public WheelItem {
  FW_COMPONENT(SkinItem)
};

class CharacterWheelItem : public SkinItem {
  FW_COMPONENT(CharacterWheelItem)
};

// The turning disc: the segments' wedges and the anchors of their contents
// follow `angle` (degrees, counter-clockwise, as the wheel turns on screen).
class WheelCircle : public Component {
  FW_COMPONENT(WheelCircle)
 public:
  std::vector<UiImage*> segments;    // wedges, segment order, clockwise from the top
  std::vector<GameObject*> anchors;  // the segments' content anchors, segment order
  float anchorRadius = 250.f;        // reference units from the centre

  float angle() const { return angle_; }
  void SetAngle(float degrees);

 protected:
  void Awake() override { SetAngle(angle_); }

 private:
  float angle_ = 0.f;
};

class FortuneWheelManager : public Component, public CallJournal {
  FW_COMPONENT(FortuneWheelManager)
 public:
  Animator* m_MainAnimator = nullptr;
  UiButton* m_CloseButton = nullptr;
  Animator* m_CloseButtonAnimator = nullptr;
  float m_CloseButtonAppearanceDelay = 2.f;
  UiButton* TurnButton = nullptr;
  UiText* m_spinButtonText = nullptr;
  Animator* TurnButtonAnimator = nullptr;
  GameObject* TurnButtonAdIcon = nullptr;
  WheelCircle* Circle = nullptr;
  std::vector<GameObject*> m_rootPoints;
  GameObject* m_coinsTemplate = nullptr;      // carries a CoinsItem
  GameObject* m_characterTemplate = nullptr;  // carries a CharacterWheelItem
  int m_fullCircles = 5;
  float m_maxLerpRotationTime = 3.f;
  GameObject* m_Camera3DTransform = nullptr;
  UI3DObject* m_RewardUI3DObject = nullptr;
  Animator* m_RewardAnimator = nullptr;
  ParticleSystem* m_RewardOpenParticleSystem = nullptr;
  GameObject* m_RewardCard = nullptr;  // the prize card over the wheel
  UiImage* m_RewardIcon = nullptr;     // the prize's icon on the card
  UiText* m_RewardText = nullptr;
  FlyItemsSpawner* m_FlyItemsSpawner = nullptr;  // the scene's when not set

  Event<> OnSpinnedEvent, OnDisapearanceEvent, OnCantClaimEvent;

  void Inject(const WheelServices& services) { services_ = services; }

  void Configure(int level);
  void TurnWheel();
  void OnHideButtonClicked() { Hide(true); }
  void Hide(bool isAnimated);
  void OnAnimationHideFinished();

  WheelGiftConfig* GetWheelGiftConfig() const { return m_config; }
  const WheelGiftConfig::PostLevelWheels* wheel() const { return hasWheel_ ? &m_postLevelWheels : nullptr; }
  int spins() const { return m_CurrentSpinsCount; }
  int spinLimit() const;
  bool turning() const { return rotationStarted_; }
  bool IsRewardVideoUnderShowing() const { return underShowing_; }
  bool showingReward() const { return rewardModelShown_; }
  // The close button has come for the spin now offered (paid wheels).
  bool closeButtonAppeared() const { return closeAppeared_; }
  float finalAngle() const { return finalAngle_; }
  float startAngle() const { return startAngle_; }
  // The prize of the spin under way or just made: the segment, -1 for none.
  int targetSegment() const { return targetSegment_; }
  size_t itemsLeft() const { return draw_.items.size(); }
  const std::vector<Ref<WheelItem>>& items() const { return m_wheelItemsList; }
  const WheelDraw& draw() const { return draw_; }
  // The draw of the next spin, [0, 1]; the world's generator when unset.
  std::function<float()> drawChance;

 protected:
  void Awake() override;
  void OnEnable() override;
  void Update() override;

 private:
  void RewardedTurnWheel();
  void GiveAwardByAngle();
  void RefreshSpinText();
  void SendWheelShow();
  void SetCloseInteractable(bool on);
  void SetSpinActive(bool on);
  WheelItem* ItemFor(float key) const;
  Routine RewardModel(std::shared_ptr<GiftConfig> gift);
  Routine HideLater();
  Routine CloseButtonLater();
  // Takes the close button away until its delay has passed again.
  void HideCloseButton();

  WheelServices services_;
  // The wheel's own stream: its draws leave the game's other draws as they were.
  Random random_;
  WheelGiftConfig* m_config = nullptr;
  int m_currentConfigIndex = 0;
  WheelGiftConfig::PostLevelWheels m_postLevelWheels;
  bool hasWheel_ = false;
  std::vector<Ref<WheelItem>> m_wheelItemsList;
  std::vector<std::pair<float, Ref<WheelItem>>> m_wheelItems;  // insertion order: segment order
  WheelDraw draw_;
  int m_CurrentSpinsCount = 0;
  bool hasTarget_ = false;
  float targetKey_ = 0.f;
  int targetSegment_ = -1;
  Ref<WheelItem> targetItem_;
  bool rotationStarted_ = false;
  float startAngle_ = 0.f, finalAngle_ = 0.f, elapsed_ = 0.f, currentAngle_ = 0.f;
  bool underShowing_ = false;
  bool wheelShownSent_ = false;
  bool rewardModelShown_ = false;
  bool closeAppeared_ = false;  // the paid wheel's close button came for this offer
  RoutineHandle rewardModel_, hide_, closeButton_;
  Event<>::Token turnClick_ = 0, closeClick_ = 0;
};

// The bar of the victory screen that fills towards the next wheel.
class WheelProgressBar : public Component {
  FW_COMPONENT(WheelProgressBar)
 public:
  const WheelGiftConfig* m_config = nullptr;  // handed in by the victory panel
  GameObject* m_check = nullptr;
  UiImage* m_progress = nullptr;
  GameObject* m_disabled = nullptr;
  UiText* m_progressPercent = nullptr;
  float m_startFillLevel = 0.f, m_endFillLevel = 0.f;

  void Show(int currentLevel, float fillTime, std::function<void()> onFinished, bool crossEnable, bool checkEnable);
  bool filling() const { return IsRunning(fill_); }

 private:
  Routine Fill(float fillTime, std::function<void()> onFinished);
  RoutineHandle fill_;
};

// The wheel's loading step: loads its scenes in list order, not awaited.
class LoadingFortuneWheel : public Loading {
  FW_COMPONENT(LoadingFortuneWheel)
 public:
  void Run() override;
  bool ran() const { return running_ != nullptr; }

 private:
  std::shared_ptr<MacroCommand> running_;  // kept until the world ends
};

}  // namespace fw
