#pragma once
#include <cstdint>

namespace fw {

// Frame times are sums of float steps; waits allow for the rounding, so that
// a 0.5 s wait at 1/60 s frames takes 30 frames, not 31.
inline constexpr double kTimeEpsilon = 1e-5;

// Frame time of one world, advanced once per frame by World::Frame.
struct Time {
  float deltaTime = 0.f;          // scaled step of this frame
  float unscaledDeltaTime = 0.f;  // real step of this frame
  double time = 0.0;              // scaled time since the world started
  double unscaledTime = 0.0;
  double realtimeSinceStartup = 0.0;
  float timeScale = 1.f;
  // Steps longer than this are cut, so a stall (debugger, app switch) does
  // not make timers jump.
  float maximumDeltaTime = 1.f / 3.f;
  std::int64_t frameCount = 0;
  int targetFrameRate = 60;
  int vSyncCount = 0;

  void Advance(float realDelta);
};

}  // namespace fw
