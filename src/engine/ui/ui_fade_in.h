#pragma once
// Fades a branch of the interface in each time it is shown, so that screens
// and panels arrive instead of cutting in. Only the look changes: the branch
// is active, laid out and answers presses from its first frame.
#include "engine/core/component.h"

namespace fw {

class CanvasGroup;

class UiFadeIn final : public Component {
  FW_COMPONENT(UiFadeIn)
 public:
  float duration = 0.25f;  // seconds of real time

  bool running() const { return t_ >= 0.f; }

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  CanvasGroup* Group();
  float t_ = -1.f;
};

}  // namespace fw
