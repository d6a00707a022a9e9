/*
 * Counts distinct expected scenes and mixes that count with the boot wait's progress into one
 * fraction.
 */
#include "frame/loading/loading_progress.h"

#include <algorithm>
#include <cmath>

namespace fw {

LoadingProgress::LoadingProgress(std::vector<std::string> expectedScenes, float bootShare)
    : expected_(std::move(expectedScenes)),
      bootShare_(std::isfinite(bootShare) ? std::clamp(bootShare, 0.f, 1.f) : 0.f) {
  // A name listed twice is waited for once.
  std::sort(expected_.begin(), expected_.end());
  // The sorted order also serves the binary search in SceneLoaded.
  expected_.erase(std::unique(expected_.begin(), expected_.end()), expected_.end());
}

void LoadingProgress::Boot(float fraction) {
  if (!std::isfinite(fraction)) return;
  boot_ = std::max(boot_, std::clamp(fraction, 0.f, 1.f));
}

void LoadingProgress::SceneLoaded(const std::string& name) {
  if (!std::binary_search(expected_.begin(), expected_.end(), name)) return;
  if (std::find(loaded_.begin(), loaded_.end(), name) != loaded_.end()) return;
  loaded_.push_back(name);
  boot_ = 1.f;  // a scene after the boot wait means the wait is over
}

float LoadingProgress::fraction() const {
  // With no expected scenes this returns 1 at once, which also keeps the division below from
  // dividing by zero.
  if (done()) return 1.f;
  const float scenes = static_cast<float>(loaded_.size()) / static_cast<float>(expected_.size());
  // With a share of 0.2, the wait over and 1 of 4 scenes loaded: 0.2 + 0.8 * 0.25 = 0.4.
  return bootShare_ * boot_ + (1.f - bootShare_) * scenes;
}

}  // namespace fw
