#pragma once
// Feature modules registered by name and shown or hidden whole.
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/core/event.h"

namespace fw {

class ModuleInstance {
 public:
  explicit ModuleInstance(std::string name) : name_(std::move(name)) {}
  const std::string& name() const { return name_; }
  bool IsShown() const { return shown_; }
  void SetShown(bool shown) { shown_ = shown; }

 private:
  std::string name_;
  bool shown_ = false;
};

class ModulesController {
 public:
  Event<ModuleInstance*> OnModuleShown;

  ModuleInstance& Register(const std::string& name) {
    auto& slot = modules_[name];
    if (!slot) slot = std::make_unique<ModuleInstance>(name);
    return *slot;
  }
  bool IsRegistered(const std::string& name) const { return modules_.count(name) > 0; }
  // Unknown names are a programming fault: the one thrown error of the frame.
  ModuleInstance& Get(const std::string& name) {
    auto it = modules_.find(name);
    if (it == modules_.end()) throw std::out_of_range(name + " not found");
    return *it->second;
  }
  void Show(const std::string& name) {
    ModuleInstance& m = Get(name);
    m.SetShown(true);
    OnModuleShown(&m);
  }
  void Hide(const std::string& name) { Get(name).SetShown(false); }

 private:
  std::map<std::string, std::unique_ptr<ModuleInstance>> modules_;
};

}  // namespace fw
