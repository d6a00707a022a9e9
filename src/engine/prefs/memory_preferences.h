#pragma once
// Preferences that live only as long as the object: the store for tests and
// tools, and the read cache in front of the durable store.
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

#include "engine/prefs/preferences.h"

namespace fw {

// A stored value; which alternative it holds is its type.
using PreferenceValue = std::variant<int, float, std::string>;

class MemoryPreferences final : public IPreferences {
 public:
  int GetInt(std::string_view key, int defaultValue = 0) const override;
  void SetInt(std::string_view key, int value) override;
  float GetFloat(std::string_view key, float defaultValue = 0.f) const override;
  void SetFloat(std::string_view key, float value) override;
  std::string GetString(std::string_view key, std::string_view defaultValue = "") const override;
  void SetString(std::string_view key, std::string_view value) override;
  bool HasKey(std::string_view key) const override;
  void DeleteKey(std::string_view key) override;
  void DeleteAll() override;
  void Save() override {}

  // The stored value with its type, or null when the key is absent.
  const PreferenceValue* Find(std::string_view key) const;
  void Set(std::string_view key, PreferenceValue value);

 private:
  struct KeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };

  std::unordered_map<std::string, PreferenceValue, KeyHash, std::equal_to<>> values_;
};

}  // namespace fw
