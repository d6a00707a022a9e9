#pragma once
// Base of every overlay view. When it starts it wires its close button to its
// CloseEvent and announces itself on the signal bus, where the UI manager
// places and initialises it.
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "meta/ui/view.h"

namespace fw {

class UiButton;

class AbstractView : public Component, public IView {
 public:
  UiButton* closeButton = nullptr;  // optional
  std::unique_ptr<IPresenter> Presenter;
  std::shared_ptr<IViewProperties> Properties;

  // The injection step: the bus and, in subclasses, a fresh presenter.
  virtual void Inject(const ViewServices& services);

  CloseToken AddCloseEvent(CloseHandler handler) override {
    return closeEvent_.Add(std::move(handler));
  }
  void RemoveCloseEvent(CloseToken& token) override { closeEvent_.Remove(token); }
  void SetProperties(std::shared_ptr<IViewProperties> properties) override {
    Properties = std::move(properties);
  }
  void Initialize() override;
  void Destroy() override;
  // Raises CloseEvent with this view; safe with no handler attached.
  void RaiseClose() { closeEvent_(*this); }

 protected:
  void Start() override;
  void OnDestroy() override;

  SignalBus* signals_ = nullptr;

 private:
  Event<IView&> closeEvent_;
  Event<>::Token closeClickToken_ = 0;
  bool presenterDestroyed_ = false;
};

// The class decides the layer and whether the view counts as an open window.
class PanelView : public AbstractView {};
class WindowView : public AbstractView {};

}  // namespace fw
