#pragma once
// A coloured rectangle of the user interface, optionally with a sprite,
// rounded corners and a radial fill (cooldown rings, timers).
#include <glm/glm.hpp>

#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "engine/assets/field_codec.h"
#include "engine/core/component.h"

namespace fw {

enum class FillMethod { None, Radial360 };

template <>
struct EnumNames<FillMethod> {
  static constexpr std::array<std::pair<std::string_view, FillMethod>, 2> values{
      {{"None", FillMethod::None}, {"Radial360", FillMethod::Radial360}}};
};

class UiImage final : public Component {
  FW_COMPONENT(UiImage)
 public:
  // Where a radial fill starts, as the engine user knows it.
  enum Origin { Bottom = 0, Right = 1, Top = 2, Left = 3 };

  glm::vec4 color{1.f};
  // A picture under the assets folder ("icons/button" reads icons/button.png);
  // empty draws the plain colour.
  std::string sprite;
  FillMethod fillMethod = FillMethod::None;
  float fillAmount = 1.f;  // 0..1 of the full turn
  bool fillClockwise = true;
  int fillOrigin = Top;
  float fillStartAngle = 0.f;  // degrees clockwise from the origin (wedges of a wheel)
  float cornerRadius = 0.f;  // reference units
  float softness = 0.f;      // edge blur in reference units (soft shadows)
  // Whether the element catches presses (answers "is the pointer over the UI").
  bool raycastTarget = true;
};

}  // namespace fw
