#pragma once
// The device's region and language as two-letter lower-case codes ("us",
// "de"; "en", "zh"), read from the locale. Empty when the locale names none
// ("C", "POSIX"; "en" has a language but no region).
#include <string>
#include <string_view>

namespace fw {

// "en_US.UTF-8" -> "us", "pt-BR" -> "br", "de_DE@euro" -> "de".
std::string RegionFromLocale(std::string_view locale);
// The region of this process's locale (LC_ALL, then LC_MESSAGES, then LANG).
std::string DeviceRegionCode();

// "zh_CN.UTF-8" -> "zh", "pt-BR" -> "pt", "en" -> "en"; "C" and "POSIX" -> "".
std::string LanguageFromLocale(std::string_view locale);
// The language of this process's locale (LC_ALL, then LC_MESSAGES, then LANG).
std::string DeviceLanguageCode();

}  // namespace fw
