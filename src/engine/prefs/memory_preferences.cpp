#include "engine/prefs/memory_preferences.h"

namespace fw {

const PreferenceValue* MemoryPreferences::Find(std::string_view key) const {
  auto it = values_.find(key);
  return it == values_.end() ? nullptr : &it->second;
}

void MemoryPreferences::Set(std::string_view key, PreferenceValue value) {
  auto it = values_.find(key);
  if (it == values_.end()) {
    values_.emplace(std::string(key), std::move(value));
  } else {
    it->second = std::move(value);
  }
}

int MemoryPreferences::GetInt(std::string_view key, int defaultValue) const {
  const PreferenceValue* v = Find(key);
  const int* i = v ? std::get_if<int>(v) : nullptr;
  return i ? *i : defaultValue;
}

void MemoryPreferences::SetInt(std::string_view key, int value) { Set(key, value); }

float MemoryPreferences::GetFloat(std::string_view key, float defaultValue) const {
  const PreferenceValue* v = Find(key);
  const float* f = v ? std::get_if<float>(v) : nullptr;
  return f ? *f : defaultValue;
}

void MemoryPreferences::SetFloat(std::string_view key, float value) { Set(key, value); }

std::string MemoryPreferences::GetString(std::string_view key,
                                         std::string_view defaultValue) const {
  const PreferenceValue* v = Find(key);
  const std::string* s = v ? std::get_if<std::string>(v) : nullptr;
  return s ? *s : std::string(defaultValue);
}

void MemoryPreferences::SetString(std::string_view key, std::string_view value) {
  Set(key, std::string(value));
}

bool MemoryPreferences::HasKey(std::string_view key) const { return Find(key) != nullptr; }

void MemoryPreferences::DeleteKey(std::string_view key) {
  auto it = values_.find(key);
  if (it != values_.end()) values_.erase(it);
}

void MemoryPreferences::DeleteAll() { values_.clear(); }

}  // namespace fw
