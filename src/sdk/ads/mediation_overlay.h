#pragma once
// The face of the simulated ad network in the game's window: while an
// interstitial or a rewarded video plays, a full-screen ad with a count-down
// and a close button covers the game (closing a rewarded video before its end
// forfeits the reward); while the banner is displayed, a strip lies along the
// bottom of the screen. It only mirrors the network's state each frame, so it
// looks the same headless, where nobody sees it, as in the window.
#include <string>

#include "engine/core/component.h"
#include "engine/core/event.h"

namespace fw {
class GameObject;
class UiButton;
class UiText;
}  // namespace fw

namespace fw::sdk {

class SimulatedMediation;

class MediationOverlay : public Component {
  FW_COMPONENT(MediationOverlay)
 public:
  // Builds the overlay's interface under this object; `network` must outlive it.
  void Attach(SimulatedMediation* network);

  GameObject* fullScreen() const { return fullScreen_; }
  GameObject* banner() const { return banner_; }
  UiButton* closeButton() const { return closeButton_; }
  const std::string& countdownText() const;
  const std::string& titleText() const;

  // "Ad ends in 12" while seconds remain, then "Ad ended".
  static std::string CountdownText(double secondsLeft);

 protected:
  void LateUpdate() override;

 private:
  void Build();
  void Mirror();

  SimulatedMediation* network_ = nullptr;
  GameObject* fullScreen_ = nullptr;
  GameObject* banner_ = nullptr;
  UiText* title_ = nullptr;
  UiText* countdown_ = nullptr;
  UiText* caption_ = nullptr;
  UiButton* closeButton_ = nullptr;
  Event<>::Token closeToken_ = 0;
};

}  // namespace fw::sdk
