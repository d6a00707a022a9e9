#pragma once
// The cash machine: passive income recomputed every frame from the wall-clock
// time since the last collection, the openable signal once it reaches the
// table's minimum, and the press on the machine that opens the collect popup.
#include <string>

#include "engine/core/component.h"
#include "engine/core/object_ref.h"
#include "engine/reactive/disposable.h"
#include "workshop/workshop_config.h"
#include "workshop/workshop_view_rules.h"

namespace fw {

class Animator;
class NotificationPanelView;
class PassiveIncomePopup;
class User;
class Workshop;
class WorkshopView;

// What has accumulated over `minutes` at `rates`: each amount is the rate
// times the minutes in float arithmetic; the whole number offered drops the
// fraction of each amount before adding them, held within the int range.
struct IncomeAccumulation {
  float workshop = 0.f;
  float cash = 0.f;
  float characters = 0.f;
  int income = 0;
};
IncomeAccumulation AccumulateIncome(const IncomeRates& rates, double minutes);

// The notice for a press below the minimum (the spaces belong to it).
inline constexpr const char* kNotCollectableNotice = "     不可收集      ";

class CashMachineCalculation : public Component {
  FW_COMPONENT(CashMachineCalculation)
 public:
  WorkshopView* m_workshopView = nullptr;       // unset: the scene's
  PassiveIncomePopup* m_incomePopup = nullptr;
  Animator* m_openableEffectAnim = nullptr;     // optional
  int m_stepTutorialUnlockCashmachine = 4;
  float m_openableEffectDelay = 6.f;

  void Initialize(Workshop* workshop, User* user, const WorkshopTables* tables) {
    workshop_ = workshop;
    user_ = user;
    tables_ = tables;
  }
  // The three rates, coins per minute.
  void UpdateSetting();
  // The amounts accumulated since the record's StartProduceTime.
  void CalculationIncome();
  float GetTotalIncome() const { return rates_.Total(); }
  float GetTotalIncomeInHour() const { return rates_.Total() * 60.f; }
  const IncomeRates& Rates() const { return rates_; }
  float m_workshopIncomePerMinute() const { return rates_.workshop; }
  float m_cashIncomePerMinute() const { return rates_.cash; }
  float m_charactersIncomePerMinute() const { return rates_.characters; }
  const IncomeAccumulation& Accumulated() const { return acc_; }
  int Income() const { return acc_.income; }
  int MinIncomeValue() const { return tables_ ? tables_->workshop.MinIncomeValue : 1; }

  bool IsOpenable() const { return m_isOpenable; }
  void SetIsOpenable(bool v);
  bool IsTutorialShow() const { return m_isTutorialShow; }
  void CheckTutorialShow();
  bool IsOpenableEffectRunning() const { return IsRunning(openable_); }

  void ShowPopup(const std::string& triggerName, bool showNotEnoughMoneyNotification);
  void ShowTutorialPopup();
  void PlayAnimation();
  // A press on the machine's object (found by a ray cast from the main camera).
  void OnCashMachinePressed(glm::vec2 screenPoint);

  PassiveIncomePopup* IncomePopup() const { return m_incomePopup; }
  NotificationPanelView* GetNotificationPanelView();

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  Routine OpenableRoutine();
  bool PressHitsMachine(glm::vec2 screenPoint) const;
  bool IsOverUi(glm::vec2 screenPoint) const;
  void SendTap(const char* state);
  WorkshopView* View();

  Workshop* workshop_ = nullptr;
  User* user_ = nullptr;
  const WorkshopTables* tables_ = nullptr;
  IncomeRates rates_;
  IncomeAccumulation acc_;
  double m_delta = 0.0;  // minutes since StartProduceTime
  bool m_isOpenable = false;
  bool m_isTutorialShow = false;
  RoutineHandle openable_;
  Disposable showedSubscription_;
  Ref<NotificationPanelView> notificationPanel_;
  Ref<WorkshopView> view_;
};

}  // namespace fw
