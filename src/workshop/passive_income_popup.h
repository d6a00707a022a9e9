#pragma once
// The collect popup of the cash machine: the plain amount, or three times it
// for a rewarded video (free once, in the tutorial). Coins fly to the counter
// and are paid when the first lands; the accumulation then starts again.
#include <string>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "meta/user_commands.h"
#include "workshop/workshop_commands.h"

namespace fw {

class Camera;
class CanvasGroup;
class FlyItemsSpawner;
class GameObject;
class UiButton;
class UiImage;
class UiText;
class User;
class Workshop;

class PassiveIncomePopup : public Component {
  FW_COMPONENT(PassiveIncomePopup)
 public:
  float m_timeDelayIncomeX1 = 1.5f;
  CanvasGroup* m_collectButton = nullptr;  // the plain collection, faded in late
  UiButton* m_collectButtonPress = nullptr;  // its press; on m_collectButton's object when unset
  UiImage* m_collectX3 = nullptr;            // the triple control's image
  UiButton* m_collectX3Press = nullptr;      // its press; on m_collectX3's object when unset
  UiText* m_incomeText = nullptr;            // optional
  UiText* m_incomeTextx3 = nullptr;          // optional
  GameObject* m_iconVideoX3 = nullptr;
  UiImage* m_closeButtonBack = nullptr;      // optional, as a pair
  UiImage* m_closeButtonCenter = nullptr;
  UiButton* m_closeButtonPress = nullptr;    // the close control's press (collects the plain amount)
  FlyItemsSpawner* m_flyItemsSpawner = nullptr;
  Camera* m_UICamera = nullptr;
  GameObject* m_panel = nullptr;             // what shows; the popup's own object when unset

  void Initialize(Workshop* workshop, User* user, SaveWorkshopCommand::Factory saveWorkshop,
                  SaveUserCommand::Factory saveUser);

  void Show(int income, const std::string& triggerName, bool isFreeCollectX3);
  void ShowTutorial(int income, bool isFreeCollectX3);
  void Hide();
  void OnCollectClick();  // triple
  void OnCloseClick();    // plain

  bool IsShowed() const { return isShowed_; }
  int OfferedIncome() const { return m_income; }
  bool IsFreeCollectX3() const { return m_isFreeCollectX3; }
  double IncomeValue() const { return m_IncomeValue; }
  bool IsPaying() const;
  Event<> HideEvent;

 protected:
  void Awake() override;
  void Update() override;

 private:
  void Open(int income, bool isFreeCollectX3);
  void X3Reward();
  void StartFlyItemsFrom(GameObject* from);
  void ApplyPassiveIncome();
  bool RefusesPress() const;
  void SendGet(const char* action, double amount);
  void BindPresses();
  GameObject& Panel() const;
  Routine PlainControlRoutine();
  Routine CloseControlRoutine();

  Workshop* workshop_ = nullptr;
  User* user_ = nullptr;
  SaveWorkshopCommand::Factory saveWorkshop_;
  SaveUserCommand::Factory saveUser_;
  bool isShowed_ = false;
  int m_income = 0;
  bool m_isFreeCollectX3 = false;
  double m_IncomeValue = 0.0;
  bool paid_ = true;  // the current opening's payment was made (or none is due)
  bool bound_ = false;
  RoutineHandle plain_, close_;
};

}  // namespace fw
