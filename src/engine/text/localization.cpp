/*
 * Holds the texts of one language and looks them up by term. Load validates a whole table before
 * swapping it in, Get falls back to the term itself, and In does the same lookup through the
 * world's service.
 */
#include "engine/text/localization.h"

#include "engine/core/world.h"
#include "engine/log/log.h"

namespace fw {

std::string Localization::Get(std::string_view term) const {
  if (auto it = terms_.find(term); it != terms_.end()) return it->second;
  // The insert succeeds only the first time, which limits the warning to one per term until the
  // next Load. An empty term is returned without a warning.
  if (!term.empty() && reported_.insert(std::string(term)).second)
    Log::Warningf("no '{}' text for the term '{}'; the term is shown", language_, term);
  return std::string(term);
}

bool Localization::Load(const Json& table, std::string_view source, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = std::string(source) + ": " + why;
    return false;
  };
  if (!table.is_object()) return fail("the table is " + std::string(JsonTypeName(table)) + ", not an object");
  const auto lang = table.find("language");
  if (lang == table.end() || !lang->is_string() || lang->get_ref<const std::string&>().empty())
    return fail("\"language\" must be a language code such as \"en\"");
  const auto terms = table.find("terms");
  if (terms == table.end() || !terms->is_object()) return fail("\"terms\" must be an object of term to text");
  // Collected apart from terms_, so a bad entry halfway through leaves the current language and
  // texts untouched.
  std::map<std::string, std::string, std::less<>> read;
  for (const auto& [term, text] : terms->items()) {
    if (!text.is_string()) return fail("terms." + term + " must be a text, not " + std::string(JsonTypeName(text)));
    read[term] = text.get<std::string>();
  }
  language_ = lang->get<std::string>();
  terms_ = std::move(read);
  // The new table may lack other terms, so reporting starts afresh.
  reported_.clear();
  return true;
}

std::string Localization::In(World& world, std::string_view term) {
  if (const Localization* l = world.GetService<Localization>()) return l->Get(term);
  return std::string(term);
}

}  // namespace fw
