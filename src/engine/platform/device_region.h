#pragma once
// The device's region as a two-letter lower-case code ("us", "de"), read
// from the locale. Empty when the locale names none ("C", "POSIX", "en").
#include <string>
#include <string_view>

namespace fw {

// "en_US.UTF-8" -> "us", "pt-BR" -> "br", "de_DE@euro" -> "de".
std::string RegionFromLocale(std::string_view locale);
// The region of this process's locale (LC_ALL, then LC_MESSAGES, then LANG).
std::string DeviceRegionCode();

}  // namespace fw
