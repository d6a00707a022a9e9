#pragma once
// The periodic reward's scene components: the view that runs the schedule
// once a second and shows the reward object, the marker that follows the
// object on screen, the collect panel that pays the coins for a rewarded
// video, and the manager that ties the two panels to the record.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object_ref.h"
#include "engine/reactive/disposable.h"
#include "frame/modules_controller.h"
#include "meta/user_commands.h"
#include "periodic_reward/periodic_reward.h"
#include "periodic_reward/periodic_reward_commands.h"

namespace fw {

class Animator;
class Camera;
class FlyItemsSpawner;
class RectTransform;
class UiButton;
class UiImage;
class UiText;
class User;

// What the composition root hands the feature's components.
struct PeriodicRewardServices {
  PeriodicReward* reward = nullptr;
  const PeriodicRewardConfig* config = nullptr;
  SignalBus* signals = nullptr;
  ModulesController* modulesController = nullptr;
  SavePeriodicRewardCommand::Factory savePeriodicRewardCommandFactory;
  OpenPeriodicRewardCommand::Factory openPeriodicRewardCommandFactory;
  User* user = nullptr;
  SaveUserCommand::Factory saveUserCommandFactory;
};

class PeriodicRewardView : public Component {
  FW_COMPONENT(PeriodicRewardView)
 public:
  static constexpr const char* kModuleName = "PeriodicReward";
  static constexpr const char* kTutorialKey = "tutorial";

  ModuleRegistrar* m_moduleRegistrar = nullptr;
  GameObject* m_rewardItem = nullptr;
  Animator* m_rewardItemAnimator = nullptr;  // triggers "show" and "hide"

  void Initialize(const PeriodicRewardServices& services);
  bool IsInitialized() const { return services_.reward != nullptr; }

  bool IsFreeze() const { return m_isFreeze; }
  bool NeedShowReward() const { return m_needShowReward; }
  bool IsTimerRunning() const { return timerRunning_; }
  const PeriodicRewardSchedule* Schedule() const { return schedule_.get(); }

  void ShowRewardItem(bool isShow);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  Routine Timer();
  void OnCurrentRewardChanged();
  void OnShowReward(const ShowRewardSignal& signal);
  void OnOpenReward(const OpenRewardSignal& signal);
  void Save();

  PeriodicRewardServices services_;
  std::unique_ptr<PeriodicRewardSchedule> schedule_;
  std::shared_ptr<SavePeriodicRewardCommand> save_;
  bool m_isFreeze = false;
  bool m_needShowReward = false;
  bool timerRunning_ = false;
  RoutineHandle timer_;
  Event<>::Token changedToken_ = 0;
  Disposable showSubscription_, openSubscription_;
};

// The marker: an arrow that follows the reward object on screen, and the
// button that opens the collect panel.
class PeriodicRewardPanel : public Component {
  FW_COMPONENT(PeriodicRewardPanel)
 public:
  bool m_showArrow = true;
  bool m_showButton = true;
  RectTransform* m_arrowDummy = nullptr;
  GameObject* m_buttonDummy = nullptr;  // carries the UiButton

  void Initialize(PeriodicReward* reward) { reward_ = reward; }
  void ShowPanel();
  void HidePanel();
  void OnRewardItemClick() { OnRewardItemClickEvent(); }
  Event<> OnRewardItemClickEvent;

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void PlaceArrow();
  Camera* camera();
  PeriodicReward* reward_ = nullptr;
  Ref<Camera> m_camera;
  Ref<UiButton> button_;
  Event<>::Token clickToken_ = 0;
};

// The collect panel: the reward's coins for a rewarded video.
class PeriodicRewardInfoPanel : public Component {
  FW_COMPONENT(PeriodicRewardInfoPanel)
 public:
  static constexpr const char* kPlacementPrefix = "get_periodic_reward_";

  UiText* m_rewardCountText = nullptr;
  UiButton* m_getRewardButton = nullptr;
  UiButton* m_closeButton = nullptr;
  GameObject* m_coinsPosition = nullptr;  // where the coins start
  FlyItemsSpawner* m_flyItemsSpawner = nullptr;
  UiImage* m_collect = nullptr;
  UiText* m_incomeText = nullptr;
  float m_timeDelayIncomeX1 = 0.5f;  // seconds before the collect button fades in
  Camera* m_uiCamera = nullptr;      // optional: the spawner's start camera

  void Initialize(const PeriodicRewardServices& services);
  void ShowPanel();
  void HidePanel();
  void HidePanelForce();
  void OnGetRewardClick();
  void OnCloseClick() { HidePanel(); }
  // The rewarded video paid out.
  void GetRewards();
  static std::string Placement(int rewardCount) { return kPlacementPrefix + std::to_string(rewardCount); }
  bool IsFading() const { return IsRunning(fade_); }

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  Routine FadeIn();
  void ApplyReward();
  void Unsubscribe(bool fromAds);
  PeriodicRewardServices services_;
  std::shared_ptr<SaveUserCommand> saveUser_;
  RoutineHandle fade_;
  Event<bool>::Token availabilityToken_ = 0;
  class AdManager* subscribedAds_ = nullptr;
  float collectMaxAlpha_ = -1.f;  // the collect image's own alpha, once read
};

// Shows the marker while a reward is shown, the collect panel when the
// marker is tapped, and hides both when the reward ends.
class PeriodicRewardUiManager : public Component {
  FW_COMPONENT(PeriodicRewardUiManager)
 public:
  PeriodicRewardPanel* m_rewardPanel = nullptr;
  PeriodicRewardInfoPanel* m_rewardInfoPanel = nullptr;

  void Initialize(PeriodicReward* reward) { reward_ = reward; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnCurrentRewardChanged();
  PeriodicReward* reward_ = nullptr;
  Event<>::Token clickToken_ = 0, changedToken_ = 0;
};

// Every press on a button shows: it shrinks a little while held.
class ButtonPressLook : public Component {
  FW_COMPONENT(ButtonPressLook)
 public:
  float pressedScale = 0.92f;

 protected:
  void Awake() override;
  void Update() override;
  void OnDisable() override;

 private:
  Ref<UiButton> button_;
  glm::vec3 restScale_{1.f};
  bool held_ = false;
};

}  // namespace fw
