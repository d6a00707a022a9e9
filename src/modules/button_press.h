#pragma once
// A push button with a raised and a pressed look (the pressure meter's button).
#include "engine/core/component.h"

namespace fw {

class GameObject;

class ButtonPress : public Component {
  FW_COMPONENT(ButtonPress)
 public:
  GameObject* normalState = nullptr;
  GameObject* pressedState = nullptr;

  // Exactly one of the two looks is shown.
  void SetPressedState(bool pressed);
};

}  // namespace fw
