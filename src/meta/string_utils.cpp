#include "meta/string_utils.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace fw::StringUtils {

namespace {
std::string TwoDecimals(float v, char suffix) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.2f%c", static_cast<double>(v), suffix);
  return buf;
}
}  // namespace

std::string ToFormatedValue(std::int64_t value) {
  // The thresholds are judged in single precision, as the counters always were.
  const float f = static_cast<float>(value);
  if (f / 1000000.f >= 1.f) return TwoDecimals(f / 1000000.f, 'M');
  if (f / 1000.f >= 1.f) return TwoDecimals(f / 1000.f, 'K');
  return std::to_string(value);
}

std::string ToFormatedValue(std::int32_t value) { return ToFormatedValue(static_cast<std::int64_t>(value)); }

std::string ToFormatedValue(double value) {
  // Beyond the 64-bit range (or not a number) the cast would be undefined.
  constexpr double kLimit = 9.2e18;
  if (std::isnan(value)) value = 0.0;
  value = std::fmax(-kLimit, std::fmin(kLimit, value));
  return ToFormatedValue(static_cast<std::int64_t>(value));
}

}  // namespace fw::StringUtils
