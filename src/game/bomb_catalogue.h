#pragma once
#include <string>
#include <vector>

#include "game/level_config.h"
#include "game/level_selection.h"

namespace fw {

class AssetLibrary;
class World;

// The facts of every bomb template of the packages, in package order and
// within each package in array order. Each template is built once, asleep,
// as the prototype bomb starts copy (AssetLibrary::Prototype), and read, so
// a broken template is found at load time. Templates that fail are left out
// and reported in `errors` (when given) and the log.
std::vector<BombFacts> CollectBombInfos(World& world, AssetLibrary& assets,
                                        const std::vector<BombsLevelConfig>& packages,
                                        std::vector<std::string>* errors);

// As CollectBombInfos, with the facts kept in `cacheFile` (in the data
// folder) under a key made of every template file's bytes and the program's
// build: a start that finds them there builds no bomb until one is played.
// A missing, stale or unreadable file, an empty name or a program without a
// build id all mean a full read; the file is written only when every
// template was sound.
std::vector<BombFacts> ReadBombInfos(World& world, AssetLibrary& assets,
                                     const std::vector<BombsLevelConfig>& packages,
                                     std::vector<std::string>* errors, const std::string& cacheFile);

// The key ReadBombInfos files the facts under for these assets; empty when
// no cache can be kept (no build id).
std::string BombFactsCacheKey(const std::string& assetsDir);

// The facts read once at load time, kept so that the controller does not
// build every bomb template again. They answer only for the package list they
// were read for.
class BombCatalogue {
 public:
  void Keep(const std::vector<BombsLevelConfig>& packages, std::vector<BombFacts> facts);
  // Null when nothing was kept for exactly these packages.
  const std::vector<BombFacts>* For(const std::vector<BombsLevelConfig>& packages) const;

 private:
  bool kept_ = false;
  std::vector<std::string> names_;  // every listed template, in package order
  std::vector<BombFacts> facts_;
};

}  // namespace fw
