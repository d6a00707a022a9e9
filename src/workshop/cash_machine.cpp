/*
 * Works out the passive income each frame from the time since StartProduceTime, drives the looping
 * openable effect from it, and turns a press on the machine into the collect popup or a notice.
 * The rates are refreshed only by UpdateSetting, which runs at start and on enable, so a later
 * change to the workshop or the user needs another call. m_isTutorialShow gates both the effect
 * and the normal popup.
 */
#include "workshop/cash_machine.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

#include "ads/tolmar_ads_analytics.h"
#include "engine/animation/animator.h"
#include "engine/camera/camera.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/json/json_time.h"
#include "engine/physics/physics.h"
#include "engine/prefs/preferences.h"
#include "engine/ui/pointer_over_ui.h"
#include "meta/ui/notification_panel_view.h"
#include "meta/ui/ui_manager.h"
#include "workshop/passive_income_popup.h"
#include "workshop/workshop.h"
#include "workshop/workshop_view.h"

namespace fw {

namespace {

// float to int as dropping the fraction does, held within the int range (a
// clock far ahead must not overflow the conversion).
long long WholePart(float v) {
  // Converting a non-finite float to an integer is undefined, so infinities go to the matching int
  // limit and NaN to the lowest.
  if (!std::isfinite(v)) return v > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
  const double t = std::trunc(static_cast<double>(v));
  return static_cast<long long>(std::clamp(t, static_cast<double>(std::numeric_limits<int>::min()),
                                           static_cast<double>(std::numeric_limits<int>::max())));
}

}  // namespace

// Fractions are lost per source, not once at the end. Rates of 0.5, 0.25 and 0.4 over 3 minutes
// give 1.5, 0.75 and 1.2, hence an income of 1 + 0 + 1 = 2, although the amounts add up to 3.45.
IncomeAccumulation AccumulateIncome(const IncomeRates& rates, double minutes) {
  IncomeAccumulation a;
  const float t = static_cast<float>(minutes);
  a.workshop = rates.workshop * t;
  a.cash = rates.cash * t;
  a.characters = rates.characters * t;
  const long long sum = WholePart(a.workshop) + WholePart(a.characters) + WholePart(a.cash);
  a.income = static_cast<int>(std::clamp<long long>(sum, std::numeric_limits<int>::min(),
                                                    std::numeric_limits<int>::max()));
  return a;
}

// If Initialize has not supplied all three pointers, the earlier rates stay in force.
void CashMachineCalculation::UpdateSetting() {
  if (!workshop_ || !user_ || !tables_) return;
  rates_ = ComputeIncomeRates(workshop_->Data(), *tables_, *user_);
}

void CashMachineCalculation::CalculationIncome() {
  if (!workshop_) return;
  const TickTime now = ToTickTime(world().clock().UtcNow());
  // Minutes keep their fraction, so 90 seconds count as 1.5. A clock behind StartProduceTime gives
  // a negative value.
  m_delta = std::chrono::duration<double, std::ratio<60>>(now - workshop_->Data().StartProduceTime).count();
  acc_ = AccumulateIncome(rates_, m_delta);
}

// Update calls this every frame, so the IsRunning tests are what keeps a single effect routine
// alive. The flag is stored even before m_isTutorialShow is set; only the effect waits for it.
void CashMachineCalculation::SetIsOpenable(bool v) {
  m_isOpenable = v;
  if (!m_isTutorialShow) return;
  if (v && !IsRunning(openable_) && gameObject().activeInHierarchy()) openable_ = StartRoutine(OpenableRoutine());
  if (!v && IsRunning(openable_)) StopRoutine(openable_);
}

// Never ends by itself; whoever starts it must stop it through openable_. The trigger comes before
// the wait, so the effect shows at once.
Routine CashMachineCalculation::OpenableRoutine() {
  while (true) {
    if (m_openableEffectAnim) m_openableEffectAnim->SetTrigger("play");
    co_await Wait::Seconds(m_openableEffectDelay);
  }
}

// Toggles the effect by hand. Once m_isTutorialShow is set, the next Update brings it back in line
// with the income.
void CashMachineCalculation::PlayAnimation() {
  if (IsRunning(openable_))
    StopRoutine(openable_);
  else if (gameObject().activeInHierarchy())
    openable_ = StartRoutine(OpenableRoutine());
}

// A player without a saved step counts as step 0, which is below the default unlock step of 4.
void CashMachineCalculation::CheckTutorialShow() {
  m_isTutorialShow = world().preferences().GetInt("tutorial", 0) >= m_stepTutorialUnlockCashmachine;
}

WorkshopView* CashMachineCalculation::View() {
  if (m_workshopView) return m_workshopView;
  if (!view_)
    if (auto* v = world().FindObjectOfType<WorkshopView>(true)) view_ = v->ref<WorkshopView>();
  return view_.get();
}

void CashMachineCalculation::Start() {
  UpdateSetting();
  CalculationIncome();
  CheckTutorialShow();
}

void CashMachineCalculation::OnEnable() {
  UpdateSetting();
  CalculationIncome();
  // Dropping the old subscription first keeps one showing of the workshop from calling ShowPopup
  // twice.
  showedSubscription_.Dispose();
  if (WorkshopView* view = View())
    showedSubscription_ = view->IsShowed().Subscribe([this](const bool& shown) {
      if (shown) ShowPopup("workshop_open", false);
    });
}

// The subscription's callback captures this, so it must not stay active past the component;
// OnEnable makes a new one.
void CashMachineCalculation::OnDisable() {
  if (m_openableEffectAnim) m_openableEffectAnim->SetTrigger("reset");
  StopRoutine(openable_);
  showedSubscription_.Dispose();
}

// The order matters: income first, then the openable state, then the press, so that a press is
// judged by this frame's figures.
void CashMachineCalculation::Update() {
  CalculationIncome();
  SetIsOpenable(acc_.income >= MinIncomeValue());
  const Input& input = world().input();
  if (input.GetMouseButtonDown(0) && PressHitsMachine(input.mousePosition()))
    OnCashMachinePressed(input.mousePosition());
}

bool CashMachineCalculation::PressHitsMachine(glm::vec2 screenPoint) const {
  Camera* camera = Camera::main(const_cast<World&>(world()));
  if (!camera) return false;
  RaycastHit hit;
  if (!Physics::Of(const_cast<World&>(world())).Raycast(camera->ScreenPointToRay(screenPoint), &hit)) return false;
  // The ray yields a single hit, so a press whose hit belongs to another object does not count.
  return hit.transform && hit.transform->IsChildOf(&transform());
}

// Active touches are tested besides the given point, so a finger resting on the interface blocks
// the press too. Without the service nothing counts as covered.
bool CashMachineCalculation::IsOverUi(glm::vec2 screenPoint) const {
  const PointerOverUi* ui = world().GetService<PointerOverUi>();
  if (!ui) return false;
  if (ui->IsOver(screenPoint)) return true;
  for (const Touch& t : world().input().touches())
    if (ui->IsOver(t.position)) return true;
  return false;
}

void CashMachineCalculation::SendTap(const char* state) {
  if (TolmarAdsAnalytics* hub = TolmarAdsAnalytics::Instance(world()))
    hub->CustomEvent("cashbox_tap", Json{{"state", state}}, AnalyticsType::AppMetrica);
}

void CashMachineCalculation::OnCashMachinePressed(glm::vec2 screenPoint) {
  // Sent before the checks below, so presses over the interface or with the popup already open are
  // reported as well.
  SendTap(!m_isTutorialShow ? "before tutorial" : m_isOpenable ? "not empty" : "empty");
  if (IsOverUi(screenPoint) || (m_incomePopup && m_incomePopup->IsShowed())) return;
  ShowPopup("cashbox_tap", true);
}

NotificationPanelView* CashMachineCalculation::GetNotificationPanelView() {
  if (!notificationPanel_)
    if (auto* panel = world().FindObjectOfType<NotificationPanelView>())
      notificationPanel_ = panel->ref<NotificationPanelView>();
  return notificationPanel_.get();
}

// Offers the income last computed, without recomputing it. Automatic callers pass false for the
// notice, so that opening the workshop with too little income shows nothing.
void CashMachineCalculation::ShowPopup(const std::string& triggerName, bool showNotEnoughMoneyNotification) {
  if (!m_isTutorialShow) {
    // The flag is otherwise read only at start, so it is checked again here to catch a tutorial
    // step reached since then.
    CheckTutorialShow();
    if (!m_isTutorialShow) return;
  }
  if (acc_.income >= MinIncomeValue()) {
    if (m_incomePopup) m_incomePopup->Show(acc_.income, triggerName, false);
    return;
  }
  if (!showNotEnoughMoneyNotification) return;
  // The toast is a panel of the interface manager; without one, the scene's own.
  if (auto* ui = world().FindObjectOfType<UIManager>()) {
    auto properties = std::make_shared<NotificationPanelProperties>();
    properties->Message = kNotCollectableNotice;
    // If the manager does not show the panel, control falls through to the scene's own panel
    // below.
    if (ui->ShowPanel(PanelIds::NotificationPanel, properties)) return;
  }
  if (NotificationPanelView* panel = GetNotificationPanelView()) panel->ShowNotification(kNotCollectableNotice);
}

// Available only while m_isTutorialShow is false. It offers MinIncomeValue whatever has
// accumulated, and stops an effect that PlayAnimation may have started.
void CashMachineCalculation::ShowTutorialPopup() {
  if (m_isTutorialShow) return;
  SendTap("not empty");
  if (m_incomePopup) m_incomePopup->ShowTutorial(MinIncomeValue(), true);
  if (m_openableEffectAnim) m_openableEffectAnim->SetTrigger("reset");
  StopRoutine(openable_);
}

}  // namespace fw
