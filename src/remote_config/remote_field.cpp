/*
 * Converts the text of a remote key into a typed value, strictly: the whole text must convert or
 * the result is nullopt, so a caller can keep what it had. The scalar and enum kinds trim blanks
 * first; the JSON kinds pass the untrimmed text to ParseJson along with the field's Name. The
 * conversions change no state.
 */
#include "remote_config/remote_field.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace fw {

namespace {

std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

}  // namespace

std::optional<RemoteValue> RemoteBoolField::GetConvertedValue(std::string_view stringValue) const {
  const std::string_view s = Trim(stringValue);
  if (EqualsNoCase(s, "true")) return RemoteValue(true);
  if (EqualsNoCase(s, "false")) return RemoteValue(false);
  return std::nullopt;
}

std::optional<RemoteValue> RemoteIntField::GetConvertedValue(std::string_view stringValue) const {
  std::string_view s = Trim(stringValue);
  // from_chars accepts a minus sign but no plus, so one leading plus is dropped here: "+5" gives
  // 5.
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty() || s.front() == '+') return std::nullopt;
  std::int32_t v = 0;
  // Overflow comes back in ec, so "2147483648" yields none; "12a" stops at the letter, short of
  // the end, and yields none too.
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return RemoteValue(static_cast<int>(v));
}

std::optional<RemoteValue> RemoteFloatField::GetConvertedValue(std::string_view stringValue) const {
  // strtof needs a terminated string, which a view does not promise, hence the copy.
  const std::string text(Trim(stringValue));
  if (text.empty() || std::isspace(static_cast<unsigned char>(text.front()))) return std::nullopt;
  char* end = nullptr;
  const float v = std::strtof(text.c_str(), &end);
  // "1e50" is too large for a float and comes back infinite, so it is refused, as "nan" is.
  if (end != text.c_str() + text.size() || !std::isfinite(v)) return std::nullopt;
  return RemoteValue(v);
}

std::optional<RemoteValue> RemoteEnumField::GetConvertedValue(std::string_view stringValue) const {
  const std::string_view s = Trim(stringValue);
  for (const std::string& m : members_)
    if (m == s) return RemoteValue(m);
  return std::nullopt;
}

std::optional<RemoteValue> RemoteIntListField::GetConvertedValue(std::string_view stringValue) const {
  if (Trim(stringValue).empty()) return std::nullopt;
  JsonParseResult parsed = ParseJson(stringValue, Name);
  if (!parsed || !parsed.value.is_array()) return std::nullopt;
  // "[]" converts to an empty list, which differs from none. One bad element refuses the whole
  // list; 1.0 counts as bad because JSON reads it as a float.
  std::vector<int> out;
  for (const Json& e : parsed.value) {
    if (!e.is_number_integer()) return std::nullopt;
    const auto v = e.get<std::int64_t>();
    // Compared in 64 bits before narrowing: 3000000000 refuses the list.
    if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
      return std::nullopt;
    out.push_back(static_cast<int>(v));
  }
  return RemoteValue(std::move(out));
}

std::optional<RemoteValue> RemoteJSONField::GetConvertedValue(std::string_view stringValue) const {
  if (Trim(stringValue).empty()) return std::nullopt;
  JsonParseResult parsed = ParseJson(stringValue, Name);
  if (!parsed) return std::nullopt;
  return RemoteValue(std::move(parsed.value));
}

}  // namespace fw
