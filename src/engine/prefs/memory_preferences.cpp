/*
 * Keeps typed preferences in a hash map and answers reads with a status instead of converting
 * between types. Reads go through Find and ReadAs. The typed setters and DeleteKey first copy an
 * unreadable value to a backup key, then change the map through Set or Erase, which make no such
 * copy themselves.
 */
#include "engine/prefs/memory_preferences.h"

namespace fw {

namespace {

// Every read of a stored value, whatever the store, goes through here.
template <typename T>
PreferenceRead<T> ReadAs(const PreferenceValue* v) {
  PreferenceRead<T> read;
  if (!v) return read;
  if (const T* value = std::get_if<T>(v)) {
    read.status = PreferenceStatus::kOk;
    read.value = *value;
    return read;
  }
  // Reached only when the key exists but holds another alternative than T, so an absent key and a
  // good read both leave the description empty.
  read.stored = DescribePreferenceValue(*v);
  const UnreadableValue* unreadable = std::get_if<UnreadableValue>(v);
  if (!unreadable) {
    read.status = PreferenceStatus::kWrongType;
  } else if (unreadable->outOfRange) {
    // Only an int read reports the range: the same oversized integer read as a float or a text is
    // a wrong type.
    read.status = std::is_same_v<T, int> ? PreferenceStatus::kOutOfRange : PreferenceStatus::kWrongType;
  } else {
    read.status = PreferenceStatus::kUnreadable;
  }
  return read;
}

}  // namespace

std::string DescribePreferenceValue(const PreferenceValue& value) {
  if (std::holds_alternative<int>(value)) return "an integer";
  if (std::holds_alternative<float>(value)) return "a decimal number";
  if (std::holds_alternative<std::string>(value)) return "a text";
  // The last alternative left; a type added to the variant needs its own line above, or std::get
  // throws here.
  return std::get<UnreadableValue>(value).what;
}

std::string BackupKey(std::string_view key, const std::function<bool(const std::string&)>& usable) {
  const std::string base = std::string(key) + ".unreadable";
  std::string candidate = base;
  // Numbering starts at 2 because the first candidate has no number. The loop has no limit, so
  // `usable` must accept some candidate in the end.
  for (int n = 2; !usable(candidate); ++n) candidate = base + "." + std::to_string(n);
  return candidate;
}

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

PreferenceRead<int> MemoryPreferences::ReadInt(std::string_view key) const { return ReadAs<int>(Find(key)); }

PreferenceRead<float> MemoryPreferences::ReadFloat(std::string_view key) const {
  return ReadAs<float>(Find(key));
}

PreferenceRead<std::string> MemoryPreferences::ReadString(std::string_view key) const {
  return ReadAs<std::string>(Find(key));
}

void MemoryPreferences::Erase(std::string_view key) {
  auto it = values_.find(key);
  if (it != values_.end()) values_.erase(it);
}

// Must run before the value is replaced or erased, since it copies what the map holds at that
// moment. Readable values are overwritten without a backup.
void MemoryPreferences::KeepUnreadableAside(std::string_view key) {
  const PreferenceValue* value = Find(key);
  if (value && std::holds_alternative<UnreadableValue>(*value)) KeepAside(key);
}

void MemoryPreferences::SetInt(std::string_view key, int value) {
  KeepUnreadableAside(key);
  Set(key, value);
}

void MemoryPreferences::SetFloat(std::string_view key, float value) {
  KeepUnreadableAside(key);
  Set(key, value);
}

void MemoryPreferences::SetString(std::string_view key, std::string_view value) {
  KeepUnreadableAside(key);
  Set(key, std::string(value));
}

bool MemoryPreferences::HasKey(std::string_view key) const { return Find(key) != nullptr; }

void MemoryPreferences::DeleteKey(std::string_view key) {
  KeepUnreadableAside(key);
  Erase(key);
}

void MemoryPreferences::DeleteAll() { values_.clear(); }

std::string MemoryPreferences::KeepAside(std::string_view key) {
  const PreferenceValue* value = Find(key);
  if (!value) return {};
  const PreferenceValue kept = *value;
  // A free key or one already holding an equal value will do, so repeated calls do not pile up
  // copies. If "coins.unreadable" holds something else, "coins.unreadable.2" is tried next.
  std::string backup = BackupKey(key, [&](const std::string& candidate) {
    const PreferenceValue* held = Find(candidate);
    return !held || *held == kept;
  });
  Set(backup, kept);
  return backup;
}

}  // namespace fw
