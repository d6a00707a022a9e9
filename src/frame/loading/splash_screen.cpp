#include "frame/loading/splash_screen.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"

namespace fw {

void SplashScreen::Awake() {
  progress_ = std::make_unique<LoadingProgress>(scenes, bootShare);
  world().DontDestroyOnLoad(&gameObject());
  world().sceneLoaded.Replace(loadedToken_, [this](Scene& scene, LoadSceneMode) {
    if (progress_) progress_->SceneLoaded(scene.name);
  });
  Show(0.f);
}

void SplashScreen::OnDestroy() { world().sceneLoaded.Remove(loadedToken_); }

void SplashScreen::Show(float fraction) {
  shown_ = std::clamp(fraction, 0.f, 1.f);
  if (fill) {
    fill->anchorMin.x = 0.f;
    fill->anchorMax.x = shown_;
  }
}

void SplashScreen::Update() {
  const float dt = world().time().unscaledDeltaTime;
  elapsed_ += dt;
  if (++updates_ == 2 && group) group->gameObject().SetActive(true);
  if (bootWait > 0.f) progress_->Boot(elapsed_ / bootWait);
  const float target = progress_->fraction();
  // The bar eases after the progress so that a burst of scenes reads as a sweep.
  float next = shown_ + (target - shown_) * std::min(1.f, dt * 14.f);
  if (target - next < 0.005f) next = target;
  Show(next);

  if (fadeT_ < 0.f) {
    const bool ready = progress_->done() && shown_ >= 1.f;
    if (!ready && elapsed_ < maxSeconds) return;
    if (!ready) Log::Warningf("splash: the start did not finish loading within {} s", maxSeconds);
    fadeT_ = 0.f;
  }
  fadeT_ += dt;
  if (group) group->alpha = fadeTime > 0.f ? std::max(0.f, 1.f - fadeT_ / fadeTime) : 0.f;
  if (fadeT_ >= fadeTime) world().Destroy(&gameObject());
}

}  // namespace fw
