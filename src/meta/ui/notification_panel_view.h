#pragma once
// The notification toast: a short message that appears, stays for a while and
// fades, used for refusals the player should see ("错误!请稍后重试 ").
#include <optional>
#include <string>
#include <vector>

#include "meta/ui/abstract_view.h"

namespace fw {

class Animator;
class UiText;

struct NotificationPanelProperties : PanelProperties {
  std::string Message;
};

class NotificationPanelPresenter : public AbstractPresenter {
 public:
  explicit NotificationPanelPresenter(User* user) : user_(user) {}
  void Init(IView& view) override { view_ = &view; }

 private:
  IView* view_ = nullptr;
  [[maybe_unused]] User* user_ = nullptr;
};

class NotificationPanelView : public PanelView {
  FW_COMPONENT(NotificationPanelView)
 public:
  UiText* text = nullptr;
  UiText* outlineText = nullptr;  // the copy drawn behind as its outline
  Animator* animator = nullptr;   // triggers "reset", "show", "hide"
  float m_time = 1.f;             // seconds a toast stays

  std::string ViewId() const override { return PanelIds::NotificationPanel; }
  void Inject(const ViewServices& services) override;
  void Initialize() override;

  // Shows `message` (the template's own text when empty). A toast already on
  // screen takes the new text and stays m_time from now; otherwise it stays
  // `showTime`, or m_time when none is given.
  void ShowNotification(const std::string& message, std::optional<float> showTime = std::nullopt);
  void HideNotification();
  bool IsShowing() const { return IsRunning(routine_); }
  float remainingTime() const { return remaining_; }

  // Every text put on the toast, in order (what the player was told).
  std::vector<std::string> shown;

 protected:
  void Awake() override;
  void OnDisable() override;

 private:
  Routine ToastRoutine(float time);

  std::string defaultText_;
  float remaining_ = 0.f;
  RoutineHandle routine_;
};

}  // namespace fw
