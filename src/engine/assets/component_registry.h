#pragma once
// Creates components from their type names and fills their registered fields
// from data. Each component type registers once:
//
//   registry.Register<BoxCollider>().Field("center", &BoxCollider::center)
//                                   .Field("size", &BoxCollider::size);
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/assets/field_codec.h"
#include "engine/core/component.h"

namespace fw {

class ComponentRegistry {
 public:
  ComponentRegistry() = default;
  // The name index points into the entries.
  ComponentRegistry(const ComponentRegistry&) = delete;
  ComponentRegistry& operator=(const ComponentRegistry&) = delete;

  struct TypeInfo {
    std::string name;
    std::function<std::unique_ptr<Component>()> create;
    std::function<bool(const Json&, Component&, LoadContext&)> read;  // fields of an object
    std::function<void(const Component&, Component&, const CloneMap&)> copy;
  };

  template <typename T>
  class Builder {
   public:
    Builder(TypeInfo& info, std::shared_ptr<RecordFields<T>> fields) : info_(info), fields_(std::move(fields)) {}
    template <typename F, typename C>
    Builder& Field(std::string name, F C::*member) {
      fields_->Field(std::move(name), member);
      return *this;
    }
    // With a check of the value read (see RecordFields::Field).
    template <typename F, typename C, typename Check>
    Builder& Field(std::string name, F C::*member, Check check) {
      fields_->Field(std::move(name), member, std::move(check));
      return *this;
    }

   private:
    TypeInfo& info_;
    std::shared_ptr<RecordFields<T>> fields_;
  };

  // T must be default-constructible and declare FW_COMPONENT.
  template <typename T>
  Builder<T> Register(std::string name = std::string(T::kTypeName)) {
    auto fields = std::make_shared<RecordFields<T>>();
    TypeInfo& info = types_[name];
    info.name = name;
    byName_[info.name] = &info;  // map nodes stay put: the view and pointer live as long as the entry
    info.create = [] { return std::make_unique<T>(); };
    info.read = [fields](const Json& j, Component& c, LoadContext& ctx) {
      return fields->ReadObject(j, static_cast<T&>(c), ctx, {"type", "enabled"});
    };
    info.copy = [fields](const Component& src, Component& dst, const CloneMap& map) {
      fields->CopyAll(static_cast<const T&>(src), static_cast<T&>(dst), map);
    };
    return Builder<T>(info, fields);
  }

  // Every object built or copied looks its components up here: hashed, and
  // without making a string.
  const TypeInfo* Find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
  }
  std::unique_ptr<Component> Create(std::string_view name) const {
    const TypeInfo* t = Find(name);
    return t ? t->create() : nullptr;
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (auto& [n, t] : types_) out.push_back(n);
    return out;
  }

 private:
  std::map<std::string, TypeInfo, std::less<>> types_;
  std::unordered_map<std::string_view, const TypeInfo*> byName_;
};

}  // namespace fw
