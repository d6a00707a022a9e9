#pragma once
// A horizontal strip that the player drags: the content moves with the
// pointer, held inside the viewport (this element's rectangle), and glides on
// after a flick, slowing down. Drag listeners hear the pointer's screen point.
#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/event.h"

namespace fw {

class RectTransform;

class UiScrollView : public Component {
  FW_COMPONENT(UiScrollView)
 public:
  RectTransform* content = nullptr;  // anchored at the viewport's left edge
  float decelerationRate = 0.135f;   // velocity kept per second after a flick
  bool inertia = true;
  Event<glm::vec2> onBeginDrag;
  Event<glm::vec2> onDrag;
  Event<glm::vec2> onEndDrag;

  bool dragging() const { return dragging_; }
  float velocity() const { return velocity_; }
  // 0 shows the content's left end, 1 its right end.
  float horizontalNormalizedPosition() const;
  void SetHorizontalNormalizedPosition(float t);

 protected:
  void Update() override;
  void OnDisable() override;

 private:
  // How far the content can move left (reference units), 0 when it fits.
  float Slack() const;
  void MoveTo(float x);
  bool dragging_ = false;
  glm::vec2 last_{0.f};
  float velocity_ = 0.f;  // reference units per second
};

}  // namespace fw
