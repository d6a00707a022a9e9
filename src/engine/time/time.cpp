/*
 * Moves a world's clocks on by one frame, after limiting the real step to a usable range.
 */
#include "engine/time/time.h"

#include <algorithm>
#include <cmath>

namespace fw {

void Time::Advance(float realDelta) {
  if (!std::isfinite(realDelta) || realDelta < 0.f) realDelta = 0.f;
  realDelta = std::min(realDelta, maximumDeltaTime);
  // With a negative or non-finite scale, scaled time stands still while real time goes on.
  const float scale = std::isfinite(timeScale) ? std::max(timeScale, 0.f) : 0.f;
  unscaledDeltaTime = realDelta;
  deltaTime = realDelta * scale;
  time += deltaTime;
  unscaledTime += realDelta;
  realtimeSinceStartup += realDelta;
  ++frameCount;
}

}  // namespace fw
