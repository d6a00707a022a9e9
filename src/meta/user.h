#pragma once
// The player model as the game core needs it so far: coins, sound and
// vibration settings and bonus time. The full model (items, currencies,
// persistence) grows here.
#include "engine/reactive/reactive_property.h"

namespace fw {

class UserModel {
 public:
  ReactiveProperty<double> coins{0.0};
  bool isSoundEnabled = true;
  bool isVibrationEnabled = true;
  bool bonusTimeActive = false;
  float bonusTimePercent = 30.f;

  bool GetIsBonusTimeActive() const { return bonusTimeActive; }
  // The countdown length, raised by the bonus percentage while bonus time runs.
  float GetBonusTime(float levelTime) const {
    return bonusTimeActive ? levelTime * (1.f + bonusTimePercent / 100.f) : levelTime;
  }
};

class User {
 public:
  fw::UserModel UserModel;
};

}  // namespace fw
