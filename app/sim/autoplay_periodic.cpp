// The bot and the periodic reward: while it is in the workshop and a reward
// chest is there, it taps the chest's marker, then the collect button (which
// plays a rewarded video), and waits for the coins to land before it goes on.
// A video that is not ready is asked for again a few times, then the panel is
// closed; a marker that does not open the panel is given up for that reward.
#include "engine/core/world.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_image.h"
#include "meta/fly_items.h"
#include "periodic_reward/periodic_reward_view.h"
#include "sim/autoplay.h"

namespace fw {

namespace {
constexpr int kVideoTries = 5;
constexpr int kMarkerTries = 3;

bool OnScreen(World& world, GameObject& object) {
  UiRect rect;
  if (!UiScreenRect(object, &rect)) return false;
  const glm::vec2 c = rect.center();
  return c.x >= 0.f && c.y >= 0.f && c.x <= static_cast<float>(world.screen().width) &&
         c.y <= static_cast<float>(world.screen().height);
}
}  // namespace

bool AutoplayBot::PeriodicRewardStep() {
  if (auto* panel = Find<PeriodicRewardInfoPanel>()) {
    markerTries_ = 0;
    // The coins are on their way, or the collect button is still fading in.
    if ((panel->m_flyItemsSpawner && panel->m_flyItemsSpawner->IsPlaying) || panel->IsFading()) return true;
    if (videoTries_ >= kVideoTries || !panel->m_getRewardButton) {
      videoTries_ = 0;
      if (panel->m_closeButton) TapUi(&panel->m_closeButton->gameObject());
      return true;
    }
    if (TapUi(&panel->m_getRewardButton->gameObject())) ++videoTries_;
    return true;
  }
  videoTries_ = 0;
  auto* marker = Find<PeriodicRewardPanel>();
  GameObject* button = marker ? marker->m_buttonDummy : nullptr;
  if (!button || !button->activeInHierarchy()) {
    markerTries_ = 0;  // that reward is gone
    return false;
  }
  if (!OnScreen(world_, *button) || markerTries_ >= kMarkerTries) return false;  // out of reach, or it does not open
  if (TapUi(button)) {
    ++markerTries_;
    ++periodicRewardTaps_;
  }
  return true;
}

}  // namespace fw
