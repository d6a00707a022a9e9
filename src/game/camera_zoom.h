#pragma once
// Places its object on the diagonal (-position, position, position) every
// frame; AdjustPosition moves it along.
#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace fw {

class CameraZoom : public Component {
  FW_COMPONENT(CameraZoom)
 public:
  float position = 1.f;
  void AdjustPosition(float newPosition) { position = newPosition; }

 protected:
  void Update() override { transform().SetLocalPosition({-position, position, position}); }
};

}  // namespace fw
