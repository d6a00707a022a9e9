#pragma once
// A screen whose element roots are shown and hidden as a whole.
#include <vector>

#include "engine/core/component.h"

namespace fw {

class GameObject;

class DefaultScreen : public Component {
  FW_COMPONENT(DefaultScreen)
 public:
  GameObject* camera = nullptr;
  GameObject* mainScreen = nullptr;
  std::vector<GameObject*> elements;  // the screen's element roots

  virtual void EnableScreen();
  virtual void DisableScreen();
};

}  // namespace fw
