#pragma once
// The wall clock (UTC now). Injected so that tests and tools can move it:
// offline income, bonus time and analytics timestamps all read it.
#include <chrono>
#include <cstdint>

namespace fw {

using UtcTime = std::chrono::system_clock::time_point;

// How far the clock may be moved either way (about 158 years): the moved time
// stays inside what the system clock can represent (years 1678 to 2262) for
// any date the game runs on.
inline constexpr double kMaxClockOffsetSeconds = 5e9;

// t + d, held at the first or last instant the system clock can represent.
inline UtcTime AddSaturated(UtcTime t, std::chrono::milliseconds d) {
  using namespace std::chrono;
  constexpr std::int64_t lo = duration_cast<milliseconds>(UtcTime::min().time_since_epoch()).count() + 1;
  constexpr std::int64_t hi = duration_cast<milliseconds>(UtcTime::max().time_since_epoch()).count() - 1;
  const std::int64_t now = duration_cast<milliseconds>(t.time_since_epoch()).count();
  std::int64_t sum = 0;
  if (__builtin_add_overflow(now, d.count(), &sum)) sum = d.count() > 0 ? hi : lo;
  if (sum < lo) sum = lo;
  if (sum > hi) sum = hi;
  return UtcTime(duration_cast<UtcTime::duration>(milliseconds(sum)));
}

class IClock {
 public:
  virtual ~IClock() = default;
  virtual UtcTime UtcNow() const = 0;
};

// The machine's clock, optionally moved by a fixed offset.
class SystemClock final : public IClock {
 public:
  explicit SystemClock(std::chrono::milliseconds offset = {}) : offset_(offset) {}
  UtcTime UtcNow() const override { return AddSaturated(std::chrono::system_clock::now(), offset_); }
  void SetOffset(std::chrono::milliseconds offset) { offset_ = offset; }

 private:
  std::chrono::milliseconds offset_;
};

// A clock that starts at a given instant and then moves only with a count of
// seconds someone else keeps (a world's frame time): a run that plays faster
// than real time sees the time it played pass, and the same frames show the
// same times however busy the machine is.
class FrameClock final : public IClock {
 public:
  explicit FrameClock(UtcTime start) : start_(start) {}
  // Seconds since `start`, read at every UtcNow; none: the clock stands.
  void Follow(const double* seconds) { seconds_ = seconds; }
  UtcTime UtcNow() const override {
    if (!seconds_) return start_;
    const double ms = *seconds_ * 1000.0;
    // NaN or a count beyond the clock's range stands at the start or its ends.
    if (!(ms == ms)) return start_;
    const double capped = ms > 9e15 ? 9e15 : ms < -9e15 ? -9e15 : ms;
    return AddSaturated(start_, std::chrono::milliseconds(static_cast<std::int64_t>(capped)));
  }

 private:
  UtcTime start_;
  const double* seconds_ = nullptr;
};

// A clock that only moves when told to.
class ManualClock final : public IClock {
 public:
  explicit ManualClock(UtcTime start = UtcTime{std::chrono::seconds{1767225600}})  // 2026-01-01
      : now_(start) {}
  UtcTime UtcNow() const override { return now_; }
  void Set(UtcTime t) { now_ = t; }
  template <typename Rep, typename Period>
  void Advance(std::chrono::duration<Rep, Period> d) {
    now_ += std::chrono::duration_cast<UtcTime::duration>(d);
  }

 private:
  UtcTime now_;
};

}  // namespace fw
