#pragma once
// The application's life on the device: paused while minimised or in the
// background, focused while it has the input focus. The window backend feeds
// it; game code subscribes to the changes (ads, analytics, audio mute).
#include "engine/core/event.h"

namespace fw {

class World;

class Application {
 public:
  static Application& Of(World& world);

  bool isPaused() const { return paused_; }
  bool isFocused() const { return focused_; }
  // Raised on changes only.
  Event<bool> pauseChanged;  // true: paused
  Event<bool> focusChanged;  // true: focused

  // Backends report what the platform tells them.
  void SetPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    pauseChanged(paused);
  }
  void SetFocused(bool focused) {
    if (focused == focused_) return;
    focused_ = focused;
    focusChanged(focused);
  }

 private:
  bool paused_ = false;
  bool focused_ = true;
};

}  // namespace fw
