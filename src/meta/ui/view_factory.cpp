/*
 * Builds views from templates and finds a template's view id without building it. Create
 * instantiates the template at the scene root and hands the view its properties. ViewIdOf inspects
 * the template's root components and remembers the answer in viewIds_. CheckViewTemplates runs it
 * over a manager's whole list and reports entries that cannot be opened.
 */
#include "meta/ui/view_factory.h"

#include "engine/assets/asset_library.h"
#include "engine/core/world.h"
#include "meta/ui/abstract_view.h"

namespace fw {

AbstractView* CustomViewFactory::Create(std::shared_ptr<IViewProperties> properties,
                                        const std::string& templateName, std::string* error) {
  std::string why;
  GameObject* object = assets_.Instantiate(world_, templateName, nullptr, &why);
  if (!object) {
    if (error) *error = why;
    return nullptr;
  }
  auto* view = object->GetComponent<AbstractView>();
  if (!view) {
    // Removed at once, so a template without a view leaves no stray object in the world.
    world_.DestroyImmediate(object);
    if (error) *error = "template '" + templateName + "' has no view on its root object";
    return nullptr;
  }
  view->SetProperties(std::move(properties));
  return view;
}

std::string CustomViewFactory::ViewIdOf(const std::string& templateName, std::string* error) {
  // A remembered empty id returns with error untouched; CheckViewTemplates has its own text for
  // that case.
  if (auto it = viewIds_.find(templateName); it != viewIds_.end()) return it->second;
  std::string why;
  const ObjectTemplate* tpl = assets_.LoadTemplate(templateName, &why);
  // A failed load is not remembered, so the next call tries again.
  if (!tpl) {
    if (error) *error = why;
    return {};
  }
  // The id belongs to the view's class: ask a detached instance of each root
  // component type, without building the template.
  std::string id;
  if (const auto it = tpl->root.find("components"); it != tpl->root.end() && it->is_array())
    for (const Json& c : *it) {
      const auto type = c.find("type");
      if (type == c.end() || !type->is_string()) continue;
      std::unique_ptr<Component> probe = assets_.registry().Create(type->get<std::string>());
      // The first view among the root components decides. A null probe fails the cast too and is
      // passed over.
      if (auto* view = dynamic_cast<AbstractView*>(probe.get())) {
        id = view->ViewId();
        break;
      }
    }
  if (id.empty() && error)
    *error = "template '" + templateName + "' has no view on its root object";
  viewIds_[templateName] = id;
  return id;
}

DataFindings CheckViewTemplates(ViewFactory& factory, const std::vector<std::string>& views,
                                const std::string& file, const std::string& owner) {
  auto entry = [&owner](size_t i) { return owner + " field 'views[" + std::to_string(i) + "]'"; };
  DataFindings out;
  std::map<std::string, size_t> firstWithId;
  for (size_t i = 0; i < views.size(); ++i) {
    const std::string where = entry(i);
    std::string error;
    const std::string id = factory.ViewIdOf(views[i], &error);
    if (id.empty()) {
      out.push_back(DataFault(file, where, error.empty() ? "'" + views[i] + "' is not a view template" : error));
      continue;
    }
    // emplace keeps the first index: if entries 0, 2 and 3 share an id, both 2 and 3 are reported
    // as like views[0].
    const auto [it, added] = firstWithId.emplace(id, i);
    if (!added)
      out.push_back(DataFault(file, where,
                              "'" + views[i] + "' opens as '" + id + "', like views[" +
                                  std::to_string(it->second) + "], so it is never opened"));
  }
  return out;
}

}  // namespace fw
