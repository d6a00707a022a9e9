#pragma once
// The player record: owned and equipped items, settings, the fails count and
// the timed bonus that lengthens the countdown. The record store writes it
// whole; the shared `User` holds the one in use.
//
// Bonus-time instants come from the wall clock handed in by `User`, and the
// end of a running bonus is watched by a timer on the world's frame timers,
// so that observers of `IsBonusTimeActive` see the flag fall when it ends. A
// record not yet handed to a `User` reads the machine's clock and runs no
// timer.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/json/json_time.h"
#include "engine/reactive/disposable.h"
#include "engine/reactive/reactive_property.h"
#include "meta/item.h"
#include "meta/persistence.h"

namespace fw {

class FrameTimers;
class IClock;

// The current or last bonus time.
// The largest extra countdown time a bonus may give, in percent.
inline constexpr float kMaxBonusPercent = 1000.f;

struct BonusTime {
  float AddPercentes = 0.f;  // extra countdown time, percent of the level's time
  std::int64_t EndTime = 0;  // end instant in 100 ns ticks since 0001-01-01 UTC; 0: never granted
};

class UserModel : public PersistentRecord {
 public:
  UserModel();
  ~UserModel() override;
  UserModel(const UserModel&) = delete;
  UserModel& operator=(const UserModel&) = delete;

  // Whether bonus time runs now; follows `CurrentTimeBonus` through
  // RefreshBonusTimeActiveState.
  const IReadOnlyReactiveProperty<bool>& IsBonusTimeActive() const { return isBonusTimeActive_; }

  std::optional<std::string> Id;
  bool FirstBonusTimeReceived = false;
  bool SoundEnabled = true;
  bool VibrationEnabled = true;
  std::vector<std::shared_ptr<IItem>> Items;  // in the order added
  std::vector<std::shared_ptr<IItem>> EquippedItems;
  std::int32_t FailsCount = 0;
  BonusTime CurrentTimeBonus;

  // Grants `addPercents` extra countdown time for `durationMinutes` from now,
  // replacing any bonus that runs.
  void SetBonusTime(float addPercents, double durationMinutes);
  // True while the end instant lies in the future.
  bool GetIsBonusTimeActive() const;
  // Zero when no bonus runs.
  TickDuration GetBonusTimeLeft() const;
  // `gameTime` raised by the bonus percentage while bonus time runs.
  float GetBonusTime(float gameTime) const;
  // Sets the flag from the clock; while the bonus runs, a timer refreshes it
  // again when the bonus ends.
  void RefreshBonusTimeActiveState();

  // The clock and frame timers of the world the record lives in (set by
  // `User` when the record is installed). `timers` may be null.
  void UseClock(const IClock* clock, FrameTimers* timers);

  // The stored form: members in their stored order; "IsBonusTimeActive" is
  // written but never read back (the owner recomputes it).
  std::shared_ptr<PersistentRecord> MakeEmpty() const override;
  Json ToJson() const override;
  void ReadJson(const JsonFieldReader& in, const RecordReadContext& context) override;

 private:
  std::int64_t NowTicks() const;

  ReactiveProperty<bool> isBonusTimeActive_{false};
  const IClock* clock_ = nullptr;
  FrameTimers* timers_ = nullptr;
  Disposable bonusEndTimer_;
};

}  // namespace fw
