/*
 * Takes lower-case region and language codes out of locale names: en_US.UTF-8 gives us and en. The
 * device functions feed the same parsers from the environment, and a name that does not fit yields
 * an empty string.
 */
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
  // Exactly two characters must follow the first separator: zh_Hant_TW leaves seven, so it gives
  // no region.
  if (region.size() != 2 || locale.size() - sep - 1 != 2) return {};
  std::string out;
  for (char c : region) {
    if (!std::isalpha(static_cast<unsigned char>(c))) return {};
    out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return out;
}

namespace {

// The first of the locale variables that is set, as the C library reads them.
std::string_view LocaleVariable() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    // A variable set to an empty string counts as unset, and the next one is tried.
    if (value && *value) return value;
  }
  return {};
}

}  // namespace

std::string DeviceRegionCode() { return RegionFromLocale(LocaleVariable()); }

std::string LanguageFromLocale(std::string_view locale) {
  locale = locale.substr(0, locale.find_first_of("_-.@"));
  // The length check turns away names that are not languages, such as C and POSIX.
  if (locale.size() < 2 || locale.size() > 3) return {};
  std::string out;
  for (char c : locale) {
    if (!std::isalpha(static_cast<unsigned char>(c))) return {};
    out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return out;
}

std::string DeviceLanguageCode() { return LanguageFromLocale(LocaleVariable()); }

}  // namespace fw
