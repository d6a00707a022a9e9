#pragma once
#include <array>
#include <string>

#include "engine/assets/asset_library.h"
#include "engine/assets/field_codec.h"
#include "engine/core/scene.h"

namespace fw {

template <>
struct EnumNames<LoadSceneMode> {
  static constexpr std::array<std::pair<std::string_view, LoadSceneMode>, 2> values{
      {{"Single", LoadSceneMode::Single}, {"Additive", LoadSceneMode::Additive}}};
};

// A scene name read from data names a scene file inside the assets folder:
// what is wrong with it, or "" when it does.
inline std::string SceneNameFault(const std::string& name) {
  return AssetLibrary::IsSafeName(name) ? std::string() : "'" + name + "' is not a valid scene name";
}

// One scene to load and how.
struct SceneLoadingSettings {
  LoadSceneMode m_mode = LoadSceneMode::Additive;
  std::string m_name;

  static void Describe(RecordFields<SceneLoadingSettings>& f) {
    f.Field("m_mode", &SceneLoadingSettings::m_mode).Field("m_name", &SceneLoadingSettings::m_name, SceneNameFault);
  }
};

}  // namespace fw
