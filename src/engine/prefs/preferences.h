#pragma once
// The engine's key-value preferences: small durable values the game keeps
// between runs (counters, flags, whole records as JSON text).
//
// Each key holds exactly one typed value. Reading a key through a getter of
// another type than the stored one answers the default, as if the key were
// absent; setting a key with another type replaces the old value and its type.
// The checked reads (Read*) say instead what the key holds, so that a caller
// can tell an absent key from a value it cannot use.
//
// A value this version cannot read (written by another version: a type it
// does not know, an integer beyond its range) is never lost: before anything
// writes over or deletes such a key, its value is kept aside (KeepAside).
#include <string>
#include <string_view>

namespace fw {

// What a checked read found under a key.
enum class PreferenceStatus {
  kAbsent,      // nothing under the key
  kOk,          // a value of the asked type
  kWrongType,   // a value of another type
  kOutOfRange,  // an integer too large for the asked type
  kUnreadable,  // a value this version cannot read at all
};

template <typename T>
struct PreferenceRead {
  PreferenceStatus status = PreferenceStatus::kAbsent;
  T value{};           // the value when the status is kOk
  std::string stored;  // otherwise what the key holds, for messages ("a text", "a 3-byte blob")

  explicit operator bool() const { return status == PreferenceStatus::kOk; }
};

class IPreferences {
 public:
  virtual ~IPreferences() = default;

  virtual PreferenceRead<int> ReadInt(std::string_view key) const = 0;
  virtual PreferenceRead<float> ReadFloat(std::string_view key) const = 0;
  virtual PreferenceRead<std::string> ReadString(std::string_view key) const = 0;

  int GetInt(std::string_view key, int defaultValue = 0) const {
    PreferenceRead<int> read = ReadInt(key);
    return read ? read.value : defaultValue;
  }
  float GetFloat(std::string_view key, float defaultValue = 0.f) const {
    PreferenceRead<float> read = ReadFloat(key);
    return read ? read.value : defaultValue;
  }
  std::string GetString(std::string_view key, std::string_view defaultValue = "") const {
    PreferenceRead<std::string> read = ReadString(key);
    return read ? std::move(read.value) : std::string(defaultValue);
  }

  virtual void SetInt(std::string_view key, int value) = 0;
  virtual void SetFloat(std::string_view key, float value) = 0;
  virtual void SetString(std::string_view key, std::string_view value) = 0;

  // True whatever the stored type, one this version cannot read included.
  virtual bool HasKey(std::string_view key) const = 0;
  // Removing a key that is absent does nothing.
  virtual void DeleteKey(std::string_view key) = 0;
  // Starts over: removes every key, values this version cannot read and the
  // backups of KeepAside included.
  virtual void DeleteAll() = 0;

  // Copies the value under `key` as it is stored, whatever its type, to the
  // backup key "<key>.unreadable" ("<key>.unreadable.2" and on when that one
  // holds another value; a backup of the same value is used again), like any
  // other write. Answers the backup key, or an empty string when the key is
  // absent or the copy was refused; then the next write or delete of `key`
  // copies it first.
  virtual std::string KeepAside(std::string_view key) = 0;

  // Makes every value written so far as durable as the store can make it.
  virtual void Save() = 0;
};

}  // namespace fw
