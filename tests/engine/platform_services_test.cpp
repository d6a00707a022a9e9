/*
 * Tests small platform helpers through plain calls: which addresses get opened, what region and
 * language come out of a locale name, and what the vibrator records. All but the vibrator test run
 * a table of inputs with the expected answer beside each.
 */
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/platform/device_region.h"
#include "engine/platform/url_opener.h"
#include "engine/platform/vibrator.h"

namespace fw {
namespace {

TEST(UrlOpenerTest, OnlyPlainHttpsAddressesAreOpened) {
  struct Case {
    const char* url;
    bool opened;
  } cases[] = {
      {"https://fuseworks.example/terms", true},
      {"https://fuseworks.example", true},
      {"https://fuseworks.example/terms?lang=en#top", true},
      {"http://fuseworks.example/terms", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"https://", false},
      {"https:///path", false},
      {"https://good.example@evil.example/", false},
      {"https://fuseworks.example/terms; rm -rf ~", false},
      {"https://fuseworks.example/\"$(id)\"", false},
      {"https://fuseworks.example/a\nb", false},
      {" https://fuseworks.example", false},
      {"", false},
  };
  UrlOpener opener;
  size_t opened = 0;
  for (const Case& c : cases) {
    EXPECT_EQ(opener.Open(c.url), c.opened) << c.url;
    // The list holds accepted addresses unchanged and in call order. A refused one must leave no
    // entry, which the size check after the loop confirms.
    if (c.opened) EXPECT_EQ(opener.opened().at(opened++), c.url);
  }
  EXPECT_EQ(opener.opened().size(), opened);
}

TEST(DeviceRegionTest, TheRegionIsTheLocalesTwoLetterCountryInLowerCase) {
  struct Case {
    const char* locale;
    const char* region;
  } cases[] = {{"en_US.UTF-8", "us"}, {"pt-BR", "br"}, {"de_DE@euro", "de"}, {"fr_CA", "ca"},
               {"C", ""},           {"POSIX", ""},    {"en", ""},          {"es_419", ""},
               {"zh_Hant_TW", ""},  {"", ""},         {"en_U1", ""}};
  // The country must be two letters right after the language: "es_419" has digits there and
  // "zh_Hant_TW" a script, so both give nothing.
  for (const Case& c : cases) EXPECT_EQ(RegionFromLocale(c.locale), c.region) << c.locale;
}

TEST(DeviceRegionTest, TheLanguageIsTheLocalesLanguageInLowerCase) {
  struct Case {
    const char* locale;
    const char* language;
  } cases[] = {{"zh_CN.UTF-8", "zh"}, {"pt-BR", "pt"}, {"en", "en"}, {"DE_de@euro", "de"}, {"fil_PH", "fil"},
               {"C", ""},             {"POSIX", ""},   {"C.UTF-8", ""}, {"", ""},       {"e1_US", ""}};
  // Three letters pass, as in "fil", but "C" and "POSIX" name no language, and the digit in "e1"
  // rules it out.
  for (const Case& c : cases) EXPECT_EQ(LanguageFromLocale(c.locale), c.language) << c.locale;
}

TEST(VibratorTest, PatternsAndCancelsAreKeptAsTheyWereAsked) {
  Vibrator v;
  v.Vibrate(25);
  v.Vibrate({0, 40, 60}, -1);
  v.Cancel();
  // The pattern reaches requests but not pulses, and Cancel adds an entry instead of removing
  // earlier ones.
  EXPECT_EQ(v.pulses(), std::vector<int>{25});
  EXPECT_EQ(v.requests(), (std::vector<std::string>{"25", "pattern 0,40,60 repeat -1", "cancel"}));
}

}  // namespace
}  // namespace fw
