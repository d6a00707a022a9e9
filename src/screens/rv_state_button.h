#pragma once
// The look of a bonus-time button: it follows the player's bonus-time flag,
// counts the bonus down every second while one runs, and marks the first
// bonus as free until the player has had one.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/json/json_time.h"
#include "engine/reactive/disposable.h"

namespace fw {

class GameObject;
class UiText;
class User;

class RvStateButton : public Component {
  FW_COMPONENT(RvStateButton)
 public:
  std::vector<GameObject*> m_bonusActiveDummies;
  std::vector<GameObject*> m_bonusNotActiveDummies;
  std::vector<GameObject*> m_freeAvailableDummies;
  UiText* m_bonusActiveLeftTime = nullptr;
  User* m_user = nullptr;  // the world's player when not handed in

  void SetState(bool isBonusActive);
  void RefreshTimer();
  void TryStopTimer();

  // Minutes and seconds of `left`, "{0:00}:{1:00}"; the hours are not shown.
  static std::string LeftTimeText(TickDuration left);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  Disposable stateSubscription_;
  Disposable timerSubscription_;
};

}  // namespace fw
