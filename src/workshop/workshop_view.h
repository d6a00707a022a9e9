#pragma once
// The workshop screen's controller: the three upgrade buttons with their
// price displays and their two ways of paying, the scenery spots that follow
// the room and cash machine levels, the characters the cash machine hands
// out, the income counter, and the camera glides in and out of the room.
// The rules it applies live in WorkshopStatusManager, WorkshopUpgrades and
// workshop_view_rules.h; this component puts their answers on objects.
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "album/equip_item.h"
#include "engine/camera/camera_blender.h"
#include "engine/camera/virtual_camera.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object_ref.h"
#include "engine/reactive/disposable.h"
#include "engine/routines/routine.h"
#include "frame/commands/command.h"
#include "frame/modules_controller.h"
#include "meta/gifts.h"
#include "meta/user_commands.h"
#include "workshop/cash_machine.h"
#include "workshop/workshop_commands.h"
#include "workshop/workshop_config.h"
#include "workshop/workshop_status.h"
#include "workshop/workshop_view_rules.h"

namespace fw {

class AssetLibrary;
class IPreferences;
class LayoutGroup;
class NotificationPanelView;
class ParticleSystem;
class UiButton;
class UiImage;
class UiText;

// One upgradable spot (an object tagged "AnchorItem"): the scenery of the
// highest row not above its level, changed when a rise names a row exactly.
class UpdatingEnvironment : public Component {
  FW_COMPONENT(UpdatingEnvironment)
 public:
  enum class TypeEnvironment : int { WorkshopItem = 0, Cashmachine = 1 };

  UpdatingEnvironmentConfig m_configItem;
  TypeEnvironment m_typeEnvironment = TypeEnvironment::WorkshopItem;

  TypeEnvironment EnvironmentType() const { return m_typeEnvironment; }
  void RefreshItem(int level);
  bool LevelUpItem(int level);
  // Destroys the direct children not tagged "AnchorItem".
  void ClearItem();
  // Plays the first particle effect of the current scenery.
  void PlayEffect();
  GameObject* EnvironmentObject() const { return m_environmentObject.get(); }
  // What is wrong with the rows: levels not ascending, a model that does not
  // exist. One line per fault, naming the row.
  std::vector<std::string> CheckData(const AssetLibrary& assets) const;

 private:
  void Spawn(const std::string& model);
  Ref<GameObject> m_environmentObject;
};

template <>
struct EnumNames<UpdatingEnvironment::TypeEnvironment> {
  static constexpr std::array<std::pair<std::string_view, UpdatingEnvironment::TypeEnvironment>, 2> values{
      {{"WorkshopItem", UpdatingEnvironment::TypeEnvironment::WorkshopItem},
       {"Cashmachine", UpdatingEnvironment::TypeEnvironment::Cashmachine}}};
};

struct WorkshopLevelCameraItem {
  int startLevel = 1;
  VirtualCamera* virtualCamera = nullptr;
  template <typename Fields>
  static void Describe(Fields& f) {
    f.Field("startLevel", &WorkshopLevelCameraItem::startLevel)
        .Field("virtualCamera", &WorkshopLevelCameraItem::virtualCamera);
  }
};

// What the composition root hands the view.
struct WorkshopViewServices {
  Workshop* workshop = nullptr;
  User* user = nullptr;
  const GiftsResources* gifts = nullptr;
  SaveWorkshopCommand::Factory saveWorkshopCommandFactory;
  SaveUserCommand::Factory saveUserCommandFactory;
  SignalBus* signals = nullptr;
  ModulesController* modulesController = nullptr;
  EquipItemAlbumCommand::Factory equipItemAlbumCommandFactory;
  // ShowPeriodicRewardCommand(show); none until the periodic reward exists.
  std::function<CommandPtr(bool)> showPeriodicRewardCommandFactory;
  const WorkshopTables* tables = nullptr;
  AssetLibrary* assets = nullptr;
};

class WorkshopView : public Component {
  FW_COMPONENT(WorkshopView)
 public:
  // Scene references.
  ModuleRegistrar* m_moduleRegistrar = nullptr;
  CashMachineCalculation* m_cashMachine = nullptr;
  UiButton* m_buttonUpgrade = nullptr;
  UiButton* m_buttonCashMachine = nullptr;
  UiButton* m_buttonCoef = nullptr;
  UiText* m_textUpgradeLevel = nullptr;
  UiText* m_textCashMachineLevel = nullptr;
  UiText* m_textCoefLevel = nullptr;
  UiText* m_textUpgradePrice = nullptr;
  UiText* m_textCashMachinePrice = nullptr;
  UiText* m_textCoefPrice = nullptr;
  UiImage* m_buttonUpgradeMoneyImage = nullptr;
  UiImage* m_buttonCashMachineMoneyImage = nullptr;
  UiImage* m_buttonCoefMoneyImage = nullptr;
  UiImage* m_buttonUpgradeImage = nullptr;
  UiImage* m_buttonCashMachineImage = nullptr;
  UiImage* m_buttonCoefImage = nullptr;
  GameObject* m_buttonUpgradeRewardUI = nullptr;
  GameObject* m_buttonCashMachineRewardUI = nullptr;
  GameObject* m_buttonCoefRewardUI = nullptr;
  LayoutGroup* m_UpgradeLayoutGroup = nullptr;
  LayoutGroup* m_CashMachineLayoutGroup = nullptr;
  LayoutGroup* m_CoefLayoutGroup = nullptr;
  glm::vec4 m_colorMaxLevelMoney{0.6f, 0.64f, 0.71f, 1.f};
  // The interface draws coloured shapes: a colour stands for each button's
  // maximum-level look.
  glm::vec4 m_colorMaxLevelUpgrade{0.45f, 0.48f, 0.55f, 1.f};
  glm::vec4 m_colorMaxLevelCashMachine{0.45f, 0.48f, 0.55f, 1.f};
  glm::vec4 m_colorMaxLevelCoef{0.45f, 0.48f, 0.55f, 1.f};
  ParticleSystem* m_fxPlayerUpdate = nullptr;  // optional
  UiText* m_incomeCounter = nullptr;
  std::string m_incomeCounterFormat = "{parameter_of_income}";
  UiButton* m_playButton = nullptr;
  VirtualCamera* m_ToGameVirtualCamera = nullptr;
  VirtualCamera* m_WorkshopVirtualCamera = nullptr;
  VirtualCamera* m_WorkshopTransitionVirtualCamera = nullptr;
  std::vector<WorkshopLevelCameraItem> m_WorkshopLevelCameraItems;
  CameraBlenderSettings m_CustomBlenderSettings;

  // Injection; also subscribes to the registrar's module-initialised event.
  void Initialize(const WorkshopViewServices& services);
  bool IsInitialized() const { return services_.workshop != nullptr; }
  // What is wrong with the scene data: the level cameras must start at room
  // level 1 and rise, each with a camera. One line per fault.
  std::vector<std::string> CheckData() const;

  // Upgrade buttons.
  void UpWorkshopLevel() { Upgrade(WorkshopFamily::Room); }
  void UpdateCashMachine() { Upgrade(WorkshopFamily::CashMachine); }
  void UpgradeRewardCoefficient() { Upgrade(WorkshopFamily::Coefficient); }
  // Rewarded-video payouts.
  void OnRewardVideoSuccessRoom() { OnVideoSuccess(WorkshopFamily::Room); }
  void OnRewardVideSuccessCashbox() { OnVideoSuccess(WorkshopFamily::CashMachine); }
  void OnRewardVideSuccessLevelCoefficient() { OnVideoSuccess(WorkshopFamily::Coefficient); }

  void CheckPrise();
  void RefreshItems();
  void LevelUpItems(UpdatingEnvironment::TypeEnvironment type);
  void AddCharacters();
  void ShowCharacter(const std::shared_ptr<IItem>& item, int index);
  void TryShowCharacter();
  void EquipItem(const std::shared_ptr<IItem>& giftItem);

  // Entry, exit and the camera.
  void OnModuleInited();
  void OnModuleShow(ModuleInstance* module);
  void OnModuleHide(ModuleInstance* module);
  void OnPlayBtnClick();
  void OnCloseWorkshopView();
  VirtualCamera* GetCurrentCamera(int workshopLevel) const;
  bool CopyVirtualCamera(int workshopLevel, VirtualCamera* target, bool force);
  static void CopyVirtualCameraData(VirtualCamera* target, const VirtualCamera* source);
  void ResetupVirtualCamera(bool force);

  // The main camera's blender; null until it is found (and after its scene went).
  CameraBlender* cameraBlender();
  // Raised when the player leaves: the bomb scales back with the glide.
  Event<> OnStartHideAnim;

  const WorkshopConfig& Config() const { return services_.tables->workshop; }
  const fw::CashMachineConfig& CashMachineConfig() const { return services_.tables->cashMachine; }
  WorkshopData& Data() { return services_.workshop->Data(); }
  NotificationPanelView* GetNotificationPanelView();
  const ReactiveProperty<bool>& IsShowed() const { return isShowed_; }
  WorkshopStatusManager* StatusManager() { return status_.get(); }
  const std::map<std::string, Ref<GameObject>>& CharacterViews() const { return m_CharacterViewsDictionary; }
  const std::vector<UpdatingEnvironment*>& EnvironmentObjects() const { return m_environmentObjects; }
  bool IsTransitionRunning() const { return IsRunning(activateRoutine_) || IsRunning(deactivateRoutine_); }

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  struct FamilyWidgets {
    UiButton* button;
    UiText* levelText;
    UiText* priceText;
    UiImage* coinIcon;
    UiImage* image;
    GameObject* videoMarker;
    LayoutGroup* layout;
    glm::vec4 maxColour;
  };
  FamilyWidgets Widgets(WorkshopFamily family) const;
  void ShowPrice(WorkshopFamily family, double coins);
  void ShowAllPrices(double coins);
  void RefreshIncomeCounter();
  void Upgrade(WorkshopFamily family);
  void OnVideoSuccess(WorkshopFamily family);
  // The family's steps after a rise; the character hand-out and the
  // coefficient's publication are told apart by `afterEvent`.
  void ExtraSteps(WorkshopFamily family, bool byVideo);
  void SendUpgradeEvent(const FarmUpgradeEvent& event);
  void SaveAll();
  double CoinValue() const;
  Routine ActivateAfterBlend();
  Routine DeactivateAfterBlend();
  Routine ShowAfterTwoFrames();

  WorkshopViewServices services_;
  std::unique_ptr<WorkshopStatusManager> status_;
  std::unique_ptr<WorkshopUpgrades> upgrades_;
  std::shared_ptr<SaveWorkshopCommand> saveWorkshop_;
  std::shared_ptr<SaveUserCommand> saveUser_;
  std::shared_ptr<CoinsCurrency> coins_;
  std::vector<GameObject*> m_environmentsList;
  std::vector<UpdatingEnvironment*> m_environmentObjects;
  std::map<std::string, Ref<GameObject>> m_CharacterViewsDictionary;
  std::vector<Disposable> subscriptions_;
  ReactiveProperty<bool> isShowed_{false};
  Ref<CameraBlender> m_CameraBlender;
  CameraBlenderSettings m_CoreBlenderSettings;
  const VirtualCamera* m_LastVirtualCamera = nullptr;
  RoutineHandle activateRoutine_;
  RoutineHandle deactivateRoutine_;
  RoutineHandle showRoutine_;
  Ref<NotificationPanelView> notificationPanel_;
  Event<>::Token initedToken_ = 0;
  Event<ModuleInstance*>::Token showToken_ = 0, hideToken_ = 0;
  ModuleInstance* subscribedModule_ = nullptr;
  Event<bool>::Token availabilityToken_ = 0;
  class AdManager* subscribedAds_ = nullptr;
  std::vector<CallId> characterCalls_;
  // Each family's button colour as the scene set it, dimmed while the player
  // cannot pay.
  std::map<int, glm::vec4> buttonColours_;
  bool started_ = false;
};

}  // namespace fw
