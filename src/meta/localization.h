#pragma once
// The player-facing texts by term, in the player's language, and the text
// component that shows one. A term is the game's own text ("TAP TO START",
// "失误 "): the table is also the world's text translator, so what a screen
// or the code writes is drawn in the player's language. A term missing from
// the table keeps the text the screen was drawn with, so a screen never goes
// blank.
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/json/json.h"
#include "engine/ui/text_translator.h"

namespace fw {

class World;

class Localization : public TextTranslator {
 public:
  static constexpr const char* kFile = "config/localization.json";
  // The language the player chose in the settings, kept apart from the
  // player record; without a choice the device's language holds.
  static constexpr std::string_view kPreferenceKey = "language";

  static Localization* Of(World& world);

  // {"language": "en", "terms": {"term": {"en": "text", ...}, ...}}; every
  // term must give the text of the default language.
  static bool Read(const Json& j, const std::string& file, Localization* out, std::vector<std::string>* errors);

  const std::string& language() const { return language_; }
  const std::string& defaultLanguage() const { return defaultLanguage_; }
  // Every language some term has a text in, in the order first met.
  const std::vector<std::string>& languages() const { return languages_; }
  const std::map<std::string, std::map<std::string, std::string>>& terms() const { return terms_; }
  bool Knows(std::string_view code) const;
  // Unknown languages fall back to the table's own.
  void SetLanguage(std::string code);
  // The stored choice when the table has it, else the device's language
  // when the table has it, else the table's own.
  void ChooseLanguage(std::string_view stored, std::string_view device);
  // The language after the current one, round the table's languages.
  std::string NextLanguage() const;
  // Bumped by every change of language: texts made from a term once (a
  // number put into "Level {0}") know to be made again.
  int revision() const { return revision_; }
  bool Has(std::string_view term) const { return terms_.find(std::string(term)) != terms_.end(); }
  // The text of `term`; `fallback` when the table has none.
  std::string Get(std::string_view term, std::string_view fallback = {}) const;
  // The text of `term` in the world's table; the term itself when the table
  // lacks it (named in the log once, so a missing text is seen, never blank).
  static std::string In(World& world, std::string_view term);

  const std::string& Shown(const std::string& text) const override;

  // Every character outside ASCII that some text of the table uses, once
  // each in code-point order: what a glyph atlas prepares ahead.
  std::string Characters() const;
  // The characters of the table in `file`; empty when it cannot be read.
  static std::string CharactersOfFile(const std::string& path);

 private:
  std::string defaultLanguage_ = "en";
  std::string language_ = "en";
  std::vector<std::string> languages_;
  std::map<std::string, std::map<std::string, std::string>> terms_;
  mutable std::set<std::string, std::less<>> reported_;
  // Texts made of a term and a note, by language and text: drawn every frame,
  // made once.
  mutable std::map<std::string, std::string> composed_;
  int revision_ = 0;
};

// Sets the UiText of its object to its term whenever it shows (when the
// table has the term), so the text is drawn in the player's language.
class LocalizedText : public Component {
  FW_COMPONENT(LocalizedText)
 public:
  std::string term;
  void Refresh();

 protected:
  void OnEnable() override { Refresh(); }
};

}  // namespace fw
