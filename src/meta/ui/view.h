#pragma once
// The contracts of the overlay interface: a view is a scene object made from a
// view template, a presenter is the plain object that holds its behaviour.
// Views are panels (permanent strips) or windows (modal screens that dim what
// is behind them); properties carry what a view is shown with.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/event.h"

namespace fw {

class AbstractView;
class SignalBus;
class UIManager;
class User;

struct IViewProperties {
  virtual ~IViewProperties() = default;
};
struct IPanelProperties : IViewProperties {};
struct IWindowProperties : IViewProperties {};
struct PanelProperties : IPanelProperties {};
struct WindowProperties : IWindowProperties {};

// Declared for window ordering; nothing orders windows by it yet.
enum class WindowPriority { ForceForeground = 0, Enqueue = 1 };

struct PanelIds {
  static constexpr const char* CoinsPanel = "CoinsPanel";
  static constexpr const char* ButtonsPanel = "ButtonsPanel";
  static constexpr const char* NotificationPanel = "NotificationPanel";
};
struct WindowIds {
  static constexpr const char* ShopWindow = "ShopWindowId";
};

class IView {
 public:
  using CloseHandler = Event<IView&>::Handler;
  using CloseToken = Event<IView&>::Token;

  virtual ~IView() = default;
  virtual CloseToken AddCloseEvent(CloseHandler handler) = 0;
  virtual void RemoveCloseEvent(CloseToken& token) = 0;
  virtual std::string ViewId() const = 0;
  virtual void SetProperties(std::shared_ptr<IViewProperties> properties) = 0;
  virtual void Initialize() = 0;
  virtual void Destroy() = 0;
};

class IPresenter {
 public:
  virtual ~IPresenter() = default;
  virtual void Init(IView& view) = 0;
  virtual void Destroy() = 0;
};

class AbstractPresenter : public IPresenter {
 public:
  void Init(IView&) override {}
  void Destroy() override {}
};

// Fired by every view once it has started; the UI manager takes it in.
struct ViewCreatedSignal {
  AbstractView* View = nullptr;
};

// What the injection container hands to views when they are built: each view
// makes its own presenter from these, so no two views share one.
struct ViewServices {
  SignalBus* signals = nullptr;
  User* user = nullptr;
  // The scene's one UI manager, looked up when needed: a view may be built
  // before the scene that holds the manager.
  std::function<UIManager*()> uiManager;
};

}  // namespace fw
