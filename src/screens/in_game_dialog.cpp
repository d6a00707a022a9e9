/*
 * Show fills in the texts, keeps the callback and raises the panel; a button press goes through
 * Answer, which hides the panel and passes the result on. The held callback marks a question as
 * open, so a second press does nothing.
 */
#include "screens/in_game_dialog.h"

#include "engine/core/game_object.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_text.h"

namespace fw {

void InGameDialog::Awake() {
  if (yesButton) yesButton->onClick.Replace(yesToken_, [this] { Answer(DialogResult::Yes); });
  if (noButton) noButton->onClick.Replace(noToken_, [this] { Answer(DialogResult::No); });
  if (panel) panel->SetActive(false);
}

void InGameDialog::Show(const DialogRequest& request, std::function<void(DialogResult)> onResult) {
  if (titleText) titleText->text = request.title;
  if (messageText) messageText->text = request.message;
  if (yesText) yesText->text = request.yesButton;
  if (noText) noText->text = request.noButton;
  // Showing again before an answer replaces the earlier callback, which is then never called.
  onResult_ = std::move(onResult);
  if (panel) panel->SetActive(true);
}

bool InGameDialog::IsShowing() const { return panel && panel->activeSelf() && onResult_ != nullptr; }

void InGameDialog::Answer(DialogResult result) {
  if (!onResult_) return;
  // Taken first: the answer may ask again, which shows the next dialog.
  auto onResult = std::move(onResult_);
  onResult_ = nullptr;
  if (panel) panel->SetActive(false);
  onResult(result);
}

}  // namespace fw
