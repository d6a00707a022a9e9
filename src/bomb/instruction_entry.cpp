/*
 * Formats caption text for the instructions: ASCII capitals and two-digit hours.
 */
#include "bomb/instruction_entry.h"

#include <cstdio>

namespace fw {

std::string ToUpperAscii(std::string s) {
  // The bytes of a multi-byte UTF-8 character are all 0x80 or above, so none falls between 'a' and
  // 'z'.
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

std::string ClockCaption(int hour) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d:00", hour);
  return text;
}

}  // namespace fw
