#pragma once
// Arithmetic on stored and counted numbers that never overflows, and the one
// way a stored number is brought into its valid range.
#include <algorithm>
#include <limits>
#include <string_view>
#include <type_traits>

#include "engine/log/log.h"

namespace fw {

// a + b, held at the type's limit instead of wrapping.
template <typename T>
constexpr T SaturatingAdd(T a, T b) {
  static_assert(std::is_integral_v<T>);
  T r{};
  if (__builtin_add_overflow(a, b, &r)) return b > 0 ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
  return r;
}

// a - b, held at the type's limit instead of wrapping.
template <typename T>
constexpr T SaturatingSub(T a, T b) {
  static_assert(std::is_integral_v<T>);
  T r{};
  if (__builtin_sub_overflow(a, b, &r)) return b < 0 ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
  return r;
}

// A stored value outside [lo, hi] is logged with its key and brought to the
// nearest end of the range.
template <typename T>
T ClampStored(T value, T lo, T hi, std::string_view key) {
  if (value >= lo && value <= hi) return value;
  const T clamped = std::clamp(value, lo, hi);
  Log::Warningf("stored '{}' = {} is outside {}..{}; {} is used", key, value, lo, hi, clamped);
  return clamped;
}

}  // namespace fw
