#pragma once
// Opens views by id from a list of view templates: panels go on the panel
// layer and stay, windows go on the window layer and dim everything behind
// them while any window is open.
#include <concepts>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object_ref.h"
#include "engine/reactive/disposable.h"
#include "meta/ui/abstract_view.h"
#include "meta/ui/view_factory.h"

namespace fw {

class SignalBus;

class UIManager : public Component {
  FW_COMPONENT(UIManager)
 public:
  std::vector<std::string> views;  // view template names
  Transform* panelsLayer = nullptr;
  Transform* windowsLayer = nullptr;
  GameObject* fade = nullptr;  // the dimming layer

  void Inject(SignalBus& signals, ViewFactory& factory);

  AbstractView* ShowPanel(const std::string& panelId) {
    return ShowPanelView(panelId, std::make_shared<PanelProperties>());
  }
  template <std::derived_from<IPanelProperties> T>
  AbstractView* ShowPanel(const std::string& panelId, std::shared_ptr<T> properties) {
    return ShowPanelView(panelId, std::move(properties));
  }
  AbstractView* ShowWindow(const std::string& windowId) {
    return ShowWindowView(windowId, std::make_shared<WindowProperties>());
  }
  template <std::derived_from<IWindowProperties> T>
  AbstractView* ShowWindow(const std::string& windowId, std::shared_ptr<T> properties) {
    return ShowWindowView(windowId, std::move(properties));
  }
  template <std::derived_from<IViewProperties> T>
  void UpdatePanel(const std::string& panelId, std::shared_ptr<T> properties) {
    UpdateView(panelId, std::move(properties));
  }
  // A new view from the first template with that id; null (and an error
  // line) when no template has it, which is a mistake in the scene or code.
  template <std::derived_from<IViewProperties> T>
  AbstractView* CreateView(const std::string& viewId, std::shared_ptr<T> properties) {
    return CreateViewFrom(viewId, std::move(properties));
  }
  void CloseWindow(const std::string& windowId);

  int GetOpenWindowsCount() const;
  // The open view with this id, or null.
  AbstractView* FindOpenView(const std::string& viewId) const;
  std::vector<AbstractView*> OpenViews() const;

 protected:
  void OnDestroy() override;

 private:
  struct OpenView {
    Ref<AbstractView> view;
    std::string id;
    IView::CloseToken closeToken = 0;
    bool started = false;  // Initialize has run
  };

  AbstractView* ShowPanelView(const std::string& id, std::shared_ptr<IViewProperties> properties);
  AbstractView* ShowWindowView(const std::string& id, std::shared_ptr<IViewProperties> properties);
  void UpdateView(const std::string& id, std::shared_ptr<IViewProperties> properties);
  AbstractView* CreateViewFrom(const std::string& id, std::shared_ptr<IViewProperties> properties);
  void OnViewCreated(AbstractView* view);
  void CloseView(AbstractView* view);
  OpenView* Find(const std::string& id);
  OpenView* Find(const AbstractView* view);
  void Prune();
  void RefreshFade();

  SignalBus* signals_ = nullptr;
  ViewFactory* factory_ = nullptr;
  Disposable createdSubscription_;
  std::vector<OpenView> _openingViews;
};

}  // namespace fw
