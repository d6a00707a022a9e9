#include "game/bomb_catalogue.h"

#include <map>

#include "engine/assets/asset_library.h"
#include "engine/core/world.h"
#include "bomb/bomb_info.h"

namespace fw {

std::vector<BombFacts> CollectBombInfos(World&, AssetLibrary& assets,
                                        const std::vector<BombsLevelConfig>& packages,
                                        std::vector<std::string>* errors) {
  std::vector<BombFacts> out;
  std::map<std::string, BombFacts> built;  // a template listed twice is read once
  for (const BombsLevelConfig& package : packages) {
    for (const std::string& name : package.bombs) {
      auto it = built.find(name);
      if (it == built.end()) {
        // The asleep prototype a bomb start copies: built here once, it is
        // read and kept.
        std::string error;
        const GameObject* bomb = assets.Prototype(name, &error);
        if (!bomb) {
          if (errors) errors->push_back(error);
          continue;
        }
        const BombInfo* info = bomb->GetComponent<BombInfo>();
        if (!info) {
          const std::string msg = "templates/" + name + ".json: the root object has no BombInfo";
          if (errors) errors->push_back(msg);
          continue;
        }
        it = built.emplace(name, BombFactsOf(*info, name)).first;
      }
      out.push_back(it->second);
    }
  }
  return out;
}

namespace {

std::vector<std::string> ListedNames(const std::vector<BombsLevelConfig>& packages) {
  std::vector<std::string> names;
  for (const BombsLevelConfig& package : packages) names.insert(names.end(), package.bombs.begin(), package.bombs.end());
  return names;
}

}  // namespace

void BombCatalogue::Keep(const std::vector<BombsLevelConfig>& packages, std::vector<BombFacts> facts) {
  kept_ = true;
  names_ = ListedNames(packages);
  facts_ = std::move(facts);
}

const std::vector<BombFacts>* BombCatalogue::For(const std::vector<BombsLevelConfig>& packages) const {
  if (!kept_ || ListedNames(packages) != names_) return nullptr;
  return &facts_;
}

}  // namespace fw
