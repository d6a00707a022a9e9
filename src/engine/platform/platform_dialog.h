#pragma once
// A system dialog with a title, a message and two buttons. The result comes
// later through the callback, once, on the main thread; the frame loop runs
// on while the dialog is up.
#include <functional>
#include <string>

namespace fw {

enum class DialogResult { Yes, No };

struct DialogRequest {
  std::string title, message, yesButton, noButton;
};

class PlatformDialog {
 public:
  virtual ~PlatformDialog() = default;
  // A dialog asked for while one is up replaces it; the replaced one never answers.
  virtual void Show(const DialogRequest& request, std::function<void(DialogResult)> onResult) = 0;
  virtual bool IsShowing() const = 0;
};

}  // namespace fw
