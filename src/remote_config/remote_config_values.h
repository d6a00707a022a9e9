#pragma once
// Remote configuration values by key, as fetched at boot.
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
