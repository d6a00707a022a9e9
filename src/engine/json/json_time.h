#pragma once
// Instants and durations as stored records hold them: ISO 8601 texts in the
// round-trip form of .NET's DateTime, and .NET ticks (100 ns).
//
// Instants are system-clock time points counted in ticks (TickTime). The
// clock's own nanosecond time point, which the wall clock hands out, only
// reaches 1677..2262: too little for the .NET range 0001-01-01 .. 9999-12-31
// that records use (a "never" end time is tick 0, 0001-01-01). Every function
// that takes an instant also takes a system_clock::time_point directly.
#include <chrono>
#include <cstdint>
#include <optional>
#include <ratio>
#include <string>
#include <string_view>
#include <type_traits>

namespace fw {

using TickDuration = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
using TickTime = std::chrono::time_point<std::chrono::system_clock, TickDuration>;

inline constexpr std::int64_t kTicksPerSecond = 10'000'000;
// 1970-01-01T00:00:00Z in ticks since 0001-01-01T00:00:00.
inline constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;
// 9999-12-31T23:59:59.9999999, the last instant a record can hold.
inline constexpr std::int64_t kMaxTicks = 3'155'378'975'999'999'999;

// Rounds down to whole ticks (as the clock is read on .NET).
TickTime ToTickTime(std::chrono::system_clock::time_point tp);
// nullopt when the instant lies outside the system clock's own range.
std::optional<std::chrono::system_clock::time_point> ToSystemTime(TickTime t);

// "2024-05-01T12:34:56.1234567Z": trailing zeros of the fraction dropped, no
// fraction at all on a whole second. Instants outside 0001..9999 cannot be held
// by a .NET DateTime and are written as the nearest end of that range.
std::string FormatIsoUtc(TickTime t);
std::string FormatIsoUtc(std::chrono::system_clock::time_point tp);
// The same without the "Z", as .NET writes a DateTime of unspecified kind
// (for example DateTime.MinValue: "0001-01-01T00:00:00").
std::string FormatIsoUnspecified(TickTime t);

// Accepts "yyyy-MM-ddTHH:mm:ss", an optional fraction of 1 to 7 digits and a
// zone: "Z", "+hh:mm", "-hh:mm", "+hhmm", "+hh", or none (taken as UTC). An
// offset is converted to UTC. nullopt for anything else, for impossible dates
// and for instants outside 0001..9999 once converted.
std::optional<TickTime> ParseIsoDate(std::string_view text);

// .NET DateTime ticks: 100 ns units since 0001-01-01T00:00:00 UTC. nullopt
// outside [0, kMaxTicks].
std::optional<std::int64_t> ToTicks(TickTime t);
std::optional<std::int64_t> ToTicks(std::chrono::system_clock::time_point tp);
std::optional<TickTime> FromTicks(std::int64_t ticks);

// .NET TimeSpan ticks of a duration, truncated toward zero; nullopt when the
// count does not fit in 64 bits (or is not a number).
template <typename Rep, typename Period>
std::optional<std::int64_t> ToTicks(std::chrono::duration<Rep, Period> d) {
  using Ratio = std::ratio_divide<Period, TickDuration::period>;
  if constexpr (std::is_floating_point_v<Rep>) {
    long double ticks = static_cast<long double>(d.count()) * Ratio::num / Ratio::den;
    // 2^63 is exact as a long double; anything at or beyond it cannot be held.
    constexpr long double kLimit = 9223372036854775808.0L;
    if (!(ticks > -kLimit && ticks < kLimit)) return std::nullopt;
    return static_cast<std::int64_t>(ticks);
  } else {
    std::int64_t count = 0;
    if (__builtin_add_overflow(d.count(), 0, &count)) return std::nullopt;
    std::int64_t scaled = 0;
    if (__builtin_mul_overflow(count, static_cast<std::int64_t>(Ratio::num), &scaled)) {
      return std::nullopt;
    }
    return scaled / static_cast<std::int64_t>(Ratio::den);
  }
}
inline TickDuration FromTimeSpanTicks(std::int64_t ticks) { return TickDuration(ticks); }

}  // namespace fw
