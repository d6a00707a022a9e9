#pragma once
// The post-level gifts' fields that remote keys override:
// "config_postlevel_gifts" -> postLevelsGifts (checked as
// config/post_level_gifts.json is) and "gift_show_in_random_levels" ->
// giftShowAfterRandomLevel (0 or more; above 0 only with a level table).
#include "gifts/gifts_config.h"
#include "remote_config/config_mapper.h"

namespace fw {

class GiftsRemoteConfig final : public FirebaseConfig {
 public:
  explicit GiftsRemoteConfig(GiftsConfig* config) : config_(config) {}
  std::vector<RemoteBinding> RemoteFields() override;

 private:
  GiftsConfig* config_;
};

}  // namespace fw
