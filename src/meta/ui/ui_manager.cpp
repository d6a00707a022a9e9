/*
 * Opens, tracks and closes views through one list, _openingViews. CreateViewFrom has the factory
 * build a view and lists it as not started; once the view starts, its ViewCreatedSignal reaches
 * OnViewCreated, which places it on a layer, connects its close event and initialises it. A close
 * event leads to CloseView, which unlists the view and destroys it. The fade follows the number of
 * open windows. Inject has to come first: without it no view can be created and no signal arrives.
 */
#include "meta/ui/ui_manager.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/reactive/signal_bus.h"

namespace fw {

void UIManager::Inject(SignalBus& signals, ViewFactory& factory) {
  createdSubscription_.Dispose();
  signals_ = &signals;
  factory_ = &factory;
  createdSubscription_ = signals.Subscribe<ViewCreatedSignal>(
      [this](const ViewCreatedSignal& s) { OnViewCreated(s.View); });
}

void UIManager::OnDestroy() {
  // The handler captures this, so the subscription must not outlive the manager.
  createdSubscription_.Dispose();
}

AbstractView* UIManager::ShowPanelView(const std::string& id,
                                       std::shared_ptr<IViewProperties> properties) {
  if (!properties) properties = std::make_shared<PanelProperties>();
  // An open panel is updated in place. ShowWindowView makes no such check, so showing one window
  // id twice gives two windows.
  if (AbstractView* open = FindOpenView(id)) {
    UpdateView(id, std::move(properties));
    return open;
  }
  return CreateViewFrom(id, std::move(properties));
}

AbstractView* UIManager::ShowWindowView(const std::string& id,
                                        std::shared_ptr<IViewProperties> properties) {
  if (!properties) properties = std::make_shared<WindowProperties>();
  AbstractView* view = CreateViewFrom(id, std::move(properties));
  // Dimmed only when a window did open: a dimming layer over nothing would
  // block the game for good.
  RefreshFade();
  return view;
}

void UIManager::UpdateView(const std::string& id, std::shared_ptr<IViewProperties> properties) {
  // Find drops dead entries before it looks, so the view pointer taken from a match is not null.
  OpenView* open = Find(id);
  if (!open) return;
  AbstractView* view = open->view.get();
  view->SetProperties(std::move(properties));
  // A view that has not started yet initialises with these once it starts.
  if (open->started) view->Initialize();
}

AbstractView* UIManager::CreateViewFrom(const std::string& id,
                                        std::shared_ptr<IViewProperties> properties) {
  if (!factory_) {
    Log::Errorf("[UIManager] Cannot create view \"{}\": no view factory", id);
    return nullptr;
  }
  // The first template with the id wins: if views 0 and 2 both give it, 2 is not reached. When the
  // matching template fails to build, the search ends with null and tries no later one.
  for (const std::string& name : views) {
    std::string error;
    const std::string templateId = factory_->ViewIdOf(name, &error);
    if (!error.empty()) Log::Errorf("[UIManager] View template '{}': {}", name, error);
    if (templateId != id) continue;
    error.clear();
    AbstractView* view = factory_->Create(std::move(properties), name, &error);
    if (!view) {
      Log::Errorf("[UIManager] Cannot create view \"{}\" from '{}': {}", id, name, error);
      return nullptr;
    }
    // Open from now on, so that a second show before it starts finds it.
    _openingViews.push_back({view->ref<AbstractView>(), id, 0, false});
    return view;
  }
  Log::Errorf("[UIManager] No view template with id \"{}\"", id);
  return nullptr;
}

void UIManager::OnViewCreated(AbstractView* view) {
  if (!view || !view->IsAlive()) return;
  // A view that already has a parent stays where it was placed.
  if (!view->transform().parent()) {
    Transform* layer = dynamic_cast<WindowView*>(view) ? windowsLayer : panelsLayer;
    if (layer) view->transform().SetParent(layer, false);
  }
  OpenView* open = Find(view);
  // A view that did not come through CreateViewFrom is listed here, under the id its class gives.
  if (!open) {
    _openingViews.push_back({view->ref<AbstractView>(), view->ViewId(), 0, false});
    open = &_openingViews.back();
  }
  const Ref<AbstractView> ref = view->ref<AbstractView>();
  // If the signal comes again for the same view, its earlier handler goes first, so one close
  // request calls CloseView once.
  view->RemoveCloseEvent(open->closeToken);
  // A view may outlive the manager (another scene's teardown order).
  open->closeToken = view->AddCloseEvent([self = this->ref<UIManager>(), ref](IView&) {
    // Closes the view that asked, even when another one has the same id.
    if (UIManager* ui = self.get(); ui && ref.get()) ui->CloseView(ref.get());
  });
  // Last use of open: Initialize may lead to other views being shown, which can reallocate
  // _openingViews and leave the pointer dangling.
  open->started = true;
  view->Initialize();
  RefreshFade();
}

void UIManager::CloseWindow(const std::string& windowId) {
  // With several entries under one id, the one listed first is closed; an unknown id does nothing.
  if (OpenView* open = Find(windowId)) CloseView(open->view.get());
}

void UIManager::CloseView(AbstractView* view) {
  auto it = std::find_if(_openingViews.begin(), _openingViews.end(),
                         [view](const OpenView& o) { return o.view.get() == view; });
  if (it == _openingViews.end()) return;
  // The token is copied because erase ends the entry. Unlisting comes before the destroy, so the
  // manager's lookups no longer find a view that is going away.
  IView::CloseToken token = it->closeToken;
  _openingViews.erase(it);
  view->RemoveCloseEvent(token);
  world().Destroy(&view->gameObject());
  RefreshFade();
}

// Being const, this cannot prune, so it skips dead views and those waiting to be destroyed. One
// panel and two windows, one of them being destroyed, give 1.
int UIManager::GetOpenWindowsCount() const {
  int n = 0;
  for (const OpenView& o : _openingViews)
    if (AbstractView* v = o.view.get(); v && !v->DestroyRequested() && dynamic_cast<WindowView*>(v))
      ++n;
  return n;
}

AbstractView* UIManager::FindOpenView(const std::string& viewId) const {
  for (const OpenView& o : _openingViews)
    if (o.id == viewId)
      if (AbstractView* v = o.view.get(); v && !v->DestroyRequested()) return v;
  return nullptr;
}

std::vector<AbstractView*> UIManager::OpenViews() const {
  std::vector<AbstractView*> out;
  for (const OpenView& o : _openingViews)
    if (AbstractView* v = o.view.get(); v && !v->DestroyRequested()) out.push_back(v);
  return out;
}

// The result points into _openingViews and holds only until an entry is added or removed; both
// forms of Find may themselves remove entries through Prune.
UIManager::OpenView* UIManager::Find(const std::string& id) {
  Prune();
  for (OpenView& o : _openingViews)
    if (o.id == id) return &o;
  return nullptr;
}

UIManager::OpenView* UIManager::Find(const AbstractView* view) {
  Prune();
  for (OpenView& o : _openingViews)
    if (o.view.get() == view) return &o;
  return nullptr;
}

// Views destroyed by others (a scene unloaded under them) are no longer open.
void UIManager::Prune() {
  std::erase_if(_openingViews, [](const OpenView& o) {
    AbstractView* v = o.view.get();
    return !v || v->DestroyRequested();
  });
}

void UIManager::RefreshFade() {
  if (fade) fade->SetActive(GetOpenWindowsCount() > 0);
}

}  // namespace fw
