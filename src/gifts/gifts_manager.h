#pragma once
// The post-level gift window: a closed box the player opens, for free or for
// a rewarded video, to receive the next gift of the sequence (coins flying
// into the counter, or an item shown and equipped at once); a level may allow
// several gifts in a row.
#include <functional>
#include <string>

#include "album/equip_item.h"
#include "engine/animation/animation_clip.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/log/call_journal.h"
#include "engine/random/random.h"
#include "gifts/gifts_config.h"
#include "meta/user_commands.h"

namespace fw {

class Animator;
class CoinsPanelView;
class FlyItemsSpawner;
class GameObject;
class ParticleSystem;
class UI3DObject;
class UiButton;
class UiImage;
class UiText;
class User;

struct GiftsServices {
  const GiftsConfig* config = nullptr;
  const GiftsResources* gifts = nullptr;
  User* user = nullptr;
  SaveUserCommand::Factory saveUser;
  EquipItemAlbumCommand::Factory equip;  // optional: saves and tells the bus
};

// On the box's animated object: its opening clip calls OnGiftOpenFinished.
class GiftAnimatorEventListener : public Component {
  FW_COMPONENT(GiftAnimatorEventListener)
 public:
  Event<> OnGiftOpenFinishedEvent;
  void OnGiftOpenFinished() { OnGiftOpenFinishedEvent(); }

 protected:
  void Awake() override { RegisterOperation("OnGiftOpenFinished", [this] { OnGiftOpenFinished(); }); }
};

class GiftsManager : public Component, public CallJournal {
  FW_COMPONENT(GiftsManager)
 public:
  float m_HideWindowDelay = 0.75f;
  GameObject* m_Window = nullptr;  // what Show activates; this object when unset
  Animator* m_GiftBoxAnimator = nullptr;
  GiftAnimatorEventListener* m_GiftAnimatorEventListener = nullptr;
  Animator* m_RewardAnimator = nullptr;
  UI3DObject* m_RewardView = nullptr;
  UiImage* m_RewardIcon = nullptr;  // the prize's picture on the card
  UiText* m_RewardText = nullptr;
  GameObject* m_RewardCard = nullptr;
  ParticleSystem* m_OpenParticles = nullptr;
  GameObject* m_Prize = nullptr;
  AnimationCurve m_PrizeScaleCurve;
  UiButton* m_OpenButton = nullptr;
  Animator* m_OpenButtonAnimator = nullptr;
  UiButton* m_OpenAgainButton = nullptr;
  Animator* m_OpenAgainButtonAnimator = nullptr;
  UiButton* m_OpenFreeButton = nullptr;
  Animator* m_OpenFreeButtonAnimator = nullptr;
  UiText* m_OpenFreeButtonText = nullptr;
  UiButton* m_CloseButton = nullptr;
  Animator* m_CloseButtonAnimator = nullptr;
  float m_CloseBtnShowDelay = 1.5f;
  CoinsPanelView* m_CoinsPanelView = nullptr;   // the scene's when unset
  FlyItemsSpawner* m_FlyItemsSpawner = nullptr;  // the scene's when unset
  GameObject* m_FlyStart = nullptr;

  Event<> OnCantClaimEvent;

  void Inject(const GiftsServices& services) { services_ = services; }

  bool CanShowGiftWindow(int completedLevelIndex) const;
  void Show(int completedLevel, std::function<void()> onGiftOpened, std::function<void()> onGiftWindowClosed);
  void Hide(bool isAnimate);
  void ShowButtons(bool isAgain, bool withShowCloseBtnDelay);
  bool ShowButtonsIsAgain() const { return m_showButtonsIsAgain; }

  // The box's opening has finished (the listener's event).
  void OnGiftOpened();
  void OnFreeOpen();
  void OnVideoOpen();

  int openedGiftsCount() const { return m_OpenedGiftsCount; }
  bool windowShown() const;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  GameObject* Window();
  void HideButton(UiButton* button, Animator* anim, Event<>::Token& token);
  void ArmButton(UiButton* button, Animator* anim, Event<>::Token& token, std::function<void()> handler);
  void SetOpenButtonsActive(bool on);
  void ShowCloseButtonNow();
  void NextGiftCheck();
  void OnCoinsBar(bool shown);
  Routine PrizeScale();
  Routine CloseButtonLater(float delay);
  Routine NextGiftLater(float delay);
  Routine HideLater();

  GiftsServices services_;
  // The window's own stream: its draws leave the game's other draws as they were.
  Random random_;
  int m_CompletedLevel = 0;
  int m_OpenedGiftsCount = 0;
  bool m_isCoinsBarVisible = false;
  bool m_withShowCloseBtnDelay = false;
  bool m_showButtonsIsAgain = false;
  std::function<void()> onGiftOpened_, onGiftWindowClosed_;
  RoutineHandle closeButton_, nextGift_, hide_, prizeScale_;
  Event<>::Token openToken_ = 0, againToken_ = 0, freeToken_ = 0, closeToken_ = 0, listenerToken_ = 0;
  Event<bool>::Token coinsBarToken_ = 0;
};

}  // namespace fw
