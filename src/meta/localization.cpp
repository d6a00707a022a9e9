/*
 * Reads a table of texts by term and language and answers lookups in the current language. Read
 * fills a table, SetLanguage and ChooseLanguage pick among the languages its texts use, and Shown,
 * Get and In look terms up, falling back to other text when one is missing. Lookups can also
 * change state: Shown caches the texts it composes, and In remembers which terms it has reported.
 */
#include "meta/localization.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/json/utf8.h"
#include "engine/log/log.h"
#include "engine/ui/ui_text.h"

namespace fw {

Localization* Localization::Of(World& world) { return world.GetService<Localization>(); }

bool Localization::Read(const Json& j, const std::string& file, Localization* out, std::vector<std::string>* errors) {
  auto fail = [&](const std::string& where, const std::string& what) {
    errors->push_back(file + ": " + where + ": " + what);
    return false;
  };
  if (!j.is_object()) return fail("the file", "is not an object");
  // Filled apart from *out, so a file that fails half way leaves the caller's table as it was. The
  // first fault ends the reading.
  Localization l;
  const auto lang = j.find("language");
  if (lang == j.end() || !lang->is_string() || lang->get<std::string>().empty())
    return fail("language", "must name the default language (\"en\")");
  l.defaultLanguage_ = l.language_ = lang->get<std::string>();
  const auto terms = j.find("terms");
  if (terms == j.end() || !terms->is_object()) return fail("terms", "must be an object of terms");
  for (const auto& [term, texts] : terms->items()) {
    if (!texts.is_object()) return fail("terms." + term, "must be an object of texts by language");
    auto& byLanguage = l.terms_[term];
    for (const auto& [code, text] : texts.items()) {
      if (!text.is_string()) return fail("terms." + term + "." + code, "must be a text");
      byLanguage[code] = text.get<std::string>();
      if (std::find(l.languages_.begin(), l.languages_.end(), code) == l.languages_.end())
        l.languages_.push_back(code);
    }
    // Checked for each term after its texts are read, so later lookups can count on the default
    // language as a fallback.
    if (byLanguage.find(l.defaultLanguage_) == byLanguage.end())
      return fail("terms." + term, "has no text in " + l.defaultLanguage_);
  }
  *out = std::move(l);
  return true;
}

bool Localization::Knows(std::string_view code) const {
  return std::find(languages_.begin(), languages_.end(), code) != languages_.end();
}

void Localization::SetLanguage(std::string code) {
  std::string next = Knows(code) ? std::move(code) : defaultLanguage_;
  // Choosing the current language again leaves revision_ alone, so texts built from terms are not
  // made again for nothing.
  if (next == language_) return;
  language_ = std::move(next);
  ++revision_;
}

void Localization::ChooseLanguage(std::string_view stored, std::string_view device) {
  if (!stored.empty() && Knows(stored))
    SetLanguage(std::string(stored));
  else if (!device.empty() && Knows(device))
    SetLanguage(std::string(device));
  else
    SetLanguage(defaultLanguage_);
}

std::string Localization::NextLanguage() const {
  if (languages_.empty()) return defaultLanguage_;
  auto it = std::find(languages_.begin(), languages_.end(), language_);
  // The last language wraps round to the first, and so does a current language no term has a text
  // in. With en, de and fr, fr is followed by en.
  if (it == languages_.end() || ++it == languages_.end()) return languages_.front();
  return *it;
}

// The result refers to the argument itself, to a text in the table or to a cached one, so the
// caller's string must live as long as the result is used.
const std::string& Localization::Shown(const std::string& text) const {
  const auto t = terms_.find(text);
  if (t == terms_.end()) {
    // A term with a note in brackets after it (a colour and the letter the
    // bomb shows for it, "RED (R)"): the term in the player's words, the
    // note as it stands.
    const size_t open = text.rfind(" (");
    // text.back() is reached only once " (" has been found, so the text cannot be empty there.
    if (language_ == defaultLanguage_ || open == std::string::npos || text.back() != ')') return text;
    // In "RED (R)" the bracket is found at 3: "RED" is looked up and " (R)" is put after its
    // translation.
    const auto head = terms_.find(text.substr(0, open));
    if (head == terms_.end()) return text;
    const auto it = head->second.find(language_);
    if (it == head->second.end()) return text;
    // The language is part of the key, so a change of language does not bring back an older
    // translation. Map entries stay in place as others are added, which keeps returned references
    // good.
    return composed_.try_emplace(language_ + '\n' + text, it->second + text.substr(open)).first->second;
  }
  if (auto it = t->second.find(language_); it != t->second.end()) return it->second;
  if (auto it = t->second.find(defaultLanguage_); it != t->second.end()) return it->second;
  return text;
}

std::string Localization::Get(std::string_view term, std::string_view fallback) const {
  const auto t = terms_.find(std::string(term));
  if (t == terms_.end()) return std::string(fallback);
  if (auto it = t->second.find(language_); it != t->second.end()) return it->second;
  if (auto it = t->second.find(defaultLanguage_); it != t->second.end()) return it->second;
  return std::string(fallback);
}

std::string Localization::In(World& world, std::string_view term) {
  Localization* table = Of(world);
  if (table && table->Has(term)) return table->Get(term, term);
  if (table && table->reported_.insert(std::string(term)).second)
    Log::Warningf("{}: no text for '{}'; it shows as written", kFile, term);
  return std::string(term);
}

std::string Localization::Characters() const {
  // Keyed by code point, which drops repeats and sorts the output. The views point into terms_,
  // which does not change during the walk.
  std::map<char32_t, std::string_view> seen;
  for (const auto& [term, texts] : terms_)
    for (const auto& [code, text] : texts) {
      const std::string_view view = text;
      for (size_t i = 0; i < view.size();) {
        char32_t cp = 0;
        const size_t n = utf8::Decode(view, i, cp);
        // A length of 0 means no character could be decoded here; stepping over one byte keeps the
        // loop from standing still.
        if (n == 0) {
          ++i;
          continue;
        }
        if (cp >= 0x80) seen.emplace(cp, view.substr(i, n));
        i += n;
      }
    }
  std::string out;
  for (const auto& [cp, bytes] : seen) out += bytes;
  return out;
}

std::string Localization::CharactersOfFile(const std::string& path) {
  const JsonParseResult parsed = ParseJsonFile(path);
  if (!parsed) return {};
  Localization table;
  std::vector<std::string> errors;
  // Errors found by Read are dropped here; the caller sees only an empty result.
  return Read(parsed.value, path, &table, &errors) ? table.Characters() : std::string();
}

void LocalizedText::Refresh() {
  auto* text = gameObject().GetComponent<UiText>();
  if (!text) return;
  // The term is written, not its translation: the text is translated when drawn, so a later change
  // of language needs no new Refresh.
  if (Localization* table = Localization::Of(world()); table && table->Has(term)) text->text = term;
}

}  // namespace fw
