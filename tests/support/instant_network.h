#pragma once
// A simulated ad network that always fills at once, with short ads.
#include "sdk/ads/simulated_mediation.h"

namespace fw::test {

inline sdk::MediationProfile InstantNetwork() {
  sdk::MediationProfile p;
  p.rewarded = {1.0, 0.0};
  p.interstitial = {1.0, 0.0};
  p.banner = {1.0, 0.0};
  p.videoSeconds = 2.0;
  p.interstitialSeconds = 1.0;
  return p;
}

}  // namespace fw::test
