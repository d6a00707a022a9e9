#pragma once
// How the boot's splash leaves, as a rule of its own: while the start loads
// the bar eases after the progress (a burst of scenes reads as a sweep, and
// it is never ahead); the frame the start has loaded, the bar is full and the
// fade begins, so the game is on screen a fade's length after it is there.
// A start that never finishes still leaves after `maxSeconds`.
namespace fw {

class SplashFade {
 public:
  SplashFade(float fadeTime, float maxSeconds);

  struct Frame {
    float bar = 0.f;    // the loading bar's fill, 0..1
    float alpha = 1.f;  // the splash's opacity
    bool gone = false;  // the fade is over: the splash can go
    bool timedOut = false;  // true on the one frame the fade began without the start loaded
  };
  // One frame of `dt` seconds, with the start's progress (0..1) and whether
  // it has loaded everything.
  Frame Step(float dt, float progress, bool done);

  bool fading() const { return fadeT_ >= 0.f; }
  float bar() const { return bar_; }

 private:
  float fadeTime_;
  float maxSeconds_;
  float elapsed_ = 0.f;
  float bar_ = 0.f;
  float fadeT_ = -1.f;
};

}  // namespace fw
