#pragma once
#include <string>

namespace fw {

enum class LoadSceneMode { Single, Additive };

struct Scene {
  std::string name;
  int handle = 0;
  bool isLoaded = false;
};

class World;

// Builds the objects of a named scene into the world (the asset layer
// provides one that reads scene files).
class ISceneSource {
 public:
  virtual ~ISceneSource() = default;
  virtual bool BuildScene(World& world, Scene& scene, std::string* error) = 0;
};

}  // namespace fw
