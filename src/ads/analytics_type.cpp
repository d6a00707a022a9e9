/*
 * Turns a mask into text for logs, trying exact names before splitting it into single back-ends.
 */
#include "ads/analytics_type.h"

#include <array>
#include <utility>

namespace fw {

std::string AnalyticsTypeName(AnalyticsType type) {
  static constexpr std::array<std::pair<AnalyticsType, const char*>, 6> kNamed{{
      {AnalyticsType::All, "All"},
      {AnalyticsType::UA, "UA"},
      {AnalyticsType::Appsflyer, "Appsflyer"},
      {AnalyticsType::Firebase, "Firebase"},
      {AnalyticsType::AppMetrica, "AppMetrica"},
      {AnalyticsType::Facebook, "Facebook"},
  }};
  for (const auto& [value, name] : kNamed)
    if (type == value) return name;
  // Zero, negative values and values with bits outside 15 print as numbers, so 16 gives "16".
  const auto bits = static_cast<std::int32_t>(type);
  if (bits <= 0 || (bits & ~static_cast<std::int32_t>(AnalyticsType::All)) != 0)
    return std::to_string(bits);
  std::string out;
  // Stopping two short of the end leaves out UA and All. Mask 3 gives "Facebook, AppMetrica".
  for (auto it = kNamed.rbegin(); it != kNamed.rend() - 2;
       ++it) {  // single back-ends, low bit first
    if (!HasAllBits(type, it->first)) continue;
    if (!out.empty()) out += ", ";
    out += it->second;
  }
  return out;
}

}  // namespace fw
