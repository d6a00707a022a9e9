#pragma once
// The remote configuration's values by key, as the service held them when
// the assets were updated: what the game reads directly (such as "group_id").
// Filled on the main thread.
#include <map>
#include <string>

namespace fw {

class RemoteConfigValues {
 public:
  std::map<std::string, std::string> values;
  std::string GetString(const std::string& key) const {
    auto it = values.find(key);
    return it == values.end() ? std::string() : it->second;
  }
};

}  // namespace fw
