#pragma once
// The two-button dialog drawn by the game itself, where the platform has no
// system dialog (the desktop): a card over a dimmed backdrop that takes
// every press while it is up. The frame loop runs on; the answer arrives
// through the callback when a button is pressed.
#include <functional>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/platform/platform_dialog.h"

namespace fw {

class GameObject;
class UiButton;
class UiText;

class InGameDialog : public Component, public PlatformDialog {
  FW_COMPONENT(InGameDialog)
 public:
  GameObject* panel = nullptr;  // backdrop and card; shown while asking
  UiText* titleText = nullptr;
  UiText* messageText = nullptr;
  UiButton* yesButton = nullptr;
  UiText* yesText = nullptr;
  UiButton* noButton = nullptr;
  UiText* noText = nullptr;

  void Show(const DialogRequest& request, std::function<void(DialogResult)> onResult) override;
  bool IsShowing() const override;
  // What a press on either button does.
  void Answer(DialogResult result);

 protected:
  void Awake() override;

 private:
  std::function<void(DialogResult)> onResult_;
  Event<>::Token yesToken_ = 0, noToken_ = 0;
};

}  // namespace fw
