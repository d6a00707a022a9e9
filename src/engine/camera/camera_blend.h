#pragma once
// Plain records of camera shots and blends, usable from data and from code:
// the lens of a shot, a pose with its lens, how one shot glides into another,
// and which glide a pair of cameras uses.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/field_codec.h"

namespace fw {

struct LensSettings {
  float fieldOfView = 40.f;  // vertical, degrees
  float orthographicSize = 5.f;
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.f;
  float dutch = 0.f;  // roll about the view axis, degrees
  bool orthographic = false;

  // Numbers linearly; the projection switches at the half-way point.
  static LensSettings Lerp(const LensSettings& a, const LensSettings& b, float t);

  template <typename Fields>
  static void Describe(Fields& f) {
    f.Field("fieldOfView", &LensSettings::fieldOfView)
        .Field("orthographicSize", &LensSettings::orthographicSize)
        .Field("nearClipPlane", &LensSettings::nearClipPlane)
        .Field("farClipPlane", &LensSettings::farClipPlane)
        .Field("dutch", &LensSettings::dutch)
        .Field("orthographic", &LensSettings::orthographic);
  }
};

// What a shot shows: a world pose (rotation without the lens' dutch) and a lens.
struct CameraPose {
  glm::vec3 position{0.f};
  glm::quat rotation{1.f, 0.f, 0.f, 0.f};
  LensSettings lens;

  // Position linearly, rotation by slerp, lens as LensSettings::Lerp.
  static CameraPose Lerp(const CameraPose& a, const CameraPose& b, float t);
};

enum class CameraBlendStyle { Cut, EaseInOut, Linear, EaseIn, EaseOut };

template <>
struct EnumNames<CameraBlendStyle> {
  static constexpr std::pair<std::string_view, CameraBlendStyle> values[] = {
      {"Cut", CameraBlendStyle::Cut},
      {"EaseInOut", CameraBlendStyle::EaseInOut},
      {"Linear", CameraBlendStyle::Linear},
      {"EaseIn", CameraBlendStyle::EaseIn},
      {"EaseOut", CameraBlendStyle::EaseOut}};
};

struct CameraBlendDefinition {
  CameraBlendStyle style = CameraBlendStyle::EaseInOut;
  float time = 2.f;  // seconds

  // A cut, or a glide that takes no time.
  bool IsCut() const { return style == CameraBlendStyle::Cut || time <= 0.f; }
  // The eased weight of the new shot after `elapsed` seconds, 0..1.
  float Weight(float elapsed) const;

  template <typename Fields>
  static void Describe(Fields& f) {
    f.Field("style", &CameraBlendDefinition::style)
        .Field("time", &CameraBlendDefinition::time, [](float t) {
          return t >= 0.f ? std::string() : std::string("a blend time is not negative");
        });
  }
};

// Matches every camera in a custom blend's `from` or `to`.
inline constexpr std::string_view kAnyCamera = "**ANY CAMERA**";

struct CustomCameraBlend {
  std::string from;  // camera object names, or kAnyCamera
  std::string to;
  CameraBlendDefinition blend;

  template <typename Fields>
  static void Describe(Fields& f) {
    f.Field("from", &CustomCameraBlend::from)
        .Field("to", &CustomCameraBlend::to)
        .Field("blend", &CustomCameraBlend::blend);
  }
};

// Written in data as the bare list of custom blends.
struct CameraBlenderSettings {
  std::vector<CustomCameraBlend> customBlends;

  // The blend from camera `from` to camera `to` (object names; "" for no
  // camera): an exact entry, else one from any camera to `to`, else one from
  // `from` to any camera, else one from any to any, else `fallback`.
  CameraBlendDefinition Lookup(std::string_view from, std::string_view to,
                               const CameraBlendDefinition& fallback) const;
};

template <>
struct FieldCodec<CameraBlenderSettings> {
  static bool Read(const Json& j, CameraBlenderSettings& out, LoadContext& ctx) {
    return FieldCodec<std::vector<CustomCameraBlend>>::Read(j, out.customBlends, ctx);
  }
  static void Copy(const CameraBlenderSettings& src, CameraBlenderSettings& dst,
                   const CloneMap& map) {
    FieldCodec<std::vector<CustomCameraBlend>>::Copy(src.customBlends, dst.customBlends, map);
  }
};

}  // namespace fw
