#pragma once

namespace fw {

// The value of an observable that only says "it happened" (timers, waits).
struct Unit {
  friend constexpr bool operator==(Unit, Unit) { return true; }
};

}  // namespace fw
