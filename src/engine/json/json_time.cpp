/*
 * Converts between instants, .NET tick counts and ISO 8601 texts with integer arithmetic. TickTime
 * counts from 1970 and records count from year 1, so the code crosses between them by adding or
 * subtracting kUnixEpochTicks. Formatting clamps to the record range and then splits the count
 * into day and time of day. Parsing checks the fields, builds a count and leaves the last range
 * check to FromTicks. System-clock time points are floored to ticks before they are formatted or
 * counted.
 */
#include "engine/json/json_time.h"

#include <fmt/format.h>

#include <limits>

namespace fw {
namespace {

namespace chr = std::chrono;

constexpr std::int64_t kTicksPerMinute = 60 * kTicksPerSecond;
constexpr std::int64_t kTicksPerHour = 60 * kTicksPerMinute;
constexpr std::int64_t kTicksPerDay = 24 * kTicksPerHour;
// Divides without remainder: 719162 days from 0001-01-01 to 1970-01-01.
constexpr std::int64_t kDaysBefore1970 = kUnixEpochTicks / kTicksPerDay;

std::int64_t ClampedTicks(TickTime t) {
  std::int64_t since_1970 = t.time_since_epoch().count();
  // Both limits are compared on the 1970 side, before the addition, so an extreme count cannot
  // overflow.
  if (since_1970 < -kUnixEpochTicks) return 0;
  if (since_1970 > kMaxTicks - kUnixEpochTicks) return kMaxTicks;
  return since_1970 + kUnixEpochTicks;
}

std::string Format(TickTime t, bool utc) {
  std::int64_t ticks = ClampedTicks(t);
  // The clamped count is never negative, so plain division and remainder split it correctly, also
  // for dates before 1970.
  std::int64_t day = ticks / kTicksPerDay;
  std::int64_t in_day = ticks % kTicksPerDay;
  chr::year_month_day date{chr::sys_days{chr::days{day - kDaysBefore1970}}};
  auto fraction = in_day % kTicksPerSecond;
  std::string out =
      fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  in_day / kTicksPerHour, in_day % kTicksPerHour / kTicksPerMinute,
                  in_day % kTicksPerMinute / kTicksPerSecond);
  // The zero check also keeps the loop from running forever. For 1200 ticks, two zeros go, leaving
  // 12 with a width of 5, which is written as ".00012".
  if (fraction != 0) {
    int digits = 7;
    while (fraction % 10 == 0) {
      fraction /= 10;
      --digits;
    }
    out += fmt::format(".{:0{}}", fraction, digits);
  }
  if (utc) out += 'Z';
  return out;
}

// Reads `count` decimal digits at `pos`; false if any is not a digit.
bool Digits(std::string_view text, std::size_t pos, std::size_t count, int& value) {
  // Running past the end is a failure, so callers need not check the length first. If a later
  // character fails, `value` may hold a partial number.
  if (pos + count > text.size()) return false;
  value = 0;
  for (std::size_t i = pos; i < pos + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    value = value * 10 + (text[i] - '0');
  }
  return true;
}

}  // namespace

// Floor matters before 1970: 50 ns before the epoch becomes tick -1, where a plain cast would give
// 0.
TickTime ToTickTime(chr::system_clock::time_point tp) { return chr::floor<TickDuration>(tp); }

std::optional<chr::system_clock::time_point> ToSystemTime(TickTime t) {
  using Native = chr::system_clock::duration;
  // Native steps per tick, as a fraction: 100 on a clock of nanoseconds, 1/10
  // on one of microseconds (the browser's), where every tick count fits.
  using PerTick = std::ratio_divide<TickDuration::period, Native::period>;
  constexpr std::int64_t kMax = std::numeric_limits<Native::rep>::max();
  // On a nanosecond clock this is 9223372036854775807 / 100 = 92233720368547758 ticks either side
  // of 1970. Checking against it first keeps the multiplication in the cast from overflowing.
  constexpr std::int64_t kLimit = PerTick::num > PerTick::den ? kMax / PerTick::num * PerTick::den : kMax;
  std::int64_t count = t.time_since_epoch().count();
  if (count > kLimit || count < -kLimit) return std::nullopt;
  return chr::time_point_cast<Native>(t);
}

std::string FormatIsoUtc(TickTime t) { return Format(t, true); }
std::string FormatIsoUtc(chr::system_clock::time_point tp) { return Format(ToTickTime(tp), true); }
std::string FormatIsoUnspecified(TickTime t) { return Format(t, false); }

std::optional<TickTime> ParseIsoDate(std::string_view text) {
  // yyyy-MM-ddTHH:mm:ss
  int year, month, day, hour, minute, second;
  // The length test comes first so that the fixed positions below exist.
  if (text.size() < 19 || !Digits(text, 0, 4, year) || text[4] != '-' ||
      !Digits(text, 5, 2, month) || text[7] != '-' || !Digits(text, 8, 2, day) || text[10] != 'T' ||
      !Digits(text, 11, 2, hour) || text[13] != ':' || !Digits(text, 14, 2, minute) ||
      text[16] != ':' || !Digits(text, 17, 2, second)) {
    return std::nullopt;
  }
  chr::year_month_day date{chr::year{year}, chr::month{static_cast<unsigned>(month)},
                           chr::day{static_cast<unsigned>(day)}};
  // Year 0 is valid for chrono but lies before tick 0. February 29 fails in a common year, as do
  // hour 24 and second 60.
  if (year < 1 || !date.ok() || hour > 23 || minute > 59 || second > 59) return std::nullopt;

  std::size_t pos = 19;
  std::int64_t fraction = 0;
  if (pos < text.size() && text[pos] == '.') {
    ++pos;
    int digits = 0;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
      // An eighth digit is refused, not rounded away.
      if (++digits > 7) return std::nullopt;
      fraction = fraction * 10 + (text[pos++] - '0');
    }
    if (digits == 0) return std::nullopt;
    // Scales to ticks: ".0012" is read as 12 after 4 digits and padded to 12000.
    for (; digits < 7; ++digits) fraction *= 10;
  }

  std::int64_t offset = 0;
  if (pos < text.size()) {
    char zone = text[pos++];
    if (zone == 'Z' || zone == 'z') {
      // UTC
    } else if (zone == '+' || zone == '-') {
      int zone_hours = 0, zone_minutes = 0;
      if (!Digits(text, pos, 2, zone_hours)) return std::nullopt;
      pos += 2;
      if (pos < text.size()) {
        if (text[pos] == ':') ++pos;
        // "+05:" fails here, since a colon must be followed by two digits.
        if (!Digits(text, pos, 2, zone_minutes)) return std::nullopt;
        pos += 2;
      }
      if (zone_hours > 23 || zone_minutes > 59) return std::nullopt;
      offset = zone_hours * kTicksPerHour + zone_minutes * kTicksPerMinute;
      // The offset is subtracted below: 12:00+02:00 becomes 10:00 UTC.
      if (zone == '-') offset = -offset;
    } else {
      return std::nullopt;
    }
    if (pos != text.size()) return std::nullopt;
  }

  std::int64_t days = chr::sys_days(date).time_since_epoch().count() + kDaysBefore1970;
  std::int64_t ticks = days * kTicksPerDay + hour * kTicksPerHour + minute * kTicksPerMinute +
                       second * kTicksPerSecond + fraction - offset;
  // The offset can push a valid date out of range: 0001-01-01T00:00:00+01:00 gives a negative
  // count, which FromTicks refuses.
  return FromTicks(ticks);
}

std::optional<std::int64_t> ToTicks(TickTime t) {
  std::int64_t since_1970 = t.time_since_epoch().count();
  // Refuses what ClampedTicks would pull to the nearest end.
  if (since_1970 < -kUnixEpochTicks || since_1970 > kMaxTicks - kUnixEpochTicks) {
    return std::nullopt;
  }
  return since_1970 + kUnixEpochTicks;
}

std::optional<std::int64_t> ToTicks(chr::system_clock::time_point tp) {
  return ToTicks(ToTickTime(tp));
}

std::optional<TickTime> FromTicks(std::int64_t ticks) {
  if (ticks < 0 || ticks > kMaxTicks) return std::nullopt;
  return TickTime(TickDuration(ticks - kUnixEpochTicks));
}

}  // namespace fw
