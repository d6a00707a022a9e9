#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/ui/ui_text.h"
#include "meta/localization.h"

namespace fw {
namespace {

TEST(LocalizationTest, TextsComeInThePlayersLanguageWithTheDefaultsAndTheDrawnTextBehind) {
  Localization table;
  std::vector<std::string> errors;
  ASSERT_TRUE(Localization::Read(Json::parse(R"({"language": "en", "terms": {
      "hi": {"en": "HELLO", "de": "HALLO"}, "bye": {"en": "BYE"}}})"),
                                 "config/localization.json", &table, &errors));
  EXPECT_EQ(table.Get("hi"), "HELLO");
  table.SetLanguage("de");
  EXPECT_EQ(table.Get("hi"), "HALLO");
  EXPECT_EQ(table.Get("bye"), "BYE");  // no German text: the default language's
  EXPECT_EQ(table.Get("none", "AS DRAWN"), "AS DRAWN");
  table.SetLanguage("xx");  // unknown: the table's own language
  EXPECT_EQ(table.language(), "en");

  // The text component shows its term, drawn in the player's language through
  // the world's translator, or keeps what it was drawn with.
  World world;
  world.SetService<Localization>(&table);
  world.SetService<TextTranslator>(&table);
  GameObject* known = world.CreateObject("Known");
  known->SetActive(false);
  known->AddComponent<UiText>()->text = "placeholder";
  known->AddComponent<LocalizedText>()->term = "hi";
  known->SetActive(true);
  EXPECT_EQ(known->GetComponent<UiText>()->text, "hi");
  EXPECT_EQ(TextTranslator::ShownIn(world, known->GetComponent<UiText>()->text), "HELLO");
  table.SetLanguage("de");  // shown at once, with nothing written again
  EXPECT_EQ(TextTranslator::ShownIn(world, known->GetComponent<UiText>()->text), "HALLO");
  table.SetLanguage("en");
  GameObject* unknown = world.CreateObject("Unknown");
  unknown->SetActive(false);
  unknown->AddComponent<UiText>()->text = "AS DRAWN";
  unknown->AddComponent<LocalizedText>()->term = "missing";
  unknown->SetActive(true);
  EXPECT_EQ(unknown->GetComponent<UiText>()->text, "AS DRAWN");
  EXPECT_EQ(TextTranslator::ShownIn(world, "AS DRAWN"), "AS DRAWN");

  // Texts asked for by term show their term when the table lacks it, and
  // when there is no table at all.
  EXPECT_EQ(Localization::In(world, "hi"), "HELLO");
  EXPECT_EQ(Localization::In(world, "Terms of Use"), "Terms of Use");
  world.SetService<Localization>(nullptr);
  world.SetService<TextTranslator>(nullptr);
  EXPECT_EQ(Localization::In(world, "hi"), "hi");
  EXPECT_EQ(TextTranslator::ShownIn(world, "hi"), "hi");
}

TEST(LocalizationTest, TheLanguageStepsRoundTheTablesLanguagesAndEachChangeIsCounted) {
  Localization table;
  std::vector<std::string> errors;
  ASSERT_TRUE(Localization::Read(Json::parse(R"({"language": "en", "terms": {
      "hi": {"en": "HELLO", "zh": "你好", "de": "HALLO"}, "失误 ": {"en": "Mistake!", "zh": "失误 "}}})"),
                                 "config/localization.json", &table, &errors));
  EXPECT_EQ(table.languages(), (std::vector<std::string>{"en", "zh", "de"}));
  const int start = table.revision();
  EXPECT_EQ(table.NextLanguage(), "zh");
  table.SetLanguage(table.NextLanguage());
  EXPECT_EQ(table.Shown("失误 "), "失误 ");
  EXPECT_EQ(table.Shown("hi (H)"), "你好 (H)");  // a term with a note keeps the note
  EXPECT_EQ(table.Shown("hi(H)"), "hi(H)");
  EXPECT_EQ(table.Shown("bye (B)"), "bye (B)");
  table.SetLanguage(table.NextLanguage());
  EXPECT_EQ(table.language(), "de");
  EXPECT_EQ(table.Shown("失误 "), "Mistake!");  // no German text: the table's own
  EXPECT_EQ(table.NextLanguage(), "en");  // round to the first
  table.SetLanguage("de");                // no change, not counted
  EXPECT_EQ(table.revision(), start + 2);
  // The characters a glyph atlas prepares: each one once, beyond ASCII only.
  EXPECT_EQ(table.Characters(), "你失好误");
}

TEST(LocalizationTest, ABrokenTableIsRefusedNamingTheFileAndTerm) {
  const struct {
    const char* json;
    const char* says;
  } cases[] = {
      {R"({"terms": {}})", "config/localization.json: language:"},
      {R"({"language": "en"})", "config/localization.json: terms:"},
      {R"({"language": "en", "terms": {"hi": "HELLO"}})", "terms.hi: must be an object"},
      {R"({"language": "en", "terms": {"hi": {"en": 3}}})", "terms.hi.en: must be a text"},
      {R"({"language": "en", "terms": {"hi": {"de": "HALLO"}}})", "terms.hi: has no text in en"},
  };
  for (const auto& c : cases) {
    Localization table;
    std::vector<std::string> errors;
    EXPECT_FALSE(Localization::Read(Json::parse(c.json), "config/localization.json", &table, &errors)) << c.json;
    ASSERT_EQ(errors.size(), 1u) << c.json;
    EXPECT_NE(errors[0].find(c.says), std::string::npos) << errors[0];
  }
}

}  // namespace
}  // namespace fw
