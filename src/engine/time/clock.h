#pragma once
// The wall clock (UTC now). Injected so that tests and tools can move it:
// offline income, bonus time and analytics timestamps all read it.
#include <chrono>

namespace fw {

using UtcTime = std::chrono::system_clock::time_point;

class IClock {
 public:
  virtual ~IClock() = default;
  virtual UtcTime UtcNow() const = 0;
};

// The machine's clock, optionally moved by a fixed offset.
class SystemClock final : public IClock {
 public:
  explicit SystemClock(std::chrono::milliseconds offset = {}) : offset_(offset) {}
  UtcTime UtcNow() const override { return std::chrono::system_clock::now() + offset_; }
  void SetOffset(std::chrono::milliseconds offset) { offset_ = offset; }

 private:
  std::chrono::milliseconds offset_;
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
