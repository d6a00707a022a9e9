/*
 * Turns parsed JSON values into typed C++ values and records mismatches as a path plus a message.
 * The header's templates look a member up through Find, pass it to the Convert overload for the
 * target type and hand the error text to AddError, which puts the path in front. Container and
 * Elements make child readers with a longer path but the same JsonErrors, so one list gathers the
 * complaints of a whole tree. Readers point into the parsed document, so it must not be modified
 * while they are in use.
 */
#include "engine/json/json_reader.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>

#include "engine/json/json_writer.h"

namespace fw {
namespace {

// Gives only the kind of the value, so a large object in the wrong place is not dumped into the
// message.
std::string Got(std::string_view expected, const Json& v) {
  return std::string("expected ") + std::string(expected) + ", got " + std::string(JsonTypeName(v));
}

// The offending value itself, short and escaped, for messages about values of
// the right kind but the wrong content.
std::string Quote(const Json& v) {
  if (v.is_string()) {
    const auto& s = v.get_ref<const std::string&>();
    constexpr std::size_t kMax = 40;
    // The cut counts bytes before escaping, so it can split a multi-byte character; WriteJson has
    // a replacement for bytes it cannot decode. The dots follow the closing quote.
    if (s.size() > kMax) return WriteJson(Json(s.substr(0, kMax)), false) + "...";
  }
  return WriteJson(v, false);
}

// Decides whether MemberPath can append a name bare. A digit may come first, and an empty or
// non-ASCII name gets quoted.
bool IsIdentifier(std::string_view name) {
  if (name.empty()) return false;
  for (char c : name) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
              c == '_' || c == '$';
    if (!ok) return false;
  }
  return true;
}

}  // namespace

std::string JsonErrors::Joined() const {
  std::string out;
  for (const auto& message : messages_) {
    if (!out.empty()) out += '\n';
    out += message;
  }
  return out;
}

namespace json_detail {

bool Convert(const Json& v, bool& out, std::string& error) {
  if (!v.is_boolean()) {
    error = Got("a boolean", v);
    return false;
  }
  out = v.get<bool>();
  return true;
}

bool Convert(const Json& v, std::int64_t& out, std::string& error) {
  // This test must come first, because is_number_integer is also true for unsigned values.
  // 9223372036854775807 passes, while 9223372036854775808 is refused instead of wrapping to a
  // negative number.
  if (v.is_number_unsigned()) {
    auto u = v.get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
      error = "integer " + Quote(v) + " is out of range";
      return false;
    }
    out = static_cast<std::int64_t>(u);
    return true;
  }
  if (v.is_number_integer()) {
    out = v.get<std::int64_t>();
    return true;
  }
  // A float is refused even when it is whole: 3.0 gives "expected an integer, got 3.0".
  error = v.is_number_float() ? "expected an integer, got " + Quote(v) : Got("an integer", v);
  return false;
}

bool Convert(const Json& v, int& out, std::string& error) {
  // Reading into a 64-bit local keeps `out` untouched until the range is checked: 2147483648
  // passes the first step and fails the second.
  std::int64_t wide = 0;
  if (!Convert(v, wide, error)) return false;
  if (wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max()) {
    error = "integer " + Quote(v) + " is out of range for a 32-bit integer";
    return false;
  }
  out = static_cast<int>(wide);
  return true;
}

bool Convert(const Json& v, double& out, std::string& error) {
  // Integers are accepted too; beyond 2^53 they may be rounded to the nearest double.
  if (v.is_number()) {
    out = v.get<double>();
    return true;
  }
  if (v.is_string()) {
    const auto& s = v.get_ref<const std::string&>();
    if (s == "NaN") {
      out = std::numeric_limits<double>::quiet_NaN();
      return true;
    }
    if (s == "Infinity" || s == "-Infinity") {
      out = s[0] == '-' ? -HUGE_VAL : HUGE_VAL;
      return true;
    }
  }
  error = Got("a number", v);
  return false;
}

bool Convert(const Json& v, float& out, std::string& error) {
  double wide = 0;
  if (!Convert(v, wide, error)) return false;
  // Infinities and NaN pass through, since a float can hold them. A finite 1e39 is refused,
  // because converting it would be out of the float's range.
  if (std::isfinite(wide) && std::fabs(wide) > FLT_MAX) {
    error = "number " + Quote(v) + " is out of range for a float";
    return false;
  }
  out = static_cast<float>(wide);
  return true;
}

bool Convert(const Json& v, std::string& out, std::string& error) {
  if (!v.is_string()) {
    error = Got("a string", v);
    return false;
  }
  out = v.get_ref<const std::string&>();
  return true;
}

bool Convert(const Json& v, TickTime& out, std::string& error) {
  if (!v.is_string()) {
    error = Got("a date text", v);
    return false;
  }
  auto parsed = ParseIsoDate(v.get_ref<const std::string&>());
  if (!parsed) {
    error = "expected an ISO 8601 date, got " + Quote(v);
    return false;
  }
  out = *parsed;
  return true;
}

// Cannot fail, so the error text is unused. Find treats null members as absent, so a null arrives
// here only through Read or as a vector element.
bool Convert(const Json& v, Json& out, std::string&) {
  out = v;
  return true;
}

}  // namespace json_detail

void JsonFieldReader::AddError(const std::string& path, std::string_view message) const {
  errors_->Add((path.empty() ? std::string("(root)") : path) + ": " + std::string(message));
}

void JsonFieldReader::Error(std::string_view message) const { AddError(path_, message); }

void JsonFieldReader::ErrorAt(std::string_view member, std::string_view message) const {
  AddError(MemberPath(member), message);
}

void JsonFieldReader::RejectUnknown(std::initializer_list<std::string_view> known) const {
  // Stays silent for other kinds; ExpectObject reports those when a member is read.
  if (!value_->is_object()) return;
  for (auto it = value_->begin(); it != value_->end(); ++it)
    if (std::find(known.begin(), known.end(), it.key()) == known.end()) AddError(MemberPath(it.key()), "unknown field");
}

bool JsonFieldReader::ExpectObject() const {
  if (value_->is_object()) return true;
  // The flag belongs to this reader, so asking it for ten members of a number gives one message,
  // while a separately built reader on the same value reports again.
  if (!reported_not_object_) AddError(path_, Got("an object", *value_));
  reported_not_object_ = true;
  return false;
}

bool JsonFieldReader::ExpectArray() const {
  if (value_->is_array()) return true;
  // There is no flag here, so each call on a wrong value adds another message.
  AddError(path_, Got("an array", *value_));
  return false;
}

bool JsonFieldReader::Has(std::string_view name) const {
  if (!value_->is_object()) return false;
  auto it = value_->find(name);
  return it != value_->end() && !it->is_null();
}

// From "levels[3]", the name "bombs" gives "levels[3].bombs" and "a.b" gives "levels[3]['a.b']".
// At the root there is no leading dot.
std::string JsonFieldReader::MemberPath(std::string_view name) const {
  std::string path = path_;
  if (IsIdentifier(name)) {
    if (!path.empty()) path += '.';
    path += name;
  } else {
    // Names that would make the path ambiguous are quoted.
    path += "['";
    for (char c : name) {
      if (c == '\'' || c == '\\') path += '\\';
      path += c;
    }
    path += "']";
  }
  return path;
}

// Takes the path as an argument because ReadAt descends into nested vectors, whose path is not the
// reader's own: "grid[1]" becomes "grid[1][0]".
std::string JsonFieldReader::ElementPath(const std::string& path, std::size_t index) {
  return path + "[" + std::to_string(index) + "]";
}

const Json* JsonFieldReader::Find(std::string_view name, bool required) const {
  // Each member read would otherwise repeat the complaint about the container.
  if (!ExpectObject()) return nullptr;
  auto it = value_->find(name);
  // A null counts as absent, so a required member set to null is reported as missing.
  if (it == value_->end() || it->is_null()) {
    if (required) AddError(MemberPath(name), "required member is missing");
    return nullptr;
  }
  return &*it;
}

std::optional<JsonFieldReader> JsonFieldReader::Container(std::string_view name, bool required,
                                                          bool object) const {
  const Json* member = Find(name, required);
  if (member == nullptr) return std::nullopt;
  std::string path = MemberPath(name);
  // Absent and null members have already returned above, so a wrong kind here is real data and is
  // reported even for an optional member.
  if (object ? !member->is_object() : !member->is_array()) {
    AddError(path, Got(object ? "an object" : "an array", *member));
    return std::nullopt;
  }
  return JsonFieldReader(*member, *errors_, std::move(path));
}

std::optional<JsonFieldReader> JsonFieldReader::RequiredObject(std::string_view name) const {
  return Container(name, true, true);
}
std::optional<JsonFieldReader> JsonFieldReader::OptionalObject(std::string_view name) const {
  return Container(name, false, true);
}
std::optional<JsonFieldReader> JsonFieldReader::RequiredArray(std::string_view name) const {
  return Container(name, true, false);
}
std::optional<JsonFieldReader> JsonFieldReader::OptionalArray(std::string_view name) const {
  return Container(name, false, false);
}

std::vector<JsonFieldReader> JsonFieldReader::Elements() const {
  std::vector<JsonFieldReader> elements;
  if (!ExpectArray()) return elements;
  elements.reserve(value_->size());
  for (std::size_t i = 0; i < value_->size(); ++i) {
    // Children start with their own flag, so an array of three numbers read as objects gives a
    // message for each index.
    elements.emplace_back((*value_)[i], *errors_, ElementPath(i));
  }
  return elements;
}

}  // namespace fw
