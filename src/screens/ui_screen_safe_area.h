#pragma once
// Keeps an interface rectangle inside the screen's safe area (clear of
// notches and rounded corners), in the reference units of its canvas, and
// fits it again whenever the screen turns or changes size.
#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/event.h"

namespace fw {

class Canvas;
class RectTransform;
class World;
struct Screen;

// Watches the screen once a frame and tells of turns and size changes.
class DeviceChange {
 public:
  // The world's notifier, made on first use.
  static DeviceChange& Of(World& world);
  Event<bool> OnOrientationChange;     // true: portrait
  Event<glm::ivec2> OnResolutionChange;  // width, height in pixels (a new safe area counts too)
  // What the frame hook runs; compares with the last screen seen.
  void Check(const Screen& screen);

 private:
  bool seen_ = false;
  bool portrait_ = true;
  glm::ivec2 size_{0};
  glm::vec4 safeArea_{0.f};
};

// Offsets from the canvas edges, in reference units, for a safe area
// (x, y, width, height in pixels) on a screen of `screenSize` pixels, for a
// canvas that spans `canvasSize` reference units on that screen (its size
// there, not its reference resolution: on a screen of another shape the two
// differ, and a notch must come out as many pixels as it is).
struct SafeAreaOffsets {
  glm::vec2 lowerLeft{0.f};   // left, bottom (positive inwards)
  glm::vec2 upperRight{0.f};  // right, top (negative inwards)
};
SafeAreaOffsets FitSafeArea(glm::vec4 safeArea, glm::vec2 screenSize, glm::vec2 canvasSize, bool left, bool right,
                            bool up, bool bottom);

class UIScreenSafeArea : public Component {
  FW_COMPONENT(UIScreenSafeArea)
 public:
  Canvas* canvasScaler = nullptr;  // the parent's when not set
  RectTransform* target = nullptr;  // its own when not set
  bool m_LeftSide = true, m_RightSide = true, m_UpSide = true, m_BottomSide = true;

  void ResizeSafeArea();
  glm::vec4 GetScreenSafeArea() const;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  Event<bool>::Token orientationToken_ = 0;
  Event<glm::ivec2>::Token resolutionToken_ = 0;
};

}  // namespace fw
