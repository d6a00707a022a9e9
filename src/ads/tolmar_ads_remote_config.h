#pragma once
// The interstitial timings that remote keys override, on the world's ad
// manager (found when the update runs; nothing happens without one).
#include "remote_config/config_mapper.h"

namespace fw {

class World;

class TolmarAdsRemoteConfig final : public FirebaseConfig {
 public:
  explicit TolmarAdsRemoteConfig(World* world) : world_(world) {}
  std::vector<RemoteBinding> RemoteFields() override;

 private:
  World* world_;
};

}  // namespace fw
