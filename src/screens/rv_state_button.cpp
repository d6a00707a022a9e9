/*
 * Switches a button's groups of objects by the player's bonus-time flag and writes the time left
 * as text. Enabling subscribes to the flag, each change goes through SetState, and SetState starts
 * or stops the one-second timer behind RefreshTimer. Disabling or destroying drops both
 * subscriptions.
 */
#include "screens/rv_state_button.h"

#include <chrono>
#include <cstdio>

#include "engine/core/world.h"
#include "engine/reactive/frame_timers.h"
#include "engine/ui/ui_text.h"
#include "meta/user.h"

namespace fw {

// A negative rest counts as 0 and gives "00:00"; 3725 seconds are 62 minutes and 5 seconds, shown
// as "02:05".
std::string RvStateButton::LeftTimeText(TickDuration left) {
  const auto total = std::chrono::duration_cast<std::chrono::seconds>(left).count();
  const long long positive = total < 0 ? 0 : static_cast<long long>(total);
  char text[32];
  std::snprintf(text, sizeof text, "%02lld:%02lld", positive / 60 % 60, positive % 60);
  return text;
}

void RvStateButton::OnEnable() {
  if (!m_user) m_user = world().GetService<User>();
  stateSubscription_.Dispose();
  if (!m_user) return;
  // The subscription hands over the current flag at once.
  stateSubscription_ = m_user->UserModel().IsBonusTimeActive().Subscribe(
      [this](const bool& active) { SetState(active); });
}

void RvStateButton::OnDisable() {
  stateSubscription_.Dispose();
  TryStopTimer();
}

void RvStateButton::OnDestroy() {
  stateSubscription_.Dispose();
  TryStopTimer();
}

void RvStateButton::SetState(bool isBonusActive) {
  // Stopping first keeps a repeated active flag from leaving two timers, and ends the count-down
  // when the flag turns false.
  TryStopTimer();
  for (GameObject* o : m_bonusActiveDummies)
    if (o) o->SetActive(isBonusActive);
  for (GameObject* o : m_bonusNotActiveDummies)
    if (o) o->SetActive(!isBonusActive);
  const bool free = !isBonusActive && m_user && !m_user->UserModel().FirstBonusTimeReceived;
  for (GameObject* o : m_freeAvailableDummies)
    if (o) o->SetActive(free);
  if (!isBonusActive) return;
  // Bonus time is wall-clock time: the count-down ignores the time scale.
  timerSubscription_ = world().timers().Every(
      1.f, [this](long) { RefreshTimer(); }, /*ignore_time_scale=*/true);
}

void RvStateButton::RefreshTimer() {
  if (!m_user || !m_bonusActiveLeftTime) return;
  m_bonusActiveLeftTime->text = LeftTimeText(m_user->UserModel().GetBonusTimeLeft());
}

void RvStateButton::TryStopTimer() {
  timerSubscription_.Dispose();
}

}  // namespace fw
