/*
 * Drives the splash: scene-loaded events and elapsed time feed LoadingProgress, whose fraction
 * goes through SplashFade each frame to set the bar and the opacity. Awake must run before Update,
 * since it creates both helpers.
 */
#include "frame/loading/splash_screen.h"

#include <algorithm>
#include <memory>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"

namespace fw {

void SplashScreen::Awake() {
  progress_ = std::make_unique<LoadingProgress>(scenes, bootShare);
  fade_ = std::make_unique<SplashFade>(fadeTime, maxSeconds);
  world().DontDestroyOnLoad(&gameObject());
  world().sceneLoaded.Replace(loadedToken_, [this](Scene& scene, LoadSceneMode) {
    if (progress_) progress_->SceneLoaded(scene.name);
  });
  Show(0.f);
}

// The handler captures this, so it must leave the world's event before the component goes.
void SplashScreen::OnDestroy() { world().sceneLoaded.Remove(loadedToken_); }

void SplashScreen::Show(float fraction) {
  shown_ = std::clamp(fraction, 0.f, 1.f);
  if (fill) {
    // The anchors span that part of the parent's width: 0 to 0.4 for a fraction of 0.4.
    fill->anchorMin.x = 0.f;
    fill->anchorMax.x = shown_;
  }
}

void SplashScreen::Update() {
  const float dt = world().time().unscaledDeltaTime;
  elapsed_ += dt;
  if (++updates_ == 2 && group) group->gameObject().SetActive(true);
  // With a bootWait of 0.5, 0.25 s elapsed gives half; a wait of zero skips the division.
  if (bootWait > 0.f) progress_->Boot(elapsed_ / bootWait);
  const bool wasFading = fade_->fading();
  const SplashFade::Frame f = fade_->Step(dt, progress_->fraction(), progress_->done());
  Show(f.bar);
  if (f.timedOut) Log::Warningf("splash: the start did not finish loading within {} s", maxSeconds);
  if (!wasFading && fade_->fading()) Log::Debugf("splash: the start loaded after {:.3f} s ({} frames)", elapsed_, updates_);
  if (group) group->alpha = f.alpha;
  if (f.gone) {
    Log::Debugf("splash: gone after {:.3f} s ({} frames)", elapsed_, updates_);
    world().Destroy(&gameObject());
  }
}

}  // namespace fw
