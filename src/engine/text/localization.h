#pragma once
// Player-facing texts by term. A table maps terms to the texts of one
// language; a term the table lacks shows as itself and is named in the log
// once, so a missing translation is seen but never blanks a screen.
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "engine/json/json.h"

namespace fw {

class World;

class Localization {
 public:
  // The text of `term` in the current language; the term itself when missing.
  std::string Get(std::string_view term) const;
  bool Has(std::string_view term) const { return terms_.count(std::string(term)) > 0; }

  // Reads a table: {"language": "en", "terms": {"Accept": "Accept", ...}}.
  // False with a located message when it is not one; the table in use stays.
  bool Load(const Json& table, std::string_view source, std::string* error);
  void Set(std::string term, std::string text) { terms_[std::move(term)] = std::move(text); }
  const std::string& language() const { return language_; }

  // The world's table; without one every term shows as itself.
  static std::string In(World& world, std::string_view term);

 private:
  std::string language_ = "en";
  std::map<std::string, std::string, std::less<>> terms_;
  mutable std::set<std::string, std::less<>> reported_;
};

}  // namespace fw
