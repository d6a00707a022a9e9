#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

#include "engine/time/clock.h"

namespace fw {
namespace {

using namespace std::chrono;

TEST(ClockTest, AMovedClockIsHeldAtTheEndsOfWhatItCanRepresent) {
  const UtcTime now = system_clock::now();
  const auto s = [](double seconds) { return milliseconds(static_cast<std::int64_t>(seconds * 1000.0)); };
  // Within the accepted offset the clock moves exactly.
  for (double offset : {kMaxClockOffsetSeconds, -kMaxClockOffsetSeconds, 0.0}) {
    const UtcTime moved = AddSaturated(now, s(offset));
    EXPECT_NEAR(duration<double>(moved - now).count(), offset, 1e-3) << offset;
  }
  // Far beyond it the result is held, in order, instead of wrapping around.
  const UtcTime latest = AddSaturated(now, s(2e10));
  const UtcTime earliest = AddSaturated(now, s(-2e10));
  EXPECT_GT(latest, now);
  EXPECT_LT(earliest, now);
  EXPECT_EQ(AddSaturated(latest, milliseconds::max()), latest);
  EXPECT_EQ(AddSaturated(earliest, milliseconds::min()), earliest);
  EXPECT_GT(duration_cast<seconds>(latest.time_since_epoch()).count(), 9'000'000'000);
  EXPECT_LT(duration_cast<seconds>(earliest.time_since_epoch()).count(), -9'000'000'000);
  SystemClock far(s(2e10));
  EXPECT_EQ(far.UtcNow(), latest);
}

TEST(ClockTest, AFrameClockMovesOnlyWithTheSecondsItFollows) {
  const UtcTime start{seconds{1767225600}};
  FrameClock clock(start);
  EXPECT_EQ(clock.UtcNow(), start);  // nothing to follow yet: it stands
  double played = 0.0;
  clock.Follow(&played);
  EXPECT_EQ(clock.UtcNow(), start);
  played = 90.25;
  EXPECT_EQ(clock.UtcNow(), start + milliseconds(90'250));
  played = std::nan("");
  EXPECT_EQ(clock.UtcNow(), start);
  // Far beyond what the clock can show it is held late, never wrapped round.
  played = 1e300;
  EXPECT_GT(clock.UtcNow(), start + hours(24 * 365 * 200));
  played = -1e300;
  EXPECT_LT(clock.UtcNow(), start - hours(24 * 365 * 200));
}

}  // namespace
}  // namespace fw
