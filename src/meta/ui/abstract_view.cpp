#include "meta/ui/abstract_view.h"

#include "engine/reactive/signal_bus.h"
#include "engine/ui/ui_button.h"

namespace fw {

void AbstractView::Inject(const ViewServices& services) {
  signals_ = services.signals;
}

void AbstractView::Initialize() {
  if (Presenter) Presenter->Init(*this);
}

void AbstractView::Destroy() {
  if (Presenter && !presenterDestroyed_) {
    presenterDestroyed_ = true;
    Presenter->Destroy();
  }
}

void AbstractView::Start() {
  if (closeButton) closeButton->onClick.Replace(closeClickToken_, [this] { RaiseClose(); });
  if (signals_) signals_->Fire(ViewCreatedSignal{this});
}

// The presenter lets go of what it subscribed to when the view's object goes.
void AbstractView::OnDestroy() {
  Destroy();
}

}  // namespace fw
