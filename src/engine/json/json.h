#pragma once
// JSON values and a parser that never throws. Members keep the order in which
// they were inserted or read, because stored records are compared and written
// back byte for byte.
#include <nlohmann/json.hpp>

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace fw {

using Json = nlohmann::ordered_json;

// Member that carries a concrete class name in polymorphic records. Always the
// first member of the object that carries it.
inline constexpr std::string_view kJsonTypeMember = "$type";

// Containers nested deeper than this are rejected. The parser itself does not
// recurse, but code that walks a parsed value usually does.
inline constexpr std::size_t kJsonMaxDepth = 512;

struct JsonParseResult {
  Json value;         // null when parsing failed
  std::string error;  // "source:line:column: what was wrong"; empty on success

  bool ok() const { return error.empty(); }
  explicit operator bool() const { return ok(); }
};

// Strict RFC 8259: no comments, no NaN/Infinity, no trailing text, UTF-8 only
// (a leading byte order mark is skipped). A member that occurs twice keeps its
// first position and takes the last value. `source` names the text in errors.
JsonParseResult ParseJson(std::string_view text, std::string_view source);

// Reads the whole file and parses it with the path as source.
JsonParseResult ParseJsonFile(const std::filesystem::path& path);

// "a string", "an object", ... for messages.
std::string_view JsonTypeName(const Json& value);

}  // namespace fw
