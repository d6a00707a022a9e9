#pragma once
// What a text on screen says in the player's language. A text is written in
// the game's own words (a template's "TAP TO START", a code's "OUT OF TIME")
// and those words are the key: the translator gives the player's text where
// it is drawn, so every text, wherever it was set, goes through one table and
// a change of language shows on the next frame.
#include <string>

namespace fw {

class World;

class TextTranslator {
 public:
  virtual ~TextTranslator() = default;
  // The text to draw for `text`; `text` itself when the table has none.
  virtual const std::string& Shown(const std::string& text) const = 0;

  // Through the world's translator, or `text` when it has none.
  static const std::string& ShownIn(const World& world, const std::string& text);
};

}  // namespace fw
