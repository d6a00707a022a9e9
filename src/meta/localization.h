#pragma once
// The player-facing texts by term, in the player's language, and the text
// component that shows one. A term missing from the table keeps the text the
// screen was drawn with, so a screen never goes blank.
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/json/json.h"

namespace fw {

class World;

class Localization {
 public:
  static constexpr const char* kFile = "config/localization.json";

  static Localization* Of(World& world);

  // {"language": "en", "terms": {"term": {"en": "text", ...}, ...}}; every
  // term must give the text of the default language.
  static bool Read(const Json& j, const std::string& file, Localization* out, std::vector<std::string>* errors);

  const std::string& language() const { return language_; }
  // Unknown languages fall back to the table's own.
  void SetLanguage(std::string code);
  bool Has(std::string_view term) const { return terms_.find(std::string(term)) != terms_.end(); }
  // The text of `term`; `fallback` when the table has none.
  std::string Get(std::string_view term, std::string_view fallback = {}) const;
  // The text of `term` in the world's table; the term itself when the table
  // lacks it (named in the log once, so a missing text is seen, never blank).
  static std::string In(World& world, std::string_view term);

 private:
  std::string defaultLanguage_ = "en";
  std::string language_ = "en";
  std::vector<std::string> languages_;
  std::map<std::string, std::map<std::string, std::string>> terms_;
  mutable std::set<std::string, std::less<>> reported_;
};

// Sets the UiText of its object to its term's text whenever it shows.
class LocalizedText : public Component {
  FW_COMPONENT(LocalizedText)
 public:
  std::string term;
  void Refresh();

 protected:
  void OnEnable() override { Refresh(); }
};

}  // namespace fw
