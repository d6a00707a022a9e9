/*
 * Asks the world's translator service for a text; without one the caller's own string is returned
 * by reference.
 */
#include "engine/ui/text_translator.h"

#include "engine/core/world.h"

namespace fw {

const std::string& TextTranslator::ShownIn(const World& world, const std::string& text) {
  const TextTranslator* t = world.GetService<TextTranslator>();
  return t ? t->Shown(text) : text;
}

}  // namespace fw
