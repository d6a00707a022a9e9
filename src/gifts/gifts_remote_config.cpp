/*
 * Binds two remote keys to fields of one GiftsConfig and guards the level interval with a check on
 * the gift table. The bindings keep the raw config pointer, so the config must outlive them.
 */
#include "gifts/gifts_remote_config.h"

namespace fw {

std::vector<RemoteBinding> GiftsRemoteConfig::RemoteFields() {
  GiftsConfig* c = config_;
  RemoteTableReader<std::vector<PostLevelGifts>> read = [c](const Json& j, std::vector<PostLevelGifts>* out,
                                                             std::vector<std::string>* errors) {
    return ReadPostLevelGiftsTable(j, "config_postlevel_gifts", *c, out, errors);
  };
  RemoteBinding interval = BindInt("gift_show_in_random_levels", "giftShowAfterRandomLevel",
                                   &c->giftShowAfterRandomLevel, 0);
  // The recurring levels count from the table's last level.
  interval.store = [c, inner = interval.store](const RemoteValue& v, std::string* why) {
    // The table is looked at when a value is stored, not when it is bound: with no rows, 3 is
    // refused and 0 goes on to the plain store.
    if (std::get<int>(v) > 0 && c->postLevelsGifts.empty()) {
      *why = "the level table is empty";
      return false;
    }
    return inner(v, why);
  };
  return {BindJson("config_postlevel_gifts", "postLevelsGifts", "List<PostLevelGifts>", &c->postLevelsGifts,
                   std::move(read)),
          std::move(interval)};
}

}  // namespace fw
