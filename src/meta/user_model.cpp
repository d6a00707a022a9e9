#include "meta/user_model.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/log/log.h"
#include "engine/reactive/frame_timers.h"
#include "engine/time/clock.h"

namespace fw {

UserModel::UserModel() = default;

UserModel::~UserModel() {
  bonusEndTimer_.Dispose();
}

void UserModel::UseClock(const IClock* clock, FrameTimers* timers) {
  bonusEndTimer_.Dispose();
  clock_ = clock;
  timers_ = timers;
}

std::int64_t UserModel::NowTicks() const {
  static const SystemClock machineClock;
  const IClock& clock = clock_ ? *clock_ : machineClock;
  // The system clock's range (1677..2262) always fits in ticks.
  return ToTicks(clock.UtcNow()).value_or(0);
}

void UserModel::SetBonusTime(float addPercents, double durationMinutes) {
  if (!std::isfinite(durationMinutes)) {
    Log::Error("SetBonusTime: the duration is not a number of minutes; bonus time unchanged");
    return;
  }
  FirstBonusTimeReceived = true;
  // The duration counts in whole milliseconds (halves away from zero); an end
  // outside what a record can hold is cut to its first or last instant.
  const std::int64_t now = NowTicks();
  const double ticks = std::round(durationMinutes * 60'000.0) * 10'000.0;
  const double latest = static_cast<double>(kMaxTicks - now);
  CurrentTimeBonus.EndTime = ticks >= latest ? kMaxTicks
                             : ticks <= -static_cast<double>(now)
                                 ? 0
                                 : now + static_cast<std::int64_t>(ticks);
  CurrentTimeBonus.AddPercentes = std::isfinite(addPercents) ? std::clamp(addPercents, 0.f, kMaxBonusPercent) : 0.f;
  RefreshBonusTimeActiveState();
}

bool UserModel::GetIsBonusTimeActive() const {
  return CurrentTimeBonus.EndTime > 0 && NowTicks() < CurrentTimeBonus.EndTime;
}

TickDuration UserModel::GetBonusTimeLeft() const {
  if (!GetIsBonusTimeActive()) return TickDuration::zero();
  return TickDuration(CurrentTimeBonus.EndTime - NowTicks());
}

float UserModel::GetBonusTime(float gameTime) const {
  if (!GetIsBonusTimeActive()) return gameTime;
  return gameTime + CurrentTimeBonus.AddPercentes * gameTime / 100.f;
}

void UserModel::RefreshBonusTimeActiveState() {
  bonusEndTimer_.Dispose();
  isBonusTimeActive_.SetValue(GetIsBonusTimeActive());
  if (!isBonusTimeActive_.Value() || !timers_) return;
  // Bonus time is wall-clock time: the timer runs on real frame time, and
  // when it fires before the clock has passed the end (frames and clock drift
  // apart) the refresh arms it again for what is left.
  const double left = std::chrono::duration<double>(GetBonusTimeLeft()).count();
  const float seconds = static_cast<float>(std::min(left, 1e30));
  bonusEndTimer_.Dispose();  // an observer above may have armed one already
  bonusEndTimer_ = timers_->After(
      seconds, [this] { RefreshBonusTimeActiveState(); },
      /*ignore_time_scale=*/true);
}

}  // namespace fw
