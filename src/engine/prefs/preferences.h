#pragma once
// The engine's key-value preferences: small durable values the game keeps
// between runs (counters, flags, whole records as JSON text).
//
// Each key holds exactly one typed value. Reading a key through a getter of
// another type than the stored one answers the default, as if the key were
// absent; setting a key with another type replaces the old value and its type.
#include <string>
#include <string_view>

namespace fw {

class IPreferences {
 public:
  virtual ~IPreferences() = default;

  virtual int GetInt(std::string_view key, int defaultValue = 0) const = 0;
  virtual void SetInt(std::string_view key, int value) = 0;

  virtual float GetFloat(std::string_view key, float defaultValue = 0.f) const = 0;
  virtual void SetFloat(std::string_view key, float value) = 0;

  virtual std::string GetString(std::string_view key, std::string_view defaultValue = "") const = 0;
  virtual void SetString(std::string_view key, std::string_view value) = 0;

  // True whatever the stored type.
  virtual bool HasKey(std::string_view key) const = 0;
  // Removing a key that is absent does nothing.
  virtual void DeleteKey(std::string_view key) = 0;
  virtual void DeleteAll() = 0;

  // Makes every value written so far as durable as the store can make it.
  virtual void Save() = 0;
};

}  // namespace fw
