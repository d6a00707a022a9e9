#pragma once
// Bit mask naming the analytics back-ends an event goes to.
#include <cstdint>
#include <string>

namespace fw {

enum class AnalyticsType : std::int32_t {
  Facebook = 1,    // the social network's app events
  AppMetrica = 2,  // app-usage analytics: nearly every game event
  Firebase = 4,    // measurement analytics
  Appsflyer = 8,   // attribution
  UA = 12,         // Firebase and Appsflyer: user-acquisition events
  All = 15,
};

constexpr AnalyticsType operator|(AnalyticsType a, AnalyticsType b) {
  return static_cast<AnalyticsType>(static_cast<std::int32_t>(a) | static_cast<std::int32_t>(b));
}
constexpr AnalyticsType operator&(AnalyticsType a, AnalyticsType b) {
  return static_cast<AnalyticsType>(static_cast<std::int32_t>(a) & static_cast<std::int32_t>(b));
}
// Whether `mask` holds every bit of `bits`.
constexpr bool HasAllBits(AnalyticsType mask, AnalyticsType bits) {
  return (mask & bits) == bits;
}

// "AppMetrica", "UA", "All"; a mask without a name of its own lists its
// back-ends ("Facebook, AppMetrica"); bits beyond them give the number.
std::string AnalyticsTypeName(AnalyticsType type);

}  // namespace fw
