#pragma once
// Feature modules: each feature scene registers itself by name with three
// optional parts (a camera, an environment, a user interface), and the game
// and the features show and hide each other by name.
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"

namespace fw {

class Camera;
class GameObject;

// Raised for a module name nobody registered; the message is the name
// followed by " not found".
class KeyNotFoundError : public std::out_of_range {
 public:
  explicit KeyNotFoundError(const std::string& name) : std::out_of_range(name + " not found") {}
};

class ModuleInstance {
 public:
  ModuleInstance(std::string name, Camera* camera, GameObject* environment, GameObject* ui)
      : Name(std::move(name)), Camera_(camera), Environment(environment), UI(ui) {}

  std::string Name;
  Camera* Camera_;  // `Camera` names the type too
  GameObject* Environment;
  GameObject* UI;
  bool IsShowed = false;

  Event<ModuleInstance*> OnModuleShowEvent;
  Event<ModuleInstance*> OnModuleHideEvent;
  Event<> OnModuleShowUIEvent;
  Event<> OnModuleHideUIEvent;

  void Show();
  void Hide();
  void ShowUI();
  void HideUI();
  void ShowEnvironment();
  void HideEnvironment();
  bool IsShown() const { return IsShowed; }
  std::string ToString() const;
};

class ModulesController {
 public:
  Event<ModuleInstance*> ModuleAddEvent;
  Event<ModuleInstance*> ModuleRemoveEvent;
  Event<ModuleInstance*> OnModuleShowEvent;
  Event<ModuleInstance*> OnModuleHideEvent;

  void AddModule(std::shared_ptr<ModuleInstance> module);
  void RemoveModule(ModuleInstance* module);
  // The first module with the name, or null.
  ModuleInstance* GetModule(const std::string& moduleName) const;
  bool IsRegistered(const std::string& name) const { return GetModule(name) != nullptr; }

  // Each throws KeyNotFoundError for an unknown name.
  void ShowModule(const std::string& name) { Find(name).Show(); }
  void HideModule(const std::string& name) { Find(name).Hide(); }
  void ShowUIModule(const std::string& name) { Find(name).ShowUI(); }
  void HideUIModule(const std::string& name) { Find(name).HideUI(); }
  void ShowEnvironmentModule(const std::string& name) { Find(name).ShowEnvironment(); }
  void HideEnvironmentModule(const std::string& name) { Find(name).HideEnvironment(); }
  void HideAllModules();

  const std::vector<std::shared_ptr<ModuleInstance>>& modules() const { return m_modules; }

 private:
  struct Entry {
    Event<ModuleInstance*>::Token show = 0, hide = 0;
  };
  ModuleInstance& Find(const std::string& name) const;
  std::vector<std::shared_ptr<ModuleInstance>> m_modules;
  std::vector<Entry> tokens_;  // parallel to m_modules
};

// One per feature scene: registers the scene's module when the scene's objects
// are injected, and unregisters it when the scene goes.
class ModuleRegistrar : public Component {
  FW_COMPONENT(ModuleRegistrar)
 public:
  std::string m_name;
  Camera* m_camera = nullptr;
  GameObject* m_environment = nullptr;
  GameObject* m_ui = nullptr;
  bool m_hideOnLoad = true;

  Event<> OnModuleInitedEvent;
  Event<> OnModuleShowEvent;
  Event<> OnModuleHideEvent;

  void Initialize(ModulesController* controller);
  ModuleInstance* moduleInstance() const { return m_module.get(); }

 protected:
  void OnDestroy() override;

 private:
  ModulesController* m_controller = nullptr;
  std::shared_ptr<ModuleInstance> m_module;
  Event<ModuleInstance*>::Token showToken_ = 0, hideToken_ = 0;
};

}  // namespace fw
