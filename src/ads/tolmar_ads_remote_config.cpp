/*
 * Ties remote configuration keys to the interstitial settings of the world's ad manager by handing
 * out bindings that point straight at the fields of its live config.
 */
#include "ads/tolmar_ads_remote_config.h"

#include "ads/ad_manager.h"

namespace fw {

std::vector<RemoteBinding> TolmarAdsRemoteConfig::RemoteFields() {
  AdManager* ads = world_ ? AdManager::Instance(*world_) : nullptr;
  if (!ads) return {};
  TolmarAdsConfig& c = ads->tolmarAdsConfig;
  // The bindings carry addresses inside the ad manager, so they must not be used after it is gone.
  return {BindIntToFloat("ads_inter_first", "startInterstitialTimeout", &c.startInterstitialTimeout, 0),
          BindIntToFloat("ads_inter_interval", "interstitialTimeout", &c.interstitialTimeout, 0),
          BindBool("ads_inter_show_before_rate_us", "showInterBeforeRateUs", &c.showInterBeforeRateUs),
          BindBool("ads_inter_start_show", "showInterOnAppStart", &c.showInterOnAppStart),
          BindInt("ads_inter_after_sublevel", "showInterAfterSubLevel", &c.showInterAfterSubLevel, 0),
          BindInt("ads_inter_start_show_after", "showInterOnStartAfterSession", &c.showInterOnStartAfterSession, 0)};
}

}  // namespace fw
