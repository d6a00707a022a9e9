/*
 * Writes JSON values as text, with numbers laid out the way .NET does, appending to one string.
 * WriteJson walks objects and arrays in their stored order and hands other values to AppendScalar,
 * which picks the writer for strings, integers, doubles or binary data. For a double,
 * ScientificShortest supplies the digits and AppendJsonDouble places the point or exponent.
 * JsonFloat prepares a float before it is stored as a double, so that its text stays short.
 */
#include "engine/json/json_writer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <vector>

#include <fmt/format.h>

#include "engine/json/utf8.h"

namespace fw {
namespace {

constexpr char kHex[] = "0123456789abcdef";

// Writes exactly four hex digits, so it only suits code points up to 0xFFFF, such as the control
// characters and line separators passed here.
void AppendUnicodeEscape(char32_t c, std::string& out) {
  out += "\\u";
  for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(c >> shift) & 0xF];
}

void AppendString(std::string_view s, std::string& out) {
  out += '"';
  std::size_t i = 0;
  while (i < s.size()) {
    // Copy plain ASCII in runs; most text is nothing else.
    std::size_t run = i;
    while (run < s.size()) {
      auto c = static_cast<unsigned char>(s[run]);
      if (c < 0x20 || c >= 0x80 || c == '"' || c == '\\') break;
      ++run;
    }
    out.append(s, i, run - i);
    i = run;
    if (i == s.size()) break;

    auto c = static_cast<unsigned char>(s[i]);
    // The run above stops in ASCII only at a control character, a quote or a backslash, so the
    // default case sees just control characters without a short escape.
    if (c < 0x80) {
      switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\b': out += "\\b"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\f': out += "\\f"; break;
        case '\r': out += "\\r"; break;
        default: AppendUnicodeEscape(c, out); break;
      }
      ++i;
      continue;
    }
    char32_t cp = 0;
    std::size_t length = utf8::Decode(s, i, cp);
    if (length == 0) {
      // Writes U+FFFD for one undecodable byte and steps over that byte alone, so the loop always
      // advances and valid text after it is kept.
      out += "\xEF\xBF\xBD";
      ++i;
    } else if (cp == 0x85 || cp == 0x2028 || cp == 0x2029) {
      // These code points are Unicode line breaks; escaped, they cannot split the text for a
      // reader that honours them.
      AppendUnicodeEscape(cp, out);
      i += length;
    } else {
      out.append(s, i, length);
      i += length;
    }
  }
  out += '"';
}

void AppendBase64(const std::vector<std::uint8_t>& bytes, std::string& out) {
  static constexpr char kAlphabet[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  out += '"';
  std::size_t i = 0;
  // Written as i + 2 because size() - 2 would wrap around for an empty vector.
  for (; i + 2 < bytes.size(); i += 3) {
    std::uint32_t n = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
    for (int shift = 18; shift >= 0; shift -= 6) out += kAlphabet[(n >> shift) & 0x3F];
  }
  if (std::size_t rest = bytes.size() - i; rest > 0) {
    // One left-over byte gives two characters and "==", two give three and "=". The single byte
    // 0x4D becomes "TQ==".
    std::uint32_t n = bytes[i] << 16;
    if (rest == 2) n |= bytes[i + 1] << 8;
    out += kAlphabet[(n >> 18) & 0x3F];
    out += kAlphabet[(n >> 12) & 0x3F];
    out += rest == 2 ? kAlphabet[(n >> 6) & 0x3F] : '=';
    out += '=';
  }
  out += '"';
}

// Shortest round-trip digits in scientific form ("-1.2345e+20"). The C++
// library of the browser build has no floating-point to_chars; there fmt
// gives the fewest digits that read back as the same value.
char* ScientificShortest(char* first, char* last, double value) {
#if defined(__cpp_lib_to_chars)
  return std::to_chars(first, last, value, std::chars_format::scientific).ptr;
#else
  std::string text;
  // The precision counts digits after the point, so 0 means one significant digit and 16 means 17,
  // which is enough for any finite double to read back equal.
  for (int digits = 0; digits <= 17; ++digits) {
    text = fmt::format("{:.{}e}", value, digits);
    if (std::strtod(text.c_str(), nullptr) == value) break;
  }
  const std::size_t n = std::min(text.size(), static_cast<std::size_t>(last - first));
  std::copy_n(text.data(), n, first);
  return first + n;
#endif
}

// The float's shortest digits, read as a double.
double FloatAsShortestDouble(float value) {
#if defined(__cpp_lib_to_chars)
  // The float overload of to_chars picks the digits, so 0.1f prints as "0.1" and reads back as the
  // double nearest to 0.1.
  char buffer[32];
  auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
  double result = 0;
  std::from_chars(buffer, end, result);
  return result;
#else
  return std::strtod(fmt::format("{}", value).c_str(), nullptr);
#endif
}

template <typename Int>
void AppendInteger(Int value, std::string& out) {
  // The longest 64-bit integers take 20 characters, sign included.
  char buffer[24];
  auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
  out.append(buffer, end);
}

void AppendScalar(const Json& value, std::string& out) {
  switch (value.type()) {
    case Json::value_t::null:
    case Json::value_t::discarded: out += "null"; break;
    case Json::value_t::boolean:
      out += value.get_ref<const Json::boolean_t&>() ? "true" : "false";
      break;
    case Json::value_t::number_integer:
      AppendInteger(value.get_ref<const Json::number_integer_t&>(), out);
      break;
    case Json::value_t::number_unsigned:
      // Kept apart from signed integers so that values above the signed 64-bit maximum do not come
      // out negative.
      AppendInteger(value.get_ref<const Json::number_unsigned_t&>(), out);
      break;
    case Json::value_t::number_float:
      AppendJsonDouble(value.get_ref<const Json::number_float_t&>(), out);
      break;
    case Json::value_t::string: AppendString(value.get_ref<const Json::string_t&>(), out); break;
    case Json::value_t::binary: AppendBase64(value.get_ref<const Json::binary_t&>(), out); break;
    case Json::value_t::object:
    case Json::value_t::array: break;  // written by WriteJson
  }
}

void NewLine(std::size_t depth, std::string& out) {
  out += '\n';
  out.append(depth * 2, ' ');
}

}  // namespace

void AppendJsonDouble(double value, std::string& out) {
  if (std::isnan(value)) {
    // JSON has no literal for NaN or infinity, so they become strings, which the double overload
    // of Convert reads back.
    out += "\"NaN\"";
    return;
  }
  if (std::isinf(value)) {
    out += value > 0 ? "\"Infinity\"" : "\"-Infinity\"";
    return;
  }
  if (value == 0) {
    // Negative zero also equals 0, so only signbit can tell it apart and keep its sign.
    out += std::signbit(value) ? "-0.0" : "0.0";
    return;
  }
  // Shortest round-trip digits, e.g. "-1.2345e+20"; then laid out .NET's way.
  char buffer[32];
  auto end = ScientificShortest(buffer, buffer + sizeof buffer, value);
  std::string_view text(buffer, static_cast<std::size_t>(end - buffer));
  bool negative = text.front() == '-';
  if (negative) text.remove_prefix(1);
  std::size_t e = text.find('e');
  int exponent = 0;
  // from_chars accepts a minus but not a plus, so "e+20" is read from the 2 and "e-05" from the
  // minus.
  std::from_chars(text.data() + e + (text[e + 1] == '+' ? 2 : 1), text.data() + text.size(),
                  exponent);
  char digits[20];
  int count = 0;
  for (char c : text.substr(0, e)) {
    if (c != '.') digits[count++] = c;
  }

  if (negative) out += '-';
  int scale = exponent + 1;  // value = 0.digits * 10^scale
  // The exponent form starts at 1E+15 (scale 16) and at 1E-05 (scale -4); 0.0001 with scale -3
  // stays plain. Longer numbers get more room: 1234567890123456 has 16 digits and scale 16, so it
  // is written out in full.
  if (scale > std::max(count, 15) || scale < -3) {
    out += digits[0];
    if (count > 1) {
      out += '.';
      out.append(digits + 1, static_cast<std::size_t>(count - 1));
    }
    out += 'E';
    out += exponent < 0 ? '-' : '+';
    int magnitude = exponent < 0 ? -exponent : exponent;
    // The exponent has at least two digits, as in 1E-05 and 1E+100.
    if (magnitude < 10) out += '0';
    AppendInteger(magnitude, out);
  } else if (scale <= 0) {
    out += "0.";
    // For 0.0001 the scale is -3, which puts three zeros before the digit 1.
    out.append(static_cast<std::size_t>(-scale), '0');
    out.append(digits, static_cast<std::size_t>(count));
  } else if (scale >= count) {
    out.append(digits, static_cast<std::size_t>(count));
    // For 1200 the digits are 12 and the scale is 4, giving "1200.0". The ".0" makes it read back
    // as a float, not an integer.
    out.append(static_cast<std::size_t>(scale - count), '0');
    out += ".0";
  } else {
    // For 123.45 the digits are 12345 and the scale is 3, so the point goes after the third.
    out.append(digits, static_cast<std::size_t>(scale));
    out += '.';
    out.append(digits + scale, static_cast<std::size_t>(count - scale));
  }
}

double JsonFloat(float value) {
  // Infinities and NaN have no digits to shorten. Widening 0.1f directly would make it print as
  // 0.10000000149011612.
  if (!std::isfinite(value)) return static_cast<double>(value);
  return FloatAsShortestDouble(value);
}

std::string WriteJson(const Json& value, bool indented) {
  std::string out;
  // Walks with an explicit stack, so that no value built in code can exhaust
  // the call stack however deep it is.
  struct Frame {
    const Json* container;
    Json::const_iterator next;
  };
  std::vector<Frame> stack;
  auto begin = [&](const Json& v) {
    if (!v.is_structured()) {
      AppendScalar(v, out);
    } else if (v.empty()) {
      // Empty containers are finished here without a frame, so they stay on one line when
      // indented, and a frame on the stack has at least one child.
      out += v.is_object() ? "{}" : "[]";
    } else {
      out += v.is_object() ? '{' : '[';
      stack.push_back({&v, v.cbegin()});
    }
  };

  begin(value);
  while (!stack.empty()) {
    Frame& frame = stack.back();
    // Refers to the JSON value, not the frame, so it stays valid after pop_back.
    const Json& container = *frame.container;
    if (frame.next == container.cend()) {
      // Popping before NewLine makes the stack size the parent's depth, which lines the closing
      // bracket up with the line that opened it.
      stack.pop_back();
      if (indented) NewLine(stack.size(), out);
      out += container.is_object() ? '}' : ']';
      continue;
    }
    if (frame.next != container.cbegin()) out += ',';
    // The stack still includes this container, so its children are indented one level deeper than
    // its brackets.
    if (indented) NewLine(stack.size(), out);
    if (container.is_object()) {
      AppendString(frame.next.key(), out);
      out += indented ? ": " : ":";
    }
    const Json& child = *frame.next;
    ++frame.next;  // before begin(), which may grow the stack and move frames
    begin(child);
  }
  return out;
}

}  // namespace fw
