#pragma once
// Object templates and scenes stored as JSON under the assets folder.
//
// An object node:
//   { "name": "Bomb", "id": "bomb", "tag": "Untagged", "layer": "Default",
//     "active": true, "position": [0,0,0], "rotation": [0,0,0], "scale": [1,1,1],
//     "components": [ { "type": "BoxCollider", "enabled": true, "size": [1,1,1] } ],
//     "children": [ ...nodes... ],
//     "template": "bombs/small" }      // optional: build that template here
// A template file holds one node; a scene file holds { "objects": [nodes] }.
// Fields that reference objects of the same file use {"ref": "<id>"} or
// {"path": "Face/Wire"} (from the file's root object), with an optional
// "component": "<TypeName>".
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/component_registry.h"
#include "engine/assets/load_context.h"
#include "engine/core/scene.h"

namespace fw {

class World;
class GameObject;
class Transform;

struct ObjectTemplate {
  std::string name;  // as asked for, e.g. "bombs/small"
  std::string file;  // for error messages
  Json root;
};

// Layer names usable in data besides plain numbers.
class LayerNames {
 public:
  LayerNames();
  void Add(std::string name, int layer) { names_[std::move(name)] = layer; }
  bool Find(std::string_view name, int* layer) const;

 private:
  std::map<std::string, int, std::less<>> names_;
};

class AssetLibrary {
 public:
  AssetLibrary(std::string assetsDir, const ComponentRegistry& registry);
  ~AssetLibrary();

  const std::string& assetsDir() const { return assetsDir_; }
  const ComponentRegistry& registry() const { return registry_; }
  LayerNames& layers() { return layers_; }

  // Whether "templates/<name>.json" exists (a safe name, a regular file).
  bool HasTemplate(std::string_view name) const;
  // Loads (and caches) "templates/<name>.json". Null with `error` set on failure.
  const ObjectTemplate* LoadTemplate(std::string_view name, std::string* error);
  // Reads any JSON file under the assets folder by relative path.
  bool ReadJson(std::string_view relativePath, Json* out, std::string* error) const;

  // Builds a template into the world. Every object of it gets Awake only after
  // all its fields and references are set. On failure nothing stays in the
  // world, the result is null and `error` lists every fault found.
  GameObject* Instantiate(World& world, std::string_view templateName, Transform* parent,
                          std::string* error);
  GameObject* Instantiate(World& world, const ObjectTemplate& tpl, Transform* parent, std::string* error);
  // As Instantiate, but the template is built once, asleep in a world of the
  // library's own that never runs, and every call copies that prototype: for
  // templates built again and again (every bomb start). The copy makes its
  // components in the order a build makes them. A template that fails is not
  // kept; the next call tries again.
  GameObject* InstantiatePrepared(World& world, std::string_view templateName, Transform* parent,
                                  std::string* error);
  // The asleep prototype of a template (built now if need be), to read
  // without building a copy; null with `error` set on failure. It stays valid
  // until the next call that prepares a template.
  const GameObject* Prototype(std::string_view templateName, std::string* error);
  // How many prototypes stay built: past it, the least recently used one goes
  // (and the file it was built from, read again when next needed), so a long
  // session holds what its recent levels use, not everything it ever saw.
  // Templates nested in a prototype are part of it; the files of nested
  // templates, shared by many, stay read. 0 keeps every prototype.
  void SetPreparedLimit(size_t limit);
  size_t preparedLimit() const { return preparedLimit_; }
  size_t PreparedCount() const { return prototypes_.size(); }
  bool IsPrepared(std::string_view templateName) const { return prototypes_.count(templateName) > 0; }
  // Builds the roots of a scene file ("scenes/<name>.json") into the world,
  // under `parent` when given (an inactive parent keeps them asleep, to check
  // a scene without running it).
  bool BuildScene(World& world, std::string_view sceneName, std::string* error, Transform* parent = nullptr);
  // The file, relative to the assets folder, that holds a scene.
  static std::string SceneFile(std::string_view sceneName) { return "scenes/" + std::string(sceneName) + ".json"; }

  // Names are relative paths of letters, digits, '_', '-', '.', '/' without
  // ".." parts: data never reaches outside the assets folder.
  static bool IsSafeName(std::string_view name);

 private:
  friend class TreeBuilder;
  std::string assetsDir_;
  const ComponentRegistry& registry_;
  LayerNames layers_;
  std::map<std::string, std::unique_ptr<ObjectTemplate>, std::less<>> cache_;
  // The prototypes live apart: the game's world never finds, ticks or
  // scans them.
  std::unique_ptr<World> prototypeWorld_;
  GameObject* prototypeHolder_ = nullptr;  // owned by prototypeWorld_
  struct Prepared {
    Ref<GameObject> root;
    std::uint64_t lastUse = 0;
  };
  std::map<std::string, Prepared, std::less<>> prototypes_;
  size_t preparedLimit_ = 0;
  std::uint64_t useClock_ = 0;
  int building_ = 0;  // builds under way: the files they read must stay
  GameObject* PrototypeOf(std::string_view templateName, std::string* error);
  void TrimPrepared(std::string_view keep);
};

// Objects below the copied root whose subtrees a copy leaves out.
using CloneLeaveOut = std::function<bool(const GameObject&)>;

// Deep-copies a live object tree with its components' registered fields;
// references inside the tree point at the copies, outside ones are kept.
// Subtrees `leaveOut` picks are not copied, and references into them read as
// null: a copy can build such parts later, when it needs them.
GameObject* CloneObject(World& world, const ComponentRegistry& registry, GameObject& original,
                        Transform* parent, std::string* error = nullptr, const CloneLeaveOut& leaveOut = {});

// Copies a live object as a new root at a world pose and makes the copy
// active, as a component copies a template object it holds (an effect to
// spawn). The component types come from the world's AssetLibrary service
// (World::SetService); without one nothing is made and null is returned.
GameObject* InstantiateCopy(World& world, GameObject& original, const glm::vec3& position,
                            const glm::quat& rotation, std::string* error = nullptr);

// Copies a live object under `parent` (keeping its local pose) and makes the
// copy active: an entry made from a template object of a list.
GameObject* InstantiateUnder(World& world, GameObject& original, Transform* parent, std::string* error = nullptr,
                             const CloneLeaveOut& leaveOut = {});

// Scene source reading scene files from an asset library.
class AssetSceneSource final : public ISceneSource {
 public:
  explicit AssetSceneSource(AssetLibrary& library) : library_(library) {}
  bool BuildScene(World& world, Scene& scene, std::string* error) override {
    return library_.BuildScene(world, scene.name, error);
  }

 private:
  AssetLibrary& library_;
};

}  // namespace fw
