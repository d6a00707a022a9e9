#pragma once
// Builds views from view templates (JSON object templates under assets/).
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/data_finding.h"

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

// Checks a UI manager's list of view templates (`owner` names the manager in
// `file`, "object 'UI' component 'UIManager'"): each must load and hold a
// view on its root; a later template with the id of an earlier one is never
// opened.
DataFindings CheckViewTemplates(ViewFactory& factory, const std::vector<std::string>& views,
                                const std::string& file, const std::string& owner);

}  // namespace fw
