#pragma once
// The boot's splash: the logo and a loading bar that follows the start
// (the boot wait, then each scene the start loads), kept across scene loads
// and faded out once the game is there. It never catches a press.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/scene.h"
#include "frame/loading/loading_progress.h"
#include "frame/loading/splash_fade.h"

namespace fw {

class CanvasGroup;
class RectTransform;

class SplashScreen : public Component {
  FW_COMPONENT(SplashScreen)
 public:
  // What the start loads before the game can be played, in any order.
  std::vector<std::string> scenes;
  float bootWait = 0.5f;            // the boot scene's own wait, seconds
  float bootShare = 0.2f;           // the bar's share for that wait
  float fadeTime = 0.1f;
  // Past this the splash leaves even if a scene never came (it is logged).
  float maxSeconds = 15.f;
  RectTransform* fill = nullptr;  // stretched from the left by the progress
  // The splash's face (inactive in the scene): shown from the second frame,
  // so the first frame on screen costs no more than the bare background.
  // Faded out at the end.
  CanvasGroup* group = nullptr;

  const LoadingProgress* progress() const { return progress_.get(); }
  // What the bar shows now (it eases after the progress, never ahead of
  // it, and is full the frame the start has loaded).
  float shown() const { return shown_; }
  bool fading() const { return fade_ && fade_->fading(); }

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Show(float fraction);

  std::unique_ptr<LoadingProgress> progress_;
  Event<Scene&, LoadSceneMode>::Token loadedToken_ = 0;
  std::unique_ptr<SplashFade> fade_;
  float elapsed_ = 0.f;
  float shown_ = 0.f;
  int updates_ = 0;
};

}  // namespace fw
