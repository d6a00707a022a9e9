// The bot and the privacy consent: it reads the terms once (the dialog's
// second button opens them and asks again), then accepts, as a careful
// player would. Nothing else is pressed while the dialog is up.
#include "engine/core/world.h"
#include "engine/ui/ui_button.h"
#include "screens/in_game_dialog.h"
#include "sim/autoplay.h"

namespace fw {

bool AutoplayBot::AnswerConsent() {
  InGameDialog* dialog = Find<InGameDialog>();
  if (!dialog || !dialog->IsShowing()) return false;
  UiButton* press = readTerms_ ? dialog->yesButton : dialog->noButton;
  if (press && TapUi(&press->gameObject())) {
    if (readTerms_) ++consentAccepts_;
    readTerms_ = true;
  }
  return true;
}

}  // namespace fw
