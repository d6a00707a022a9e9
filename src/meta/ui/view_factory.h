#pragma once
// Builds views from view templates (JSON object templates under assets/).
#include <map>
#include <memory>
#include <string>

#include "meta/ui/view.h"

namespace fw {

class AssetLibrary;
class World;

class ViewFactory {
 public:
  virtual ~ViewFactory() = default;
  // A new view from `templateName`, at the scene root, holding `properties`.
  // Null with the reason in `error` when the template cannot be built or is
  // not a view.
  virtual AbstractView* Create(std::shared_ptr<IViewProperties> properties,
                               const std::string& templateName, std::string* error) = 0;
  // The ViewId of the view a template builds; empty when it is not a view.
  virtual std::string ViewIdOf(const std::string& templateName, std::string* error) = 0;
};

// Instantiates through the asset library, so the world's awaking hook (the
// composition root's injection) runs on every view before it wakes.
class CustomViewFactory final : public ViewFactory {
 public:
  CustomViewFactory(World& world, AssetLibrary& assets) : world_(world), assets_(assets) {}

  AbstractView* Create(std::shared_ptr<IViewProperties> properties, const std::string& templateName,
                       std::string* error) override;
  std::string ViewIdOf(const std::string& templateName, std::string* error) override;

 private:
  World& world_;
  AssetLibrary& assets_;
  std::map<std::string, std::string, std::less<>> viewIds_;
};

}  // namespace fw
