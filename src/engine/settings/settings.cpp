/*
 * Loads a JSON settings file, lays an optional second file over it and answers lookups by dotted
 * path. Load checks each file through ReadObject before Merge combines them. Find walks the merged
 * tree, and both the typed getters and CheckSettingKinds build on it: the getters turn an absent
 * or mistyped value into the fallback, while the check reports mistyped ones by path and kind, not
 * by content.
 */
#include "engine/settings/settings.h"

#include <filesystem>

#include "engine/json/json.h"

namespace fw {
namespace {

// Each failure writes `error`, so it must point to a string; `out` is assigned only on success.
bool ReadObject(const std::string& path, Settings::Json* out, std::string* error) {
  if (!std::filesystem::is_regular_file(path)) {
    *error = "cannot open settings file " + path;
    return false;
  }
  JsonParseResult parsed = ParseJsonFile(path);
  if (!parsed.ok()) {
    *error = "settings file is not valid JSON: " + parsed.error;
    return false;
  }
  if (!parsed.value.is_object()) {
    *error = "settings file " + path + " must hold a JSON object";
    return false;
  }
  *out = std::move(parsed.value);
  return true;
}

}  // namespace

std::optional<Settings> Settings::Load(const std::string& defaultsPath, const std::string& overridePath,
                                       std::string* error) {
  Json base;
  if (!ReadObject(defaultsPath, &base, error)) return std::nullopt;
  if (!overridePath.empty()) {
    Json over;
    // An override that is named but cannot be read fails the whole load; the defaults are not used
    // alone.
    if (!ReadObject(overridePath, &over, error)) return std::nullopt;
    Merge(base, over);
  }
  return Settings(std::move(base));
}

void Settings::Merge(Json& base, const Json& over) {
  if (!base.is_object() || !over.is_object()) {
    base = over;
    return;
  }
  // Base {"a": {"x": 1, "y": 2}} with over {"a": {"x": 5}} gives {"a": {"x": 5, "y": 2}}. Arrays
  // are replaced whole, and a null in `over` is stored as null, it does not remove the member.
  for (auto it = over.begin(); it != over.end(); ++it) {
    auto found = base.find(it.key());
    if (found != base.end() && found->is_object() && it.value().is_object())
      Merge(*found, it.value());
    else
      base[it.key()] = it.value();
  }
}

// The result points into values_, so it must not outlive these settings. An empty path gives the
// root; "a.b" looks up "a", then "b" inside it. A step into a missing member or a non-object gives
// null.
const Settings::Json* Settings::Find(std::string_view path) const {
  const Json* cur = &values_;
  while (!path.empty()) {
    const size_t dot = path.find('.');
    const std::string key(path.substr(0, dot));
    if (!cur->is_object()) return nullptr;
    auto it = cur->find(key);
    if (it == cur->end()) return nullptr;
    cur = &*it;
    if (dot == std::string_view::npos) break;
    path.remove_prefix(dot + 1);
  }
  return cur;
}

std::string Settings::GetString(std::string_view path, std::string_view fallback) const {
  const Json* j = Find(path);
  return j && j->is_string() ? j->get<std::string>() : std::string(fallback);
}

double Settings::GetNumber(std::string_view path, double fallback) const {
  const Json* j = Find(path);
  // Nothing is converted: the string "5" is not a number and yields the fallback.
  return j && j->is_number() ? j->get<double>() : fallback;
}

bool Settings::GetBool(std::string_view path, bool fallback) const {
  const Json* j = Find(path);
  return j && j->is_boolean() ? j->get<bool>() : fallback;
}

namespace {

bool IsKind(const Settings::Json& j, SettingKind::Kind kind) {
  switch (kind) {
    case SettingKind::Kind::String: return j.is_string();
    case SettingKind::Kind::Number: return j.is_number();
    case SettingKind::Kind::Bool: return j.is_boolean();
    case SettingKind::Kind::Object: return j.is_object();
  }
  return false;
}

const char* KindName(SettingKind::Kind kind) {
  switch (kind) {
    case SettingKind::Kind::String: return "a string";
    case SettingKind::Kind::Number: return "a number";
    case SettingKind::Kind::Bool: return "true or false";
    case SettingKind::Kind::Object: return "an object";
  }
  return "";
}

// Says what a value is without showing it: settings may hold keys.
const char* WhatItIs(const Settings::Json& j) {
  if (j.is_string()) return "a string";
  if (j.is_number()) return "a number";
  if (j.is_boolean()) return "a boolean";
  if (j.is_object()) return "an object";
  if (j.is_array()) return "an array";
  return "null";
}

}  // namespace

DataFindings CheckSettingKinds(const Settings& settings, std::string_view file,
                               const std::vector<SettingKind>& expected) {
  DataFindings out;
  auto check = [&](const std::string& path, const Settings::Json& j, SettingKind::Kind kind) {
    if (!IsKind(j, kind))
      out.push_back(DataFault(std::string(file), path,
                              std::string("expected ") + KindName(kind) + ", got " + WhatItIs(j)));
  };
  for (const SettingKind& e : expected) {
    const std::string_view path = e.path;
    // "ads.*" checks each member of "ads". With {"ads": {"a": "x", "b": 3}} and kind String, only
    // "ads.b" is reported. The length test leaves a bare ".*" to be looked up as an ordinary path.
    if (path.size() > 2 && path.substr(path.size() - 2) == ".*") {
      const std::string parent(path.substr(0, path.size() - 2));
      const Settings::Json* j = settings.Find(parent);
      if (!j) continue;
      // A parent of the wrong kind has no members to check, so it gets one fault of its own.
      if (!j->is_object()) {
        check(parent, *j, SettingKind::Kind::Object);
        continue;
      }
      for (auto it = j->begin(); it != j->end(); ++it) check(parent + "." + it.key(), it.value(), e.kind);
    } else if (const Settings::Json* j = settings.Find(path)) {
      check(e.path, *j, e.kind);
    }
  }
  return out;
}

}  // namespace fw
