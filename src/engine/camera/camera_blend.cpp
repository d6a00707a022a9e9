/*
 * Does the arithmetic of moving from one camera shot to another. A lookup picks the blend for a
 * pair of camera names, that blend turns elapsed seconds into a weight, and the weight drives the
 * interpolation of pose and lens. Nothing here keeps state between calls.
 */
#include "engine/camera/camera_blend.h"

#include <algorithm>

namespace fw {

LensSettings LensSettings::Lerp(const LensSettings& a, const LensSettings& b, float t) {
  // `t` is not clamped here: a value outside 0..1 extrapolates, so callers pass a weight already
  // in range.
  auto mix = [t](float x, float y) { return x + (y - x) * t; };
  LensSettings out;
  out.fieldOfView = mix(a.fieldOfView, b.fieldOfView);
  out.orthographicSize = mix(a.orthographicSize, b.orthographicSize);
  out.nearClipPlane = mix(a.nearClipPlane, b.nearClipPlane);
  out.farClipPlane = mix(a.farClipPlane, b.farClipPlane);
  out.dutch = mix(a.dutch, b.dutch);
  out.orthographic = t < 0.5f ? a.orthographic : b.orthographic;
  return out;
}

CameraPose CameraPose::Lerp(const CameraPose& a, const CameraPose& b, float t) {
  CameraPose out;
  out.position = a.position + (b.position - a.position) * t;
  out.rotation = glm::slerp(a.rotation, b.rotation, t);  // takes the short way round
  out.lens = LensSettings::Lerp(a.lens, b.lens, t);
  return out;
}

float CameraBlendDefinition::Weight(float elapsed) const {
  // Returning early also keeps a zero `time` out of the division below.
  if (IsCut()) return 1.f;
  const float t = std::clamp(elapsed / time, 0.f, 1.f);
  // For example, 0.5 s into a 2 s blend t is 0.25: EaseIn gives 0.0625, EaseOut 0.4375 and
  // EaseInOut about 0.156.
  switch (style) {
    case CameraBlendStyle::Linear: return t;
    case CameraBlendStyle::EaseIn: return t * t;
    case CameraBlendStyle::EaseOut: return 1.f - (1.f - t) * (1.f - t);
    case CameraBlendStyle::EaseInOut: return t * t * (3.f - 2.f * t);
    case CameraBlendStyle::Cut: break;
  }
  return 1.f;
}

CameraBlendDefinition CameraBlenderSettings::Lookup(std::string_view from, std::string_view to,
                                                    const CameraBlendDefinition& fallback) const {
  auto find = [this](std::string_view f, std::string_view t) -> const CustomCameraBlend* {
    // Among duplicate pairs the earliest entry wins.
    for (const auto& b : customBlends)
      if (b.from == f && b.to == t) return &b;
    return nullptr;
  };
  for (auto [f, t] : {std::pair{from, to}, std::pair{kAnyCamera, to}, std::pair{from, kAnyCamera},
                      std::pair{kAnyCamera, kAnyCamera}})
    if (const CustomCameraBlend* b = find(f, t)) return b->blend;
  return fallback;
}

}  // namespace fw
