/*
 * Runs the toast. ShowNotification puts up the text and either starts ToastRoutine or refills the
 * time of the one already running. The two share remaining_, which the routine counts down frame
 * by frame before it triggers the hide animation. HideNotification and OnDisable stop the routine
 * early and clear the time.
 */
#include "meta/ui/notification_panel_view.h"

#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/ui_text.h"

namespace fw {

void NotificationPanelView::Inject(const ViewServices& services) {
  AbstractView::Inject(services);
  Presenter = std::make_unique<NotificationPanelPresenter>(services.user);
}

void NotificationPanelView::Awake() {
  // Kept before ShowNotification overwrites it, so that an empty message can bring it back.
  if (text) defaultText_ = text->text;
}

void NotificationPanelView::Initialize() {
  AbstractView::Initialize();
  if (auto* properties = dynamic_cast<NotificationPanelProperties*>(Properties.get()))
    ShowNotification(properties->Message);
}

void NotificationPanelView::ShowNotification(const std::string& message,
                                             std::optional<float> showTime) {
  const std::string& shownText = message.empty() ? defaultText_ : message;
  shown.push_back(shownText);
  // HideNotification deactivates this object, so it is made active again before the routine sets
  // its triggers.
  if (animator) animator->gameObject().SetActive(true);
  if (text) text->text = shownText;
  if (outlineText) outlineText->text = shownText;
  if (IsRunning(routine_)) {
    remaining_ = m_time;
    return;
  }
  RestartRoutine(routine_, ToastRoutine(showTime.value_or(m_time)));
}

void NotificationPanelView::HideNotification() {
  StopRoutine(routine_);
  remaining_ = 0.f;
  if (!animator) return;
  animator->ResetTrigger("show");
  animator->SetTrigger("reset");
  animator->gameObject().SetActive(false);
}

void NotificationPanelView::OnDisable() {
  StopRoutine(routine_);
  remaining_ = 0.f;
  if (animator) animator->SetTrigger("reset");
}

Routine NotificationPanelView::ToastRoutine(float time) {
  remaining_ = time;
  if (animator) {
    animator->SetTrigger("reset");
    animator->SetTrigger("show");
  }
  // With 0.05 s and frames of 0.02 s the loop ends after the third frame. A time of zero or less
  // skips the wait.
  while (remaining_ > 0.f) {
    co_await Wait::NextFrame();
    remaining_ -= static_cast<float>(world().time().deltaTime);
  }
  if (animator) animator->SetTrigger("hide");
}

}  // namespace fw
