// The settings override file (--settings): merged over the shipped defaults,
// then read the way the game reads it: the SDK identifiers, the simulated ad
// network's profile and the start scene.
#include "ads/tolmar_ads_data.h"
#include "engine/settings/settings.h"
#include "fuzz/fuzz_support.h"
#include "sdk/ads/simulated_mediation.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace fw;
  static const bool quiet = (fuzz::QuietLog(), true);
  (void)quiet;
  static const auto file = fuzz::ScratchDir() / "settings.json";
  fuzz::WriteFile(file, fuzz::AsText(data, size));

  std::string error;
  std::optional<Settings> settings = Settings::Load(fuzz::ShippedAssets() + "/settings.json", file.string(), &error);
  if (!settings) return 0;  // refused with a reason: fine
  (void)TolmarAdsData::FromSettings(*settings);
  (void)settings->GetString("start_scene", "Boot");
  if (const Settings::Json* j = settings->Find("ad_network")) {
    sdk::MediationProfile profile;
    std::string why;
    if (sdk::MediationProfile::FromJson(*j, profile, &why)) {
      // A profile that was accepted must run: a few seconds of the network.
      sdk::SimulatedMediation network(profile, 7);
      for (sdk::AdUnit unit : {sdk::AdUnit::RewardedVideo, sdk::AdUnit::Interstitial, sdk::AdUnit::Banner})
        network.Init("key", unit);
      network.LoadBanner();
      network.LoadInterstitial();
      for (int i = 0; i < 120; ++i) {
        network.Tick(0.25);
        if (network.IsInterstitialReady()) network.ShowInterstitial();
        if (network.IsRewardedVideoAvailable()) network.ShowRewardedVideo();
      }
    }
  }
  return 0;
}
