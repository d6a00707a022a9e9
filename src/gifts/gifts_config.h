#pragma once
// The post-level gift tables as plain state: which won levels open the gift
// window, how many gifts it allows and whether they are free, and the fixed
// sequence of gifts handed out in order.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json/json.h"
#include "meta/gifts.h"

namespace fw {

class IPreferences;
class Random;

struct PostLevelGifts {
  int level_number = 0;  // counted from 1
  int max_gifts_count = 1;
  bool is_free = false;
};

struct GiftsConfig {
  std::vector<std::shared_ptr<GiftConfig>> m_gifts;  // the sequence
  std::vector<PostLevelGifts> postLevelsGifts;       // remote key "config_postlevel_gifts"
  int giftShowAfterRandomLevel = 7;                  // remote key "gift_show_in_random_levels"

  static constexpr const char* kIndexKey = "gift_config_index";

  // The greatest level_number of the table (0 for an empty one).
  int TriggerLevel() const;
  bool CanShowGiftWindow(int completedLevelIndex) const;
  // The row after level index `completedLevelIndex`: the listed one, else on
  // the recurring levels a random paid row; null for none.
  const PostLevelGifts* FindRow(int completedLevelIndex, Random& random) const;
  // The next gift of the sequence and moves "gift_config_index" on; past the
  // end of the sequence every gift is the first one. Null for an empty sequence.
  std::shared_ptr<GiftConfig> TakeNextGift(IPreferences& prefs) const;
};

inline constexpr std::string_view kPostLevelGiftsFile = "config/post_level_gifts.json";

// Reads {"m_gifts": ["coins_medium", ...], "postLevelsGifts": [{"level_number": 3,
// "max_gifts_count": 2, "is_free": true}], "giftShowAfterRandomLevel": 7}; the
// gifts are names of the catalogue's entries. False with one line per fault,
// each naming `file` and the entry.
bool ReadGiftsConfig(const Json& j, std::string_view file, const GiftsResources& catalogue, GiftsConfig* out,
                     std::vector<std::string>* errors);

}  // namespace fw
