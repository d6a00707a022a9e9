#pragma once
// The notification toast, as far as others use it yet: show a text for a
// while. The drawn toast with its animation comes with the UI framework;
// until then the component keeps what it was asked to show.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"

namespace fw {

class NotificationPanelView : public Component {
  FW_COMPONENT(NotificationPanelView)
 public:
  float m_time = 1.f;  // seconds a toast stays

  // `showTime`: none for m_time.
  void ShowNotification(const std::string& text, std::optional<float> showTime = std::nullopt) {
    shown.push_back(text);
    (void)showTime;
  }
  std::vector<std::string> shown;
};

}  // namespace fw
