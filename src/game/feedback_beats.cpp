/*
 * Computes each feedback curve from elapsed seconds alone, with no stored state, so the curves can
 * be sampled in any order.
 */
#include "game/feedback_beats.h"

#include <algorithm>

namespace fw {

float FeedbackBeats::Flash(float t, float length) {
  if (!(length > 0.f) || !(t >= 0.f) || t >= length) return 0.f;
  const float rise = length / 6.f;
  if (t < rise) return t / rise;
  // A length of 0.6 rises until 0.1; at 0.35 u is 0.5 and the value is 0.25.
  const float u = (t - rise) / (length - rise);
  return (1.f - u) * (1.f - u);
}

float FeedbackBeats::PanelReveal(float sinceBlast) {
  if (!(sinceBlast > kBlastPeak)) return 0.f;
  const float u = std::min((sinceBlast - kBlastPeak) / kPanelFade, 1.f);
  return 1.f - (1.f - u) * (1.f - u);
}

float FeedbackBeats::Pop(float t) {
  if (!(t > 0.f)) return 0.f;
  if (t >= kPop) return 1.f;
  const float peakAt = kPop * 2.f / 3.f;
  if (t < peakAt) return 1.15f * (t / peakAt);
  return 1.15f - 0.15f * (t - peakAt) / (kPop - peakAt);
}

}  // namespace fw
