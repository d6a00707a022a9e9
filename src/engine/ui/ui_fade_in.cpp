/*
 * Drives the alpha of a CanvasGroup on the same object from 0 to 1, with t_ holding the elapsed
 * time, or -1 when idle.
 */
#include "engine/ui/ui_fade_in.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/canvas_group.h"

namespace fw {

CanvasGroup* UiFadeIn::Group() {
  auto* group = gameObject().GetComponent<CanvasGroup>();
  return group ? group : gameObject().AddComponent<CanvasGroup>();
}

void UiFadeIn::OnEnable() {
  if (duration <= 0.f) return;
  t_ = 0.f;
  Group()->alpha = 0.f;
}

void UiFadeIn::Update() {
  if (t_ < 0.f) return;
  t_ += world().time().unscaledDeltaTime;
  const float u = std::min(t_ / duration, 1.f);
  // Halfway through, u = 0.5 already gives an alpha of 0.75.
  Group()->alpha = 1.f - (1.f - u) * (1.f - u);  // quick at first, settling
  if (u >= 1.f) t_ = -1.f;
}

}  // namespace fw
