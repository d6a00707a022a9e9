#pragma once
// Fades a whole branch of the interface at once and can let presses pass
// through it: a toast that fades out, a hidden window that must not catch taps.
#include "engine/core/component.h"

namespace fw {

class CanvasGroup final : public Component {
  FW_COMPONENT(CanvasGroup)
 public:
  float alpha = 1.f;  // multiplies the alpha of everything below, nested groups multiply
  bool blocksRaycasts = true;
};

}  // namespace fw
