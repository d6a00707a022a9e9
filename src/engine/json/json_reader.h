#pragma once
// Typed reading of parsed JSON for loaders of configuration and stored records.
// Nothing here throws: every mismatch is collected as a message that names the
// path of the value at fault ("levels[3].bombs[0].time: expected a number, got
// a string"), and the target is left as it was, so a loader keeps its defaults
// for whatever it could not read and reports everything wrong in one go.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/json/json.h"
#include "engine/json/json_time.h"

namespace fw {

class JsonErrors {
 public:
  void Add(std::string message) { messages_.push_back(std::move(message)); }
  bool empty() const { return messages_.empty(); }
  std::size_t size() const { return messages_.size(); }
  const std::vector<std::string>& messages() const { return messages_; }
  // All messages, one a line.
  std::string Joined() const;

 private:
  std::vector<std::string> messages_;
};

namespace json_detail {
// Each converts one value; on a mismatch it sets `error` and leaves `out` alone.
bool Convert(const Json& v, bool& out, std::string& error);
bool Convert(const Json& v, int& out, std::string& error);
bool Convert(const Json& v, std::int64_t& out, std::string& error);
// Also takes the strings "NaN", "Infinity" and "-Infinity", as they are written.
bool Convert(const Json& v, double& out, std::string& error);
bool Convert(const Json& v, float& out, std::string& error);
bool Convert(const Json& v, std::string& out, std::string& error);
// An ISO 8601 text (see ParseIsoDate).
bool Convert(const Json& v, TickTime& out, std::string& error);
// Any value, copied.
bool Convert(const Json& v, Json& out, std::string& error);

template <typename T>
struct IsVector : std::false_type {};
template <typename T>
struct IsVector<std::vector<T>> : std::true_type {};
}  // namespace json_detail

// Reads one value (usually an object) found at `path`. Value types: bool, int,
// std::int64_t, double, float, std::string, TickTime, Json, and std::vector of
// any of them. The reader refers to `value` and `errors`; both must outlive it.
class JsonFieldReader {
 public:
  // An empty path stands for the root value and reads "(root)" in messages.
  JsonFieldReader(const Json& value, JsonErrors& errors, std::string path = {})
      : value_(&value), errors_(&errors), path_(std::move(path)) {}

  const Json& value() const { return *value_; }
  const std::string& path() const { return path_; }
  JsonErrors& errors() const { return *errors_; }

  // Records "path: message", for checks of the loader's own.
  void Error(std::string_view message) const;
  // Records "path.member: message", also for a member that is absent.
  void ErrorAt(std::string_view member, std::string_view message) const;
  // Records "unknown field" at every member not in `known`: nearly always a
  // typo of a known one, which would otherwise keep its default silently.
  void RejectUnknown(std::initializer_list<std::string_view> known) const;
  // Record an error unless the value is of that kind.
  bool ExpectObject() const;
  bool ExpectArray() const;

  // The value itself.
  template <typename T>
  bool Read(T& out) const {
    return ReadAt(*value_, path_, out);
  }

  // True when the object has the member with a value other than null.
  bool Has(std::string_view name) const;

  // A member that must be there (and not null). Returns whether `out` was set.
  template <typename T>
  bool Required(std::string_view name, T& out) const {
    const Json* member = Find(name, true);
    return member != nullptr && ReadAt(*member, MemberPath(name), out);
  }
  // A member that may be absent or null; then `out` keeps its value and no
  // error is recorded. Returns whether `out` was set.
  template <typename T>
  bool Optional(std::string_view name, T& out) const {
    const Json* member = Find(name, false);
    return member != nullptr && ReadAt(*member, MemberPath(name), out);
  }
  template <typename T>
  std::optional<T> Required(std::string_view name) const {
    T out{};
    return Required(name, out) ? std::optional<T>(std::move(out)) : std::nullopt;
  }
  template <typename T>
  std::optional<T> Optional(std::string_view name) const {
    T out{};
    return Optional(name, out) ? std::optional<T>(std::move(out)) : std::nullopt;
  }

  // Readers for nested containers; nullopt when absent (an error if required)
  // or of another kind (always an error).
  std::optional<JsonFieldReader> RequiredObject(std::string_view name) const;
  std::optional<JsonFieldReader> OptionalObject(std::string_view name) const;
  std::optional<JsonFieldReader> RequiredArray(std::string_view name) const;
  std::optional<JsonFieldReader> OptionalArray(std::string_view name) const;

  // Readers for the elements of an array value (none, with an error, for
  // anything else).
  std::vector<JsonFieldReader> Elements() const;

  std::string MemberPath(std::string_view name) const;
  std::string ElementPath(std::size_t index) const { return ElementPath(path_, index); }

 private:
  static std::string ElementPath(const std::string& path, std::size_t index);
  void AddError(const std::string& path, std::string_view message) const;
  // The member's value, or null (with an error when required or when this is
  // not an object) when it is absent or null.
  const Json* Find(std::string_view name, bool required) const;
  std::optional<JsonFieldReader> Container(std::string_view name, bool required, bool object) const;

  template <typename T>
  bool ReadAt(const Json& v, const std::string& path, T& out) const {
    if constexpr (json_detail::IsVector<T>::value) {
      if (!v.is_array()) {
        AddError(path, std::string("expected an array, got ") + std::string(JsonTypeName(v)));
        return false;
      }
      T items;
      items.reserve(v.size());
      bool ok = true;
      for (std::size_t i = 0; i < v.size(); ++i) {
        typename T::value_type item{};
        bool read;
        if constexpr (json_detail::IsVector<typename T::value_type>::value) {
          read = ReadAt(v[i], ElementPath(path, i), item);
        } else {
          // The element's path is only spelt out when something is wrong.
          std::string error;
          read = json_detail::Convert(v[i], item, error);
          if (!read) AddError(ElementPath(path, i), error);
        }
        if (read) {
          items.push_back(std::move(item));
        } else {
          ok = false;
        }
      }
      if (ok) out = std::move(items);
      return ok;
    } else {
      std::string error;
      if (json_detail::Convert(v, out, error)) return true;
      AddError(path, error);
      return false;
    }
  }

  const Json* value_;
  JsonErrors* errors_;
  std::string path_;
  mutable bool reported_not_object_ = false;
};

}  // namespace fw
