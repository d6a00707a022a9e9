/*
 * Drives the lobby from the moment it is shown until it is hidden. SetScreen is the entry point:
 * it stores the user, the level and the callbacks, wires the buttons, fires the appearance
 * trigger, then fills the level text, the rank bar and the workshop dots. Presses come back
 * through what SetScreen stored, so it has to run before they can do anything. DisableScreen plays
 * the way out, and Update rewrites the level text if the language table changes in between.
 */
#include "screens/menu_screen.h"

#include "ads/tolmar_ads_manager.h"
#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/prefs/preferences.h"
#include "meta/localization.h"
#include "engine/ui/pointer_handler.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_text.h"
#include "instructions/tutorial.h"
#include "meta/coins_panel_view.h"
#include "meta/user.h"
#include "screens/progression_bar_ui_helper.h"
#include "workshop/cash_machine.h"
#include "workshop/workshop_status.h"
#include "workshop/workshop_view.h"

namespace fw {

namespace {
// Every trigger this screen sets on its animator. A new one added to SetScreen or DisableScreen
// belongs here too, or ResetTriggers will leave it pending.
constexpr const char* kTriggers[] = {"show_appearance", "show_appearance_force", "show_disappearance",
                                     "show_disappearance_force"};

// Replaces the first "{0}" alone: "Level {0}" with 5 gives "Level 5". A text without the
// placeholder comes back unchanged.
std::string WithNumber(std::string text, int n) {
  const size_t at = text.find("{0}");
  if (at != std::string::npos) text.replace(at, 3, std::to_string(n));
  return text;
}
}  // namespace

// At most one dot is lit: with both inputs true the result is green off, red on.
WorkshopDots WorkshopButtonDots(bool cashMachineOpenable, bool canUpgrade) {
  return {cashMachineOpenable && !canUpgrade, canUpgrade};
}

// level_ counts from zero, so 4 reads as "Level 5". The table's revision is stored with the text
// so that Update can tell when it has gone stale.
void MenuScreen::ShowLevelText() {
  if (!levelText) return;
  levelText->text = WithNumber(Localization::In(world(), levelTerm), level_ + 1);
  const Localization* table = Localization::Of(world());
  levelTextRevision_ = table ? table->revision() : -1;
}

// Compares revisions each frame and rewrites on a difference. A change made while the screen is
// hidden needs no handling here, because SetScreen writes the text anew.
void MenuScreen::Update() {
  const Localization* table = Localization::Of(world());
  if (shown_ && table && table->revision() != levelTextRevision_) ShowLevelText();
}

void MenuScreen::Awake() {
  // Hidden until the controller shows the lobby.
  for (GameObject* e : elements)
    if (e) e->SetActive(false);
}

// May be called again for each new level: the click handlers are replaced by token, so they do not
// pile up. The user is kept as a plain pointer for later clicks and must stay alive as long as
// they can come.
void MenuScreen::SetScreen(User* user, float bonusTimePercent, double bonusTimeMinutes, std::function<void()> play,
                           std::function<void()> goToShop, int bombsCount, int level, bool isAnimate) {
  Record(std::string("SetScreen(") + std::to_string(bombsCount) + "," + std::to_string(level) + "," +
         BoolText(isAnimate) + ")");
  m_user = user;
  bonusTimePercent_ = bonusTimePercent;
  bonusTimeMinutes_ = bonusTimeMinutes;
  level_ = level;
  shown_ = true;
  EnableScreen();
  if (m_CoinsPanelView) m_CoinsPanelView->ForceShowCoinsBar();
  play_ = std::move(play);
  if (playButton)
    playButton->onPointerDown = [this](const PointerEventData&) {
      // A press, not a release, starts the level.
      if (play_) play_();
    };
  if (m_GiftShopButton) m_GiftShopButton->onClick.Replace(shopToken_, [this] { OnClickGiftshop(); });
  if (m_rvBonusTimeButton) m_rvBonusTimeButton->onClick.Replace(bonusToken_, [this] { OnClickBonusTime(); });
  m_goToShopAction = std::move(goToShop);
  // Clears a trigger the animator has not used up yet; otherwise an old disappearance could play
  // after the new appearance.
  ResetTriggers();
  if (screenAnimator) {
    screenAnimator->keepAnimatorStateOnDisable = true;
    screenAnimator->SetTrigger(isAnimate ? "show_appearance" : "show_appearance_force");
  }
  ShowLevelText();
  if (m_ProgressionBarUIHelper) {
    m_ProgressionBarUIHelper->SetupRankBar(bombsCount, level);
    // Has to follow SetupRankBar, which leaves marker 1 selected; this puts every marker back to
    // its normal size for the lobby.
    m_ProgressionBarUIHelper->ResetAllSublevels();
  }
  UpdateWorkshopButtonState();
}

// Looks the object up on first use and keeps a reference; while that is empty, each call searches
// again, so a cash machine created later is still found.
CashMachineCalculation* MenuScreen::CashMachine() {
  if (!m_CashMachineCalculation)
    if (auto* found = world().FindObjectOfType<CashMachineCalculation>(true))
      m_CashMachineCalculation = found->ref<CashMachineCalculation>();
  return m_CashMachineCalculation.get();
}

WorkshopView* MenuScreen::Workshop() {
  if (!workshopView_)
    if (auto* found = world().FindObjectOfType<WorkshopView>(true)) workshopView_ = found->ref<WorkshopView>();
  return workshopView_.get();
}

// Both dots go off first, so the early return without a cash machine leaves none lit. A missing
// workshop view or status manager counts as nothing to upgrade, which still allows the green dot.
void MenuScreen::UpdateWorkshopButtonState() {
  SetupWorkshopButtonPoint(false, false);
  CashMachineCalculation* cash = CashMachine();
  if (!cash) return;
  const bool openable = cash->IsOpenable();
  bool red = false;
  if (WorkshopView* view = Workshop())
    if (const WorkshopStatusManager* status = view->StatusManager())
      red = status->IsCanUpgradeCashMachine() || status->IsCanUpgradeCoefficient() || status->IsCanUpgradeWorkshop();
  const WorkshopDots dots = WorkshopButtonDots(openable, red);
  SetupWorkshopButtonPoint(dots.green, dots.red);
}

void MenuScreen::SetupWorkshopButtonPoint(bool showGreenPoint, bool showRedPoint) {
  if (greenPoint) greenPoint->SetActive(showGreenPoint);
  if (redPoint) redPoint->SetActive(showRedPoint);
}

void MenuScreen::ResetTriggers() {
  if (!screenAnimator) return;
  for (const char* t : kTriggers) screenAnimator->ResetTrigger(t);
}

void MenuScreen::DisableScreen(bool isAnimate) {
  Record(std::string("DisableScreen(") + BoolText(isAnimate) + ")");
  // Stops Update from rewriting the text of a hidden screen.
  shown_ = false;
  DefaultScreen::DisableScreen();
  ResetTriggers();
  if (screenAnimator) screenAnimator->SetTrigger(isAnimate ? "show_disappearance" : "show_disappearance_force");
  ToggleStartStartScreen(false, false);
}

void MenuScreen::ToggleStartStartScreen(bool isCanGoToWorkShop, bool canShowBonusTime) {
  Record(std::string("ToggleStartStartScreen(") + BoolText(isCanGoToWorkShop) + "," + BoolText(canShowBonusTime) +
         ")");
  if (m_GiftShopButtonAnimator) {
    m_GiftShopButtonAnimator->keepAnimatorStateOnDisable = true;
    m_GiftShopButtonAnimator->SetBool("show_logo", isCanGoToWorkShop);
  }
  if (m_GiftShopButton) m_GiftShopButton->gameObject().SetActive(isCanGoToWorkShop);
  // Offered while the first-run hints have not got past the workshop button.
  if (isCanGoToWorkShop &&
      Tutorial::TutorialStep(world().preferences()) <= static_cast<int>(ETutorStep::tapToRefuse)) {
    OnWorkshopHintWanted();
    // Read after the event, so an object that a listener has just set or destroyed is seen as it
    // is now. A hint already due for destruction is not started.
    if (GameObject* o = tutorial.get())
      if (auto* hint = o->GetComponent<Tutorial>(); hint && !o->DestroyRequested())
        hint->StartTutorial(hint->m_delayShowBackground);
  }
  // The bonus-time offer stays off in the lobby.
  if (m_rvBonusTimeButtonAnimator) {
    m_rvBonusTimeButtonAnimator->keepAnimatorStateOnDisable = true;
    m_rvBonusTimeButtonAnimator->SetBool("show_logo", false);
  }
  if (m_rvBonusTimeButton) m_rvBonusTimeButton->gameObject().SetActive(false);
}

void MenuScreen::OnClickGiftshop() {
  if (m_goToShopAction) m_goToShopAction();
}

// The first bonus is given at once; later ones are given from the rewarded video's callback.
// Nothing happens while a bonus is still running.
void MenuScreen::OnClickBonusTime() {
  if (!m_user) return;
  UserModel& model = m_user->UserModel();
  if (model.GetIsBonusTimeActive()) return;
  if (!model.FirstBonusTimeReceived) {
    OnAddBonusTime();
    return;
  }
  // The video can outlast this screen, so the callback holds a checked reference instead of a bare
  // this.
  const Ref<MenuScreen> self = ref<MenuScreen>();
  TolmarAdsManagerProxy::TryShowRewardedVideo(
      world(), nullptr, nullptr,
      [self] {
        if (self) self->OnAddBonusTime();
      },
      nullptr, "logo_bonus_time");
}

// Uses the percent and minutes from the last SetScreen. The save is skipped unless the factory has
// both its storage and its user.
void MenuScreen::OnAddBonusTime() {
  if (!m_user) return;
  m_user->UserModel().SetBonusTime(bonusTimePercent_, bonusTimeMinutes_);
  if (m_saveUserCommandFactory.storage && m_saveUserCommandFactory.user) m_saveUserCommandFactory.Create()->Execute();
}

}  // namespace fw
