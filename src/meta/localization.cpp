#include "meta/localization.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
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
    if (byLanguage.find(l.defaultLanguage_) == byLanguage.end())
      return fail("terms." + term, "has no text in " + l.defaultLanguage_);
  }
  *out = std::move(l);
  return true;
}

void Localization::SetLanguage(std::string code) {
  language_ = std::find(languages_.begin(), languages_.end(), code) != languages_.end() ? std::move(code)
                                                                                          : defaultLanguage_;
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

void LocalizedText::Refresh() {
  auto* text = gameObject().GetComponent<UiText>();
  if (!text) return;
  if (Localization* table = Localization::Of(world())) text->text = table->Get(term, text->text);
}

}  // namespace fw
