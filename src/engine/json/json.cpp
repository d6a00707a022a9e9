#include "engine/json/json.h"

#include "engine/json/utf8.h"

#include <fmt/format.h>

#include <cerrno>
#include <cstring>
#include <exception>
#include <fstream>
#include <memory>
#include <sstream>
#include <system_error>
#include <unordered_map>
#include <utility>
#include <vector>

namespace fw {
namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";

// Objects up to this size find duplicate members by a linear scan (cheapest for
// the small objects records are made of); larger ones get a hash index so that
// hostile input with many members cannot make parsing quadratic.
constexpr std::size_t kIndexedObjectSize = 32;

// Builds an ordered value from the parser's events. The nesting limit lives
// here because the events carry no depth of their own.
class DomBuilder {
 public:
  using Exception = Json::exception;

  Json& root() { return root_; }
  bool depth_exceeded() const { return depth_exceeded_; }
  bool failed() const { return failed_; }
  std::size_t error_offset() const { return error_offset_; }
  const std::string& error_text() const { return error_text_; }

  bool null() {
    Place(Json(nullptr));
    return true;
  }
  bool boolean(bool v) {
    Place(Json(v));
    return true;
  }
  bool number_integer(Json::number_integer_t v) {
    Place(Json(v));
    return true;
  }
  bool number_unsigned(Json::number_unsigned_t v) {
    Place(Json(v));
    return true;
  }
  bool number_float(Json::number_float_t v, const Json::string_t&) {
    Place(Json(v));
    return true;
  }
  bool string(Json::string_t& v) {
    Place(Json(std::move(v)));
    return true;
  }
  bool binary(Json::binary_t& v) {
    Place(Json(Json::binary_t(std::move(v))));
    return true;
  }

  bool start_object(std::size_t) { return Open(Json::object()); }
  bool start_array(std::size_t) { return Open(Json::array()); }
  bool end_object() {
    stack_.pop_back();
    return true;
  }
  bool end_array() {
    stack_.pop_back();
    return true;
  }
  bool key(Json::string_t& k) {
    key_ = std::move(k);
    return true;
  }

  bool parse_error(std::size_t offset, const std::string&, const Exception& ex) {
    failed_ = true;
    error_offset_ = offset;
    error_text_ = ex.what();
    return false;
  }

 private:
  struct Frame {
    Json* container;
    std::unique_ptr<std::unordered_map<std::string, std::size_t>> index;
  };

  bool Open(Json&& container) {
    if (stack_.size() >= kJsonMaxDepth) {
      depth_exceeded_ = true;
      return false;
    }
    stack_.push_back({Place(std::move(container)), nullptr});
    return true;
  }

  Json* Place(Json&& v) {
    if (stack_.empty()) {
      root_ = std::move(v);
      return &root_;
    }
    Frame& frame = stack_.back();
    if (frame.container->is_array()) {
      auto& array = frame.container->get_ref<Json::array_t&>();
      array.push_back(std::move(v));
      return &array.back();
    }
    // The member list itself: ordered_map's own lookups would scan for the key
    // again on every insertion.
    auto& members =
        static_cast<Json::object_t::Container&>(frame.container->get_ref<Json::object_t&>());
    if (!frame.index && members.size() >= kIndexedObjectSize) {
      frame.index = std::make_unique<std::unordered_map<std::string, std::size_t>>();
      for (std::size_t i = 0; i < members.size(); ++i) frame.index->emplace(members[i].first, i);
    }
    if (frame.index) {
      auto [it, inserted] = frame.index->emplace(key_, members.size());
      if (!inserted) {
        members[it->second].second = std::move(v);
        return &members[it->second].second;
      }
    } else {
      for (auto& member : members) {
        if (member.first == key_) {
          member.second = std::move(v);
          return &member.second;
        }
      }
    }
    members.emplace_back(std::move(key_), std::move(v));
    return &members.back().second;
  }

  Json root_;
  std::vector<Frame> stack_;
  std::string key_;
  bool depth_exceeded_ = false;
  bool failed_ = false;
  std::size_t error_offset_ = 0;
  std::string error_text_;
};

// Offset of the bracket that opens level kJsonMaxDepth + 1. Everything before
// it was accepted by the parser, so strings are well formed up to there.
std::size_t FindTooDeepBracket(std::string_view text) {
  std::size_t depth = 0;
  bool in_string = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (in_string) {
      if (c == '\\') {
        ++i;
      } else if (c == '"') {
        in_string = false;
      }
    } else if (c == '"') {
      in_string = true;
    } else if (c == '[' || c == '{') {
      if (++depth > kJsonMaxDepth) return i;
    } else if (c == ']' || c == '}') {
      if (depth > 0) --depth;
    }
  }
  return text.size();
}

// Line and column (both from 1, the column in characters) of a byte offset.
std::pair<std::size_t, std::size_t> LineAndColumn(std::string_view text, std::size_t offset) {
  if (offset > text.size()) offset = text.size();
  std::size_t line = 1;
  std::size_t line_start = text.substr(0, kBom.size()) == kBom ? kBom.size() : 0;
  for (std::size_t i = line_start; i < offset; ++i) {
    if (text[i] == '\n') {
      ++line;
      line_start = i + 1;
    }
  }
  std::size_t column = 1;
  for (std::size_t i = line_start; i < offset; ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) ++column;
  }
  return {line, column};
}

// The library's text reads "[json.exception.parse_error.101] parse error at
// line 1, column 5: syntax error ..."; the position is reported our own way.
std::string_view StripLibraryPrefix(std::string_view what) {
  if (!what.empty() && what.front() == '[') {
    std::size_t end = what.find("] ");
    if (end != std::string_view::npos) what.remove_prefix(end + 2);
  }
  if (what.substr(0, 11) == "parse error") {
    std::size_t colon = what.find(": ");
    if (colon != std::string_view::npos) what.remove_prefix(colon + 2);
  }
  return what;
}

// Error texts quote the offending input, which may be anything; keep the
// message itself printable UTF-8.
std::string Printable(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    char32_t cp = 0;
    std::size_t length = utf8::Decode(text, i, cp);
    if (length == 0 || cp < 0x20 || cp == 0x7F) {
      out += fmt::format("\\x{:02X}", static_cast<unsigned char>(text[i]));
      ++i;
    } else {
      out.append(text.substr(i, length));
      i += length;
    }
  }
  return out;
}

}  // namespace

std::string_view JsonTypeName(const Json& value) {
  switch (value.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::object: return "an object";
    case Json::value_t::array: return "an array";
    case Json::value_t::string: return "a string";
    case Json::value_t::boolean: return "a boolean";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float: return "a number";
    case Json::value_t::binary: return "binary data";
    case Json::value_t::discarded: return "a discarded value";
  }
  return "an unknown value";
}

JsonParseResult ParseJson(std::string_view text, std::string_view source) {
  JsonParseResult result;
  try {
    DomBuilder builder;
    bool ok = Json::sax_parse(text.begin(), text.end(), &builder, Json::input_format_t::json,
                              /*strict=*/true, /*ignore_comments=*/false);
    // The library's lexer takes a NUL byte outside strings for the end of the
    // input (for C strings), which would let anything after it through.
    const std::size_t nul = text.find('\0');
    const bool parsed = ok && !builder.failed() && !builder.depth_exceeded();
    if (parsed && nul == std::string_view::npos) {
      result.value = std::move(builder.root());
      return result;
    }
    std::size_t offset;
    std::string what;
    if (parsed) {
      offset = nul;
      what = "unexpected NUL byte; expected end of input";
    } else if (builder.depth_exceeded()) {
      offset = FindTooDeepBracket(text);
      what = fmt::format("nesting deeper than {} levels", kJsonMaxDepth);
    } else {
      // The library reports the offset just past the last character it read.
      offset = builder.error_offset() > 0 ? builder.error_offset() - 1 : 0;
      what = Printable(StripLibraryPrefix(builder.error_text()));
      if (offset == nul && what.find("unexpected end of input") != std::string::npos) {
        what = "syntax error - unexpected NUL byte";
      }
    }
    auto [line, column] = LineAndColumn(text, offset);
    result.error = fmt::format("{}:{}:{}: {}", source, line, column, what);
  } catch (const std::exception& e) {
    // Only allocation failure is expected here; never let it reach the caller.
    result.error = fmt::format("{}: cannot parse: {}", source, Printable(e.what()));
  }
  result.value = nullptr;
  return result;
}

JsonParseResult ParseJsonFile(const std::filesystem::path& path) {
  std::string source = path.string();
  JsonParseResult result;
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) {
    result.error = fmt::format("{}: cannot read: is a directory", source);
    return result;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    result.error = fmt::format("{}: cannot open: {}", source, std::strerror(errno));
    return result;
  }
  std::ostringstream contents;
  contents << in.rdbuf();
  if (in.bad()) {
    result.error = fmt::format("{}: cannot read: {}", source, std::strerror(errno));
    return result;
  }
  return ParseJson(contents.str(), source);
}

}  // namespace fw
