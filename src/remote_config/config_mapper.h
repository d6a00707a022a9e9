#pragma once
// Remote overrides of configuration assets. An asset that remote keys may
// change is a FirebaseConfig: it lists its marked fields, each a RemoteField
// marker bound to the field it overrides. ConfigMapper walks that list and
// stores every converted remote value that the field accepts.
//
// A value is stored only when it converts and passes the field's checks
// (ranges, and for tables the checks the asset's own file gets); otherwise it
// is refused with an error naming the key and the value, its field keeps its
// value and the walk goes on with the next field. Runs on the main thread.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <optional>

#include "engine/json/json.h"
#include "remote_config/remote_field.h"

namespace fw {

// What the mapper reads: the service's state and values.
class IRemoteValues {
 public:
  virtual ~IRemoteValues() = default;
  virtual bool IsReadyNow() const = 0;
  // The service's text for `key`; empty for a key it does not know.
  virtual std::string GetConfigText(const std::string& key) const = 0;
  virtual bool KnowsKey(const std::string& key) const = 0;
};

// One marked field: its marker, the field's name, the class of its current
// value (for messages) and how a converted value is stored.
struct RemoteBinding {
  std::shared_ptr<const RemoteField> marker;
  std::string field;
  std::string valueClass;
  // Stores `value`; false with the reason in `why` when the field refuses it.
  std::function<bool(const RemoteValue& value, std::string* why)> store;
  // The field's current value as text, for messages.
  std::function<std::string()> current;
};

class FirebaseConfig {
 public:
  virtual ~FirebaseConfig() = default;
  // The marked fields in declaration order.
  virtual std::vector<RemoteBinding> RemoteFields() = 0;
  // Applies the mapper to this asset.
  virtual void UpdateConfig(const IRemoteValues& values);
};

// What one walk did, for tests and the log.
struct RemapReport {
  std::vector<std::string> applied;  // keys stored
  std::vector<std::string> refused;  // keys present whose value was refused
  std::vector<std::string> missing;  // keys the service does not know
};

class ConfigMapper {
 public:
  static RemapReport SetRemappedData(FirebaseConfig& origin, const IRemoteValues& values);
};

// Bindings for the field kinds the assets use. `min`/`max` are the accepted range.
RemoteBinding BindBool(const std::string& key, const std::string& field, bool* target);
RemoteBinding BindInt(const std::string& key, const std::string& field, int* target,
                      std::optional<int> min = std::nullopt, std::optional<int> max = std::nullopt);
// A RemoteIntField stored into a float field (widened).
RemoteBinding BindIntToFloat(const std::string& key, const std::string& field, float* target,
                             std::optional<int> min = std::nullopt);
RemoteBinding BindFloat(const std::string& key, const std::string& field, float* target);
RemoteBinding BindIntList(const std::string& key, const std::string& field, std::vector<int>* target);

// A table read from JSON: `read` turns the parsed value into T, checking it
// as the asset's file is checked; false with one line per fault.
template <typename T>
using RemoteTableReader = std::function<bool(const Json& value, T* out, std::vector<std::string>* errors)>;

template <typename T>
RemoteBinding BindJson(const std::string& key, const std::string& field, const std::string& objectType, T* target,
                       RemoteTableReader<T> read) {
  RemoteBinding b;
  b.marker = std::make_shared<RemoteJSONField>(key, objectType);
  b.field = field;
  b.valueClass = objectType;
  b.store = [target, read = std::move(read)](const RemoteValue& v, std::string* why) {
    const Json* j = std::get_if<Json>(&v);
    if (!j) return false;
    T value{};
    std::vector<std::string> errors;
    if (!read(*j, &value, &errors)) {
      std::string text;
      for (const auto& e : errors) text += (text.empty() ? "" : "; ") + e;
      *why = text.empty() ? "the table does not pass its checks" : text;
      return false;
    }
    *target = std::move(value);
    return true;
  };
  b.current = [target] {
    if constexpr (requires { target->size(); })
      return "a table of " + std::to_string(target->size()) + " rows";
    else
      return std::string("the table in place");
  };
  return b;
}

// A short form of a remote text for log lines.
std::string RemoteTextForLog(const std::string& text);

}  // namespace fw
