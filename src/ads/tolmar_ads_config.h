#pragma once
// Ad timing, each field overridable by the remote configuration key named
// beside it.
namespace fw {

struct TolmarAdsConfig {
  float startInterstitialTimeout = 20.f;   // "ads_inter_first": from SDK start to the first timed interstitial
  float interstitialTimeout = 30.f;        // "ads_inter_interval": between two timed interstitials
  bool showInterBeforeRateUs = false;      // "ads_inter_show_before_rate_us"
  bool showInterOnAppStart = false;        // "ads_inter_start_show"
  int showInterAfterSubLevel = 2;          // "ads_inter_after_sublevel": 0 means after every bomb
  int showInterOnStartAfterSession = 4;    // "ads_inter_start_show_after"
};

}  // namespace fw
