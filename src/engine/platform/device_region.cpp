#include "engine/platform/device_region.h"

#include <cctype>
#include <cstdlib>

namespace fw {

std::string RegionFromLocale(std::string_view locale) {
  const size_t cut = locale.find_first_of(".@");
  locale = locale.substr(0, cut);
  const size_t sep = locale.find_first_of("_-");
  if (sep == std::string_view::npos) return {};
  const std::string_view region = locale.substr(sep + 1, 2);
  if (region.size() != 2 || locale.size() - sep - 1 != 2) return {};
  std::string out;
  for (char c : region) {
    if (!std::isalpha(static_cast<unsigned char>(c))) return {};
    out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return out;
}

std::string DeviceRegionCode() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value && *value) return RegionFromLocale(value);
  }
  return {};
}

}  // namespace fw
