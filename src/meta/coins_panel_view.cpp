/*
 * Keeps the coin counter in step with the user's coins and runs its sliding bar. The presenter
 * subscribes to the reactive amount and turns a change into a direct write or a timed count. The
 * view has two independent routines, count_ for the number and hide_ for the bar, and OnDisable
 * settles both so the panel comes back in a known state.
 */
#include "meta/coins_panel_view.h"

#include <algorithm>

#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/particle_system.h"
#include "engine/routines/routine.h"
#include "engine/ui/ui_text.h"
#include "meta/currency.h"
#include "meta/string_utils.h"
#include "meta/user.h"

namespace fw {

// ---- presenter -----------------------------------------------------------------

void CoinsPanelPresenter::Init(CoinsPanelView& view, User& user) {
  // Dropping the old subscription first lets Init run again without two subscriptions delivering
  // the same change.
  Destroy();
  view_ = &view;
  auto coins = user.GetItem<CoinsCurrency>();
  if (!coins) return;
  view.SetText(coins->Value());
  subscription_ = coins->ReactiveValue().Subscribe([this](const double& v) { OnAmount(v); });
}

void CoinsPanelPresenter::Destroy() { subscription_.Dispose(); }

void CoinsPanelPresenter::OnAmount(double value) {
  if (!view_) return;
  if (!view_->gameObject().activeInHierarchy()) {
    view_->SetText(value);  // nobody sees a count-up
    return;
  }
  // Compared with the number on screen, which may lie partway through a running count: with 120
  // shown on the way to 150, a new 130 still sparkles.
  const bool grows = value > view_->text();
  view_->StartCount(value, 0.5f, view_->updateDuration);
  if (grows) view_->ShowIncreaseFX();
}

// ---- view -------------------------------------------------------------------------

void CoinsPanelView::Awake() {
  if (User* user = world().GetService<User>()) presenter_.Init(*this, *user);
}

void CoinsPanelView::OnDestroy() { presenter_.Destroy(); }

void CoinsPanelView::OnDisable() {
  // A count cut short by hiding the panel would leave a stale number.
  if (IsRunning(count_)) SetText(countTarget_);
  StopRoutine(count_);
  StopRoutine(hide_);
  if (m_coinsBarAnim) m_coinsBarAnim->SetTrigger("reset");
  m_isForceShow = false;
  barShown_ = false;
}

void CoinsPanelView::SetText(double value) {
  m_coinsCount = value;
  const std::string shownText = StringUtils::ToFormatedValue(value);
  for (UiText* t : m_coinsCounters)
    if (t) t->text = shownText;
}

void CoinsPanelView::StartCount(double to, float delay, float duration) {
  countTarget_ = to;
  // Starts from the number shown now, so an amount arriving mid-count carries on without a jump.
  RestartRoutine(count_, Count(m_coinsCount, to, delay, duration));
}

Routine CoinsPanelView::Count(double from, double to, float delay, float duration) {
  co_await Wait::Seconds(delay);
  for (float e = 0.f; e < duration; e += world().time().deltaTime) {
    // From 100 to 150 over 0.5 s, the frame at 0.25 s shows 125. A duration of 0 skips the loop,
    // and the write after it sets the exact amount.
    SetText(from + (to - from) * std::clamp(e / duration, 0.f, 1.f));
    co_await Wait::NextFrame();
  }
  SetText(to);
}

void CoinsPanelView::ShowIncreaseFX() {
  if (!increaseFX) return;
  increaseFX->Clear();
  increaseFX->Play();
}

void CoinsPanelView::ShowCoinsBar() {
  Record("ShowCoinsBar");
  if (!gameObject().activeInHierarchy()) return;
  // While hide_ runs the bar is already out, so another call just restarts the timer: calls at 0 s
  // and 3 s hide it at about 8 s.
  if (!IsRunning(hide_) && !m_isForceShow) {
    if (m_coinsBarAnim) {
      m_coinsBarAnim->SetTrigger("reset");
      m_coinsBarAnim->SetTrigger("show");
    }
    barShown_ = true;
    OnShowCoinsBarEvent(true);
  }
  RestartRoutine(hide_, HideAfter());
}

Routine CoinsPanelView::HideAfter() {
  for (float e = 0.f; e < kShowSeconds; e += world().time().deltaTime) co_await Wait::NextFrame();
  if (m_coinsBarAnim) m_coinsBarAnim->SetTrigger("hide");
  barShown_ = false;
  OnShowCoinsBarEvent(false);
}

void CoinsPanelView::ForceShowCoinsBar() {
  Record("ForceShowCoinsBar");
  // Keeps the timer of an earlier ShowCoinsBar from sliding the forced bar out.
  StopRoutine(hide_);
  m_isForceShow = true;
  barShown_ = true;
  if (m_coinsBarAnim) m_coinsBarAnim->SetTrigger("forceShow");
}

void CoinsPanelView::Show() {
  shown = true;
  gameObject().SetActive(true);
  Record("Show");
}

void CoinsPanelView::Hide() {
  shown = false;
  gameObject().SetActive(false);
  Record("Hide");
}

}  // namespace fw
