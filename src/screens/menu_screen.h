#pragma once
// The lobby screen between levels: the level it leads to, a press area that
// starts it, the workshop button with its attention dots (green: the cash
// machine has coins to collect; red: something can be upgraded), the
// settings button and the coin counter. Hidden screens keep their animation
// state, so the next show starts from where the last hide left it.
#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/event.h"
#include "engine/core/object_ref.h"
#include "engine/log/call_journal.h"
#include "meta/user_commands.h"
#include "screens/default_screen.h"

namespace fw {

class Animator;
class CashMachineCalculation;
class CoinsPanelView;
class PointerHandler;
class ProgressionBarUIHelper;
class UiButton;
class UiText;
class User;
class WorkshopView;

// The workshop button's attention dots: red when something can be upgraded
// (it wins), else green when the cash machine has coins to collect.
struct WorkshopDots {
  bool green = false, red = false;
};
WorkshopDots WorkshopButtonDots(bool cashMachineOpenable, bool canUpgrade);

class MenuScreen : public DefaultScreen, public CallJournal {
  FW_COMPONENT(MenuScreen)
 public:
  PointerHandler* playButton = nullptr;
  UiButton* m_GiftShopButton = nullptr;
  Animator* m_GiftShopButtonAnimator = nullptr;
  UiButton* m_rvBonusTimeButton = nullptr;
  Animator* m_rvBonusTimeButtonAnimator = nullptr;
  Animator* screenAnimator = nullptr;
  CoinsPanelView* m_CoinsPanelView = nullptr;
  GameObject* greenPoint = nullptr;
  GameObject* redPoint = nullptr;
  ProgressionBarUIHelper* m_ProgressionBarUIHelper = nullptr;
  UiText* levelText = nullptr;  // "Level {0}" with the level the press starts
  std::string levelTerm = "Level {0}";

  // The workshop-button hint: raised when the menu offers the workshop while
  // the first-run hints have not got past it.
  Event<> OnWorkshopHintWanted;
  // The object of the workshop-button hint, started with the event above; it
  // removes itself once done.
  Ref<GameObject> tutorial;

  void Initialize(SaveUserCommand::Factory saveUserCommandFactory) { m_saveUserCommandFactory = saveUserCommandFactory; }

  // `bonusTimePercent` and `bonusTimeMinutes` are the level tuning's bonus time.
  void SetScreen(User* user, float bonusTimePercent, double bonusTimeMinutes, std::function<void()> play,
                 std::function<void()> goToShop, int bombsCount, int level, bool isAnimate);
  using DefaultScreen::DisableScreen;
  void DisableScreen(bool isAnimate);
  void ToggleStartStartScreen(bool isCanGoToWorkShop, bool canShowBonusTime);
  void UpdateWorkshopButtonState();
  void SetupWorkshopButtonPoint(bool showGreenPoint, bool showRedPoint);
  void ResetTriggers();
  void OnClickGiftshop();
  void OnClickBonusTime();
  void OnAddBonusTime();

  bool IsShown() const { return shown_; }
  int level() const { return level_; }

 protected:
  void Awake() override;
  // A change of language in the settings writes the level text again.
  void Update() override;

 private:
  void ShowLevelText();
  CashMachineCalculation* CashMachine();
  WorkshopView* Workshop();
  std::function<void()> m_goToShopAction;
  std::function<void()> play_;
  Ref<CashMachineCalculation> m_CashMachineCalculation;
  Ref<WorkshopView> workshopView_;
  SaveUserCommand::Factory m_saveUserCommandFactory;
  User* m_user = nullptr;
  float bonusTimePercent_ = 0.f;
  double bonusTimeMinutes_ = 0.0;
  bool shown_ = false;
  int level_ = 0;
  int levelTextRevision_ = -1;  // the table's language revision the level text was made in
  Event<>::Token shopToken_ = 0, bonusToken_ = 0;
};

}  // namespace fw
