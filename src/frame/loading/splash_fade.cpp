/*
 * Steps the splash through two phases, easing the bar until loading ends or time runs out, then
 * lowering the opacity.
 */
#include "frame/loading/splash_fade.h"

#include <algorithm>
#include <cmath>

namespace fw {

namespace {
float Finite(float v, float fallback) { return std::isfinite(v) ? v : fallback; }
}  // namespace

SplashFade::SplashFade(float fadeTime, float maxSeconds)
    : fadeTime_(std::max(0.f, Finite(fadeTime, 0.f))), maxSeconds_(std::max(0.f, Finite(maxSeconds, 0.f))) {}

SplashFade::Frame SplashFade::Step(float dt, float progress, bool done) {
  dt = std::max(0.f, Finite(dt, 0.f));
  const float target = std::clamp(Finite(progress, 0.f), 0.f, 1.f);
  elapsed_ += dt;
  Frame f;
  // A negative fadeT_ means the fade has not begun; once it is set to 0 this block is not entered
  // again, so timedOut is true at most once.
  if (fadeT_ < 0.f) {
    if (done) {
      bar_ = 1.f;
    } else {
      // At 1/60 s a step closes about 23% of the gap; the cap at 1 stops a long frame from
      // overshooting.
      float next = bar_ + (target - bar_) * std::min(1.f, dt * 14.f);
      if (target - next < 0.005f) next = target;
      bar_ = std::max(bar_, next);
    }
    if (!done && elapsed_ < maxSeconds_) {
      f.bar = bar_;
      return f;
    }
    f.timedOut = !done;
    fadeT_ = 0.f;
  }
  fadeT_ += dt;
  f.bar = bar_;
  f.alpha = fadeTime_ > 0.f ? std::max(0.f, 1.f - fadeT_ / fadeTime_) : 0.f;
  // A hair of slack: sixty steps of 1/60 s add up to a little under 1 s in floats.
  f.gone = fadeT_ >= fadeTime_ - 1e-5f;
  return f;
}

}  // namespace fw
