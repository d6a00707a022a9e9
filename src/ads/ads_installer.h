#pragma once
// Builds the ads of one world: the ad manager over the given mediation SDK
// and the facade game code calls, on an object "Ads" kept across scene loads.
#include <functional>

#include "ads/tolmar_ads_config.h"
#include "ads/tolmar_ads_data.h"

namespace fw {

namespace sdk {
class IMediationSdk;
}

class AdManager;
class World;

// `network` must outlive the objects built here; `setListenerVolume` mutes
// and restores the game's sound around full-screen ads (may be empty).
AdManager* InstallAds(World& world, sdk::IMediationSdk* network, const TolmarAdsData& data,
                      const TolmarAdsConfig& config, std::function<void(float)> setListenerVolume);

}  // namespace fw
