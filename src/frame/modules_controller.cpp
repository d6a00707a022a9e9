/*
 * Keeps the registered feature modules and passes their show and hide events on to the
 * controller's own listeners. A ModuleRegistrar builds a ModuleInstance from its scene's parts and
 * adds it to the controller; calls by name then reach the instance, which switches its parts and
 * raises its events. The registrar takes its module out again when it is destroyed.
 */
#include "frame/modules_controller.h"

#include <algorithm>

#include "engine/camera/camera.h"
#include "engine/core/game_object.h"

namespace fw {

void ModuleInstance::Show() {
  // The flag and the parts change before the event, so a listener sees the new state. The event is
  // raised even when the module is already shown.
  IsShowed = true;
  if (Camera_) Camera_->SetEnabled(true);
  if (Environment) Environment->SetActive(true);
  if (UI) UI->SetActive(true);
  OnModuleShowEvent(this);
}

void ModuleInstance::Hide() {
  IsShowed = false;
  if (Camera_) Camera_->SetEnabled(false);
  if (Environment) Environment->SetActive(false);
  if (UI) UI->SetActive(false);
  OnModuleHideEvent(this);
}

void ModuleInstance::ShowUI() {
  // Without a UI no event is raised either.
  if (!UI) return;
  UI->SetActive(true);
  OnModuleShowUIEvent();
}

void ModuleInstance::HideUI() {
  if (!UI) return;
  UI->SetActive(false);
  OnModuleHideUIEvent();
}

void ModuleInstance::ShowEnvironment() {
  if (Environment) Environment->SetActive(true);
}

void ModuleInstance::HideEnvironment() {
  if (Environment) Environment->SetActive(false);
}

std::string ModuleInstance::ToString() const {
  auto name = [](const GameObject* o) { return o ? o->name() : std::string("null"); };
  return "[ModuleInstance Name='" + Name + "' Camera='" + (Camera_ ? Camera_->gameObject().name() : "null") +
         "' Environment='" + name(Environment) + "' UI='" + name(UI) + "']";
}

void ModulesController::AddModule(std::shared_ptr<ModuleInstance> module) {
  if (!module) return;
  Entry e;
  e.show = module->OnModuleShowEvent.Add([this](ModuleInstance* m) { OnModuleShowEvent(m); });
  e.hide = module->OnModuleHideEvent.Add([this](ModuleInstance* m) { OnModuleHideEvent(m); });
  m_modules.push_back(module);
  tokens_.push_back(e);
  // Announced after both lists have grown, so a handler can already find the module by name.
  ModuleAddEvent(module.get());
}

void ModulesController::RemoveModule(ModuleInstance* module) {
  for (size_t i = 0; i < m_modules.size(); ++i) {
    if (m_modules[i].get() != module) continue;
    // The copy keeps the module alive through the erase and the event, even if the list held the
    // last owner.
    std::shared_ptr<ModuleInstance> keep = m_modules[i];
    keep->OnModuleShowEvent.Remove(tokens_[i].show);
    keep->OnModuleHideEvent.Remove(tokens_[i].hide);
    // Both lists lose the same index, or later removals would use another module's tokens.
    m_modules.erase(m_modules.begin() + static_cast<std::ptrdiff_t>(i));
    tokens_.erase(tokens_.begin() + static_cast<std::ptrdiff_t>(i));
    ModuleRemoveEvent(keep.get());
    return;
  }
}

ModuleInstance* ModulesController::GetModule(const std::string& moduleName) const {
  for (auto& m : m_modules)
    if (m->Name == moduleName) return m.get();
  return nullptr;
}

ModuleInstance& ModulesController::Find(const std::string& name) const {
  ModuleInstance* m = GetModule(name);
  if (!m) throw KeyNotFoundError(name);
  return *m;
}

void ModulesController::HideAllModules() {
  const auto modules = m_modules;  // a handler may register or remove modules
  for (auto& m : modules) m->Hide();
}

void ModuleRegistrar::Initialize(ModulesController* controller) {
  m_controller = controller;
  m_module = std::make_shared<ModuleInstance>(m_name, m_camera, m_environment, m_ui);
  if (m_controller) m_controller->AddModule(m_module);
  // Both subscriptions come before the Hide below, so the first hide reaches the registrar's own
  // listeners too.
  showToken_ = m_module->OnModuleShowEvent.Add([this](ModuleInstance*) { OnModuleShowEvent(); });
  hideToken_ = m_module->OnModuleHideEvent.Add([this](ModuleInstance*) { OnModuleHideEvent(); });
  if (m_hideOnLoad)
    m_module->Hide();
  else
    OnModuleShowEvent();
  OnModuleInitedEvent();
}

void ModuleRegistrar::OnDestroy() {
  // Null when Initialize never ran.
  if (!m_module) return;
  m_module->OnModuleShowEvent.Remove(showToken_);
  m_module->OnModuleHideEvent.Remove(hideToken_);
  if (m_controller) m_controller->RemoveModule(m_module.get());
}

}  // namespace fw
