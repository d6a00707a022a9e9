/*
 * Assembles the "Ads" object while inactive, then activates it and returns its AdManager.
 */
#include "ads/ads_installer.h"

#include "ads/ad_manager.h"
#include "ads/tolmar_ads_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace fw {

AdManager* InstallAds(World& world, sdk::IMediationSdk* network, const TolmarAdsData& data,
                      const TolmarAdsConfig& config, std::function<void(float)> setListenerVolume) {
  GameObject* root = world.CreateObject("Ads");
  root->SetActive(false);  // the services go in before the components wake
  auto* ads = root->AddComponent<AdManager>();
  ads->tolmarAdsData = data;
  ads->tolmarAdsConfig = config;
  ads->Inject(network, std::move(setListenerVolume));
  root->AddComponent<TolmarAdsManager>();
  // Activation comes last because AdManager::Awake reads the app key from tolmarAdsData and
  // OnEnable needs the injected network.
  root->SetActive(true);
  return ads;
}

}  // namespace fw
