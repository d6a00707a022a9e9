#include "common/run_faults.h"

#include "engine/assets/asset_library.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "meta/ui/ui_manager.h"
#include "root/game_app.h"
#include "workshop/workshop_view.h"

namespace fw {

namespace {

std::string ObjectPath(const GameObject& o) {
  std::string path = o.name();
  for (const Transform* p = o.transform().parent(); p; p = p->parent()) path = p->gameObject().name() + "/" + path;
  return path;
}

}  // namespace

RunFaults::RunFaults(GameApp& game) : game_(game) {
  World& world = game.world();
  // The world's message names the scene's file and what is wrong in it.
  failToken_ = world.sceneLoadFailed.Add(
      [this](const std::string&, const std::string& error) { faults_.push_back(error); });
  // A view template is read only when its view is first asked for, which may
  // be long after the start or never in a short run: check them all as soon
  // as the interface that lists them is built.
  awakingToken_ = world.componentAwaking.Add([this](Component& c) {
    if (auto* ui = ComponentCast<UIManager>(&c)) {
      CheckViews(*ui);
    } else if (auto* spot = ComponentCast<UpdatingEnvironment>(&c)) {
      Report(c, spot->CheckData(game_.assets()));
    } else if (auto* view = ComponentCast<WorkshopView>(&c)) {
      Report(c, view->CheckData());
    }
  });
}

RunFaults::~RunFaults() {
  game_.world().sceneLoadFailed.Remove(failToken_);
  game_.world().componentAwaking.Remove(awakingToken_);
}

void RunFaults::Report(const Component& c, const std::vector<std::string>& faults) {
  if (faults.empty()) return;
  const GameObject& o = c.gameObject();
  const std::string where = (o.scene() ? AssetLibrary::SceneFile(o.scene()->name) : std::string("<scene>")) +
                            ": object '" + ObjectPath(o) + "' component '" + std::string(c.typeName()) + "' field '";
  for (const std::string& fault : faults) {
    faults_.push_back(where + fault.substr(0, fault.find(':')) + "'" + fault.substr(fault.find(':')));
    Log::Error(faults_.back());
  }
}

void RunFaults::CheckViews(const UIManager& ui) {
  const GameObject& o = ui.gameObject();
  const std::string where = (o.scene() ? AssetLibrary::SceneFile(o.scene()->name) : std::string("<scene>")) +
                            ": object '" + ObjectPath(o) + "' component '" + std::string(ui.typeName()) +
                            "' field 'views";
  for (size_t i = 0; i < ui.views.size(); ++i) {
    std::string error;
    game_.viewFactory().ViewIdOf(ui.views[i], &error);
    if (error.empty()) continue;
    faults_.push_back(where + "[" + std::to_string(i) + "]': " + error);
    Log::Error(faults_.back());
  }
}

}  // namespace fw
