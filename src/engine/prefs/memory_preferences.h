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

// A stored value this version cannot read, known only by what it is; the
// durable store keeps the value itself on disk as it found it.
struct UnreadableValue {
  std::string what;         // for messages: "a 3-byte blob under type code 9"
  bool outOfRange = false;  // an integer too large for an int

  bool operator==(const UnreadableValue&) const = default;
};

// A stored value; which alternative it holds is its type.
using PreferenceValue = std::variant<int, float, std::string, UnreadableValue>;

// What a value is, for messages: "an integer", "a text", ...
std::string DescribePreferenceValue(const PreferenceValue& value);

// The backup key KeepAside uses for `key`: the first of "<key>.unreadable",
// "<key>.unreadable.2", ... for which `usable` answers true.
std::string BackupKey(std::string_view key, const std::function<bool(const std::string&)>& usable);

class MemoryPreferences final : public IPreferences {
 public:
  PreferenceRead<int> ReadInt(std::string_view key) const override;
  PreferenceRead<float> ReadFloat(std::string_view key) const override;
  PreferenceRead<std::string> ReadString(std::string_view key) const override;
  void SetInt(std::string_view key, int value) override;
  void SetFloat(std::string_view key, float value) override;
  void SetString(std::string_view key, std::string_view value) override;
  bool HasKey(std::string_view key) const override;
  void DeleteKey(std::string_view key) override;
  void DeleteAll() override;
  std::string KeepAside(std::string_view key) override;
  void Save() override {}

  // The stored value with its type, or null when the key is absent.
  const PreferenceValue* Find(std::string_view key) const;
  // Plain replacement and removal, without keeping an unreadable value aside
  // first: for the durable store's cache, which keeps such values on disk.
  void Set(std::string_view key, PreferenceValue value);
  void Erase(std::string_view key);

 private:
  void KeepUnreadableAside(std::string_view key);

  struct KeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };

  std::unordered_map<std::string, PreferenceValue, KeyHash, std::equal_to<>> values_;
};

}  // namespace fw
