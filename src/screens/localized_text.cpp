/*
 * Looks the term up once, on Awake; a later change of language leaves the text as it is.
 */
#include "screens/localized_text.h"

#include "engine/core/game_object.h"
#include "engine/text/localization.h"
#include "engine/ui/ui_text.h"

namespace fw {

void LocalizedText::Awake() {
  if (auto* text = gameObject().GetComponent<UiText>()) text->text = Localization::In(world(), term);
}

}  // namespace fw
