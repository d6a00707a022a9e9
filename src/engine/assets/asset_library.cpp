/*
 * Turns JSON object nodes into live objects and copies existing object trees. LoadTemplate reads a
 * template file once into a cache; TreeBuilder then walks its nodes, making objects and
 * components, and Resolve sets the references once the ids of the file are known.
 * InstantiatePrepared spares repeated walks: it builds a template once as a prototype in a
 * separate world and copies that with CopyTree, which the clone functions share. Building and
 * copying both run inside a World::LifecycleBatch.
 */
#include "engine/assets/asset_library.h"

#include <algorithm>
#include <filesystem>

#include "engine/core/world.h"
#include "engine/json/json.h"
#include "engine/log/log.h"

namespace fw {

namespace detail {

bool ReadRefSpec(const Json& j, RefSpec& refTarget, bool& isNull, LoadContext& ctx) {
  // A JSON null is a valid reference to nothing: it succeeds with isNull set and refTarget
  // untouched.
  isNull = false;
  if (j.is_null()) {
    isNull = true;
    return true;
  }
  if (!j.is_object()) {
    ctx.Error("expected a reference like {\"ref\": \"id\"} or {\"path\": \"Child/Name\"}, got " + TypeOf(j));
    return false;
  }
  // Other members are refused, so a misspelled key is reported and not silently ignored.
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& k = it.key();
    if ((k != "ref" && k != "path" && k != "component") || !it.value().is_string()) {
      ctx.Error("a reference takes the string members \"ref\", \"path\" and \"component\" only");
      return false;
    }
  }
  if (j.contains("ref")) refTarget.id = j["ref"].get<std::string>();
  if (j.contains("path")) refTarget.path = j["path"].get<std::string>();
  if (j.contains("component")) refTarget.component = j["component"].get<std::string>();
  // Exactly one of the two must be given: both make this false == false, neither makes it true ==
  // true. An empty "ref" counts as absent, but an empty "path" counts as given.
  if (refTarget.id.empty() == !j.contains("path")) {
    ctx.Error("a reference names either \"ref\" or \"path\"");
    return false;
  }
  return true;
}

}  // namespace detail

namespace {

GameObject* CopyTree(World& world, const ComponentRegistry& registry, GameObject& original, Transform* parent,
                     std::string* error, const CloneLeaveOut& leaveOut, bool inCreationOrder,
                     const World* nullWorld = nullptr);

}  // namespace

LayerNames::LayerNames() {
  names_ = {{"Default", 0}, {"TransparentFX", 1}, {"Ignore Raycast", 2}, {"Water", 4}, {"UI", 5}};
}

bool LayerNames::Find(std::string_view name, int* layer) const {
  auto it = names_.find(name);
  // An unknown name leaves *layer as it was.
  if (it == names_.end()) return false;
  *layer = it->second;
  return true;
}

AssetLibrary::AssetLibrary(std::string assetsDir, const ComponentRegistry& registry)
    : assetsDir_(std::move(assetsDir)), registry_(registry) {}

AssetLibrary::~AssetLibrary() = default;

// Names are joined to assetsDir_ to form file paths. Accepted are relative paths of up to 200
// characters from the set below; the parts "." and ".." are turned down, so a name cannot use them
// to climb above the directory.
bool AssetLibrary::IsSafeName(std::string_view name) {
  if (name.empty() || name.size() > 200 || name.front() == '/') return false;
  for (char c : name) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                    c == '-' || c == '.' || c == '/' || c == ' ';
    if (!ok) return false;
  }
  size_t start = 0;
  // The <= lets a trailing slash be seen: for "ui/" the last round starts at 3, the size of the
  // name, finds an empty part and refuses it.
  while (start <= name.size()) {
    size_t end = name.find('/', start);
    if (end == std::string_view::npos) end = name.size();
    const std::string_view part = name.substr(start, end - start);
    if (part.empty() || part == "." || part == "..") return false;
    start = end + 1;
  }
  return true;
}

// `error` must not be null, as each failure writes to it; *out is set on success only.
bool AssetLibrary::ReadJson(std::string_view relativePath, Json* out, std::string* error) const {
  if (!IsSafeName(relativePath)) {
    *error = "'" + std::string(relativePath) + "' is not a valid asset name";
    return false;
  }
  const std::string path = assetsDir_ + "/" + std::string(relativePath);
  if (!std::filesystem::is_regular_file(path)) {
    *error = std::string(relativePath) + ": cannot open " + path;
    return false;
  }
  JsonParseResult parsed = ParseJsonFile(path);
  if (!parsed.ok()) {
    // The parser names the full path; designers know assets by relative name.
    std::string msg = parsed.error;
    if (msg.rfind(path, 0) == 0) msg = std::string(relativePath) + msg.substr(path.size());
    *error = msg;
    return false;
  }
  *out = std::move(parsed.value);
  return true;
}

// Tells only that the template is cached or its file exists. The file is not parsed, so
// LoadTemplate may still fail on it.
bool AssetLibrary::HasTemplate(std::string_view name) const {
  if (cache_.find(name) != cache_.end()) return true;
  if (!IsSafeName(name)) return false;
  // With an error code, a failing file system query gives false and does not throw.
  std::error_code ec;
  return std::filesystem::is_regular_file(assetsDir_ + "/templates/" + std::string(name) + ".json", ec);
}

// Failures are not cached, so the next call reads the file again. The returned pointer lasts as
// long as its cache entry, which TrimPrepared may erase while no build is running. `error` must
// not be null.
const ObjectTemplate* AssetLibrary::LoadTemplate(std::string_view name, std::string* error) {
  if (auto it = cache_.find(name); it != cache_.end()) return it->second.get();
  auto tpl = std::make_unique<ObjectTemplate>();
  tpl->name = std::string(name);
  tpl->file = "templates/" + std::string(name) + ".json";
  if (!IsSafeName(name)) {
    *error = "'" + std::string(name) + "' is not a valid template name";
    return nullptr;
  }
  if (!ReadJson(tpl->file, &tpl->root, error)) return nullptr;
  if (!tpl->root.is_object()) {
    *error = tpl->file + ": a template file holds one object node";
    return nullptr;
  }
  const ObjectTemplate* raw = tpl.get();
  cache_.emplace(std::string(name), std::move(tpl));
  return raw;
}

// Builds the nodes of one file; references resolve within that file.
class TreeBuilder {
 public:
  TreeBuilder(AssetLibrary& lib, World& world, std::string file, int depth)
      : lib_(lib), world_(world), depth_(depth) {
    ctx_.file = std::move(file);
  }

  // Applies the members in the fixed order below, whatever their order in the file. It returns
  // null for a node that is not an object or whose nested template cannot be made. Other problems
  // are collected in ctx_ and building goes on, so one load can report several; the caller has to
  // check the errors even when it gets an object.
  GameObject* Build(const Json& node, Transform* parent, const std::string& parentPath) {
    const std::string name = node.is_object() && node.contains("name") && node["name"].is_string()
                                 ? node["name"].get<std::string>()
                                 : std::string("GameObject");
    const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
    ctx_.object = path;
    ctx_.component.clear();
    ctx_.field.clear();
    if (!node.is_object()) {
      ctx_.Error("an object node must be a JSON object");
      return nullptr;
    }
    // One pass over the members finds each known one: a node's members are
    // an ordered list, so a lookup per key would scan it again and again.
    NodeMembers m;
    for (auto it = node.begin(); it != node.end(); ++it) {
      const std::string& key = it.key();
      size_t k = 0;
      while (k < kNodeKeyCount && key != kNodeKeys[k]) ++k;
      if (k == kNodeKeyCount) {
        FieldScope s(ctx_, key);
        ctx_.Error("unknown member of an object node");
      } else if (!m.at[k]) {
        m.at[k] = &*it;
      }
    }

    GameObject* obj = nullptr;
    // The root of the nested template becomes this node's own object. The members read below are
    // applied on top of it: a position replaces the template's, while components and children are
    // added to those it has.
    if (const Json* tpl = m.Get(kTemplate)) {
      obj = BuildNested(*tpl, parent);
      if (!obj) return nullptr;
      ctx_.object = path;
      if (m.Get(kName)) obj->SetName(name);
    } else {
      obj = world_.CreateObject(name, parent);
    }
    // In a template file the outermost object is made first, as children are built further down,
    // so path references start from it.
    if (!root_) root_ = obj;

    ReadMember(m, kTag, [&](const Json& j) {
      std::string tag;
      if (FieldCodec<std::string>::Read(j, tag, ctx_)) obj->SetTag(tag);
    });
    ReadMember(m, kLayer, [&](const Json& j) {
      int layer = 0;
      if (j.is_string()) {
        if (!lib_.layers().Find(j.get<std::string>(), &layer)) {
          ctx_.Error("unknown layer \"" + j.get<std::string>() + "\"");
          return;
        }
      } else if (!FieldCodec<int>::Read(j, layer, ctx_)) {
        return;
      }
      // Applies to layers given by name as well as by number.
      if (layer < 0 || layer > 31) {
        ctx_.Error("layer must be 0..31");
        return;
      }
      obj->SetLayer(layer);
    });
    ReadMember(m, kPosition, [&](const Json& j) {
      glm::vec3 v;
      if (FieldCodec<glm::vec3>::Read(j, v, ctx_)) obj->transform().SetLocalPosition(v);
    });
    ReadMember(m, kRotation, [&](const Json& j) {
      glm::quat q;
      if (FieldCodec<glm::quat>::Read(j, q, ctx_)) obj->transform().SetLocalRotation(q);
    });
    ReadMember(m, kScale, [&](const Json& j) {
      glm::vec3 v;
      if (FieldCodec<glm::vec3>::Read(j, v, ctx_)) obj->transform().SetLocalScale(v);
    });
    ReadMember(m, kId, [&](const Json& j) {
      std::string id;
      if (!FieldCodec<std::string>::Read(j, id, ctx_)) return;
      // On a duplicate the first object keeps the id. Objects inside a nested template are not in
      // this map, since its own builder holds their ids.
      if (!ids_.emplace(id, obj).second) ctx_.Error("id \"" + id + "\" is used twice in this file");
    });
    ReadMember(m, kComponents, [&](const Json& j) {
      if (!j.is_array()) {
        ctx_.Error("expected an array of components");
        return;
      }
      for (size_t i = 0; i < j.size(); ++i) BuildComponent(j[i], *obj, i);
      // Cleared so that errors in later members are not blamed on the last component.
      ctx_.component.clear();
    });
    ReadMember(m, kChildren, [&](const Json& j) {
      if (!j.is_array()) {
        ctx_.Error("expected an array of object nodes");
        return;
      }
      // The result is not needed here: a child that cannot be built has left its error in ctx_.
      for (const Json& child : j) Build(child, &obj->transform(), path);
      // Building the children moved this to their paths.
      ctx_.object = path;
    });
    ReadMember(m, kActive, [&](const Json& j) {
      bool active = true;
      if (FieldCodec<bool>::Read(j, active, ctx_)) obj->SetActive(active);
    });
    return obj;
  }

  // Call this once the nodes are built, as a reference may name an object that comes later in the
  // file. A reference that fails is recorded and the next one is still tried. The list is emptied
  // at the end, so no fixup is applied twice.
  bool Resolve() {
    for (auto& f : ctx_.fixups) {
      GameObject* target = nullptr;
      if (!f.refTarget.id.empty()) {
        auto it = ids_.find(f.refTarget.id);
        if (it == ids_.end()) {
          ctx_.errors.push_back(f.where + ": no object with id \"" + f.refTarget.id + "\" in this file");
          continue;
        }
        target = it->second;
      } else {
        Transform* t = root_ ? root_->transform().Find(f.refTarget.path == "." ? "" : f.refTarget.path) : nullptr;
        if (!t) {
          ctx_.errors.push_back(f.where + ": no object at path \"" + f.refTarget.path + "\"");
          continue;
        }
        target = &t->gameObject();
      }
      std::string err;
      if (!f.apply(target, &err)) ctx_.errors.push_back(f.where + ": " + err);
    }
    ctx_.fixups.clear();
    return ctx_.ok();
  }

  // For scenes: several roots share one id space and the first root anchors paths.
  void ResetRoot() { root_ = nullptr; }
  LoadContext& ctx() { return ctx_; }

 private:
  // The values index both kNodeKeys and NodeMembers::at, so a new key goes at the same position in
  // this list and in kNodeKeys, before kNodeKeyCount.
  enum NodeKey : size_t {
    kName, kId, kTag, kLayer, kActive, kPosition, kRotation, kScale, kComponents, kChildren, kTemplate,
    kNodeKeyCount
  };
  static constexpr const char* kNodeKeys[kNodeKeyCount] = {
      "name", "id", "tag", "layer", "active", "position", "rotation", "scale", "components", "children", "template"};
  // The value of each known member of a node (the first, should a key repeat).
  struct NodeMembers {
    const Json* at[kNodeKeyCount] = {};
    const Json* Get(NodeKey k) const { return at[k]; }
  };

  // An absent member does not reach `fn`, so the object keeps its default or what its nested
  // template gave it.
  template <typename F>
  void ReadMember(const NodeMembers& m, NodeKey key, F&& fn) {
    const Json* value = m.Get(key);
    if (!value) return;
    FieldScope s(ctx_, kNodeKeys[key]);
    fn(*value);
  }

  void BuildComponent(const Json& j, GameObject& obj, size_t index) {
    // Until the type is known, messages name the component by its place in the array: the third
    // one is "#2".
    ctx_.component = "#" + std::to_string(index);
    ctx_.field.clear();
    if (!j.is_object() || !j.contains("type") || !j["type"].is_string()) {
      ctx_.Error("a component is an object with a \"type\" string");
      return;
    }
    const std::string type = j["type"].get<std::string>();
    ctx_.component = type;
    const ComponentRegistry::TypeInfo* info = lib_.registry().Find(type);
    if (!info) {
      ctx_.Error("unknown component type");
      return;
    }
    Component* c = obj.AddComponent(info->create());
    if (auto it = j.find("enabled"); it != j.end()) {
      bool enabled = true;
      FieldScope s(ctx_, "enabled");
      if (FieldCodec<bool>::Read(*it, enabled, ctx_)) c->SetEnabled(enabled);
    }
    // The reader gets the whole node, so it meets "type" and "enabled" among the members too.
    info->read(j, *c, ctx_);
    ctx_.field.clear();
  }

  GameObject* BuildNested(const Json& j, Transform* parent) {
    std::string name;
    if (!FieldCodec<std::string>::Read(j, name, ctx_)) return nullptr;
    // The outermost file has depth 0 and each nested one adds 1, so the builder at depth 16
    // refuses to go further. Without this a template that names itself would recurse until the
    // stack ran out.
    if (depth_ >= 16) {
      ctx_.Error("templates nest too deep (a template that contains itself?)");
      return nullptr;
    }
    std::string err;
    const ObjectTemplate* tpl = lib_.LoadTemplate(name, &err);
    if (!tpl) {
      ctx_.Error(err);
      return nullptr;
    }
    // A separate builder gives the nested file its own ids, root and error context. Its references
    // are resolved within it before the outer node goes on, so the outer file cannot reach its
    // objects by id.
    TreeBuilder nested(lib_, world_, tpl->file, depth_ + 1);
    GameObject* obj = nested.Build(tpl->root, parent, "");
    nested.Resolve();
    for (auto& e : nested.ctx().errors) ctx_.errors.push_back(e);
    return obj;
  }

  AssetLibrary& lib_;
  World& world_;
  int depth_;
  LoadContext ctx_;
  GameObject* root_ = nullptr;
  std::map<std::string, GameObject*> ids_;
};

namespace {
std::string JoinErrors(const std::vector<std::string>& errors) {
  std::string out;
  for (auto& e : errors) out += (out.empty() ? "" : "\n") + e;
  return out;
}
}  // namespace

GameObject* AssetLibrary::Instantiate(World& world, std::string_view templateName, Transform* parent,
                                      std::string* error) {
  std::string err;
  const ObjectTemplate* tpl = LoadTemplate(templateName, &err);
  if (!tpl) {
    Log::Error(err);
    if (error) *error = err;
    return nullptr;
  }
  return Instantiate(world, *tpl, parent, error);
}

// Any error discards the whole tree and gives null. `error` may be null here; the message is
// logged in either case.
GameObject* AssetLibrary::Instantiate(World& world, const ObjectTemplate& tpl, Transform* parent,
                                      std::string* error) {
  GameObject* root = nullptr;
  std::vector<std::string> errors;
  {
    // The batch stays open until the references are set and a failed tree has been destroyed.
    World::LifecycleBatch batch(world);
    // The builder reads straight from the cached JSON, so TrimPrepared must not erase cache
    // entries while this is above 0. It is a count and not a flag, so that one build may run
    // within another.
    ++building_;
    TreeBuilder builder(*this, world, tpl.file, 0);
    root = builder.Build(tpl.root, parent, "");
    builder.Resolve();
    --building_;
    errors = builder.ctx().errors;
    if (!errors.empty() && root) {
      world.DestroyImmediate(root);
      root = nullptr;
    }
  }
  if (!errors.empty()) {
    const std::string msg = JoinErrors(errors);
    Log::Error(msg);
    if (error) *error = msg;
    return nullptr;
  }
  return root;
}

// Finds the prototype or builds it on first use. Each call that succeeds stamps the entry with the
// next useClock_ value, which TrimPrepared compares to find the one unused the longest.
GameObject* AssetLibrary::PrototypeOf(std::string_view templateName, std::string* error) {
  if (auto it = prototypes_.find(templateName); it != prototypes_.end()) {
    // The handle is null if the prototype has been destroyed; the entry is then dropped and the
    // template built again.
    if (GameObject* p = it->second.root.get()) {
      it->second.lastUse = ++useClock_;
      return p;
    }
    prototypes_.erase(it);
  }
  if (!prototypeWorld_) {
    prototypeWorld_ = std::make_unique<World>();
    prototypeHolder_ = prototypeWorld_->CreateObject("Prototypes");
    // Under an inactive holder the prototypes are not active in the tree, yet their own active
    // flags stay as the template set them, and those are what CopyTree copies.
    prototypeHolder_->SetActive(false);
  }
  GameObject* p = Instantiate(*prototypeWorld_, templateName, &prototypeHolder_->transform(), error);
  if (!p) return nullptr;
  prototypes_[std::string(templateName)] = Prepared{p->ref(), ++useClock_};
  // The new prototype is passed as the one to keep, as the caller is about to use it.
  TrimPrepared(templateName);
  return p;
}

void AssetLibrary::SetPreparedLimit(size_t limit) {
  preparedLimit_ = limit;
  TrimPrepared({});
}

void AssetLibrary::TrimPrepared(std::string_view keep) {
  // A limit of 0 means no limit.
  if (preparedLimit_ == 0) return;
  // With a limit of 2 and prototypes last used at 4, 7 and 9, the one used at 4 goes and the loop
  // ends.
  while (prototypes_.size() > preparedLimit_) {
    auto oldest = prototypes_.end();
    for (auto it = prototypes_.begin(); it != prototypes_.end(); ++it)
      if (it->first != keep && (oldest == prototypes_.end() || it->second.lastUse < oldest->second.lastUse))
        oldest = it;
    if (oldest == prototypes_.end()) return;
    // Copies hold nothing of a prototype (references out of a copied tree
    // into this world read as null), so it can go at once.
    if (GameObject* root = oldest->second.root.get()) prototypeWorld_->DestroyImmediate(root);
    // The parsed JSON goes with its prototype, so the next use of the template reads the file
    // again. During a build it stays, because a builder may still be walking it.
    if (building_ == 0) cache_.erase(oldest->first);
    prototypes_.erase(oldest);
  }
}

// The object remains the library's own, and a later call that trims the prototypes may destroy it,
// so callers should not hold on to the pointer.
const GameObject* AssetLibrary::Prototype(std::string_view templateName, std::string* error) {
  std::string err;
  GameObject* p = PrototypeOf(templateName, &err);
  if (!p && error) *error = err;
  return p;
}

GameObject* AssetLibrary::InstantiatePrepared(World& world, std::string_view templateName, Transform* parent,
                                              std::string* error) {
  std::string err;
  GameObject* prototype = PrototypeOf(templateName, &err);
  if (!prototype) {
    if (error) *error = err;
    return nullptr;
  }
  // The copy is made in the order of creation, so its components step in the same order as those
  // of a direct build. References to objects of the prototype world outside the copied tree become
  // null.
  return CopyTree(world, registry_, *prototype, parent, error, {}, true, prototypeWorld_.get());
}

// `error` must not be null, unlike in Instantiate. The scene is built completely or not at all.
bool AssetLibrary::BuildScene(World& world, std::string_view sceneName, std::string* error, Transform* parent) {
  const std::string file = SceneFile(sceneName);
  Json doc;
  if (!IsSafeName(sceneName)) {
    *error = "'" + std::string(sceneName) + "' is not a valid scene name";
    return false;
  }
  if (!ReadJson(file, &doc, error)) return false;
  if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) {
    *error = file + ": a scene file is an object with an \"objects\" array";
    return false;
  }
  World::LifecycleBatch batch(world);
  TreeBuilder builder(*this, world, file, 0);
  std::vector<GameObject*> roots;
  for (const Json& node : doc["objects"]) {
    builder.ResetRoot();
    if (GameObject* o = builder.Build(node, parent, "")) roots.push_back(o);
  }
  builder.Resolve();
  if (!builder.ctx().ok()) {
    // One error anywhere discards the scene, including the roots that were built without a fault.
    for (GameObject* r : roots) world.DestroyImmediate(r);
    *error = JoinErrors(builder.ctx().errors);
    return false;
  }
  return true;
}

// Components are made object by object in tree order here, not in the order of the original's
// creation. The copy takes over the original's own active flag.
GameObject* CloneObject(World& world, const ComponentRegistry& registry, GameObject& original,
                        Transform* parent, std::string* error, const CloneLeaveOut& leaveOut) {
  return CopyTree(world, registry, original, parent, error, leaveOut, false);
}

namespace {

// With `inCreationOrder` the objects are made first (in tree order, as a
// build makes them) and the components after, in the order the original's
// were made: a build makes a nested template's whole tree before the
// components of the node that names it, and the frame steps components in
// creation order.
GameObject* CopyTree(World& world, const ComponentRegistry& registry, GameObject& original, Transform* parent,
                     std::string* error, const CloneLeaveOut& leaveOut, bool inCreationOrder,
                     const World* nullWorld) {
  // Maps each original object and component to its copy, so that the field copy at the end can
  // point references within the tree at the new objects.
  CloneMap map;
  map.nullWorld = nullWorld;
  struct Pair {
    const Component* src;
    Component* dst;
    const ComponentRegistry::TypeInfo* info;
  };
  std::vector<Pair> pairs;
  std::vector<std::string> errors;
  GameObject* root = nullptr;
  World::LifecycleBatch batch(world);
  auto addComponent = [&](Component& c, GameObject& copy) {
    const ComponentRegistry::TypeInfo* info = registry.Find(c.typeName());
    // A component of an unregistered type is noted and left out, and the rest of the tree is still
    // copied.
    if (!info) {
      errors.push_back("cannot copy component " + std::string(c.typeName()) + " of '" + c.gameObject().name() +
                       "': its type is not registered");
      return;
    }
    Component* cc = copy.AddComponent(info->create());
    cc->SetEnabled(c.enabled());
    map.components[&c] = cc;
    pairs.push_back({&c, cc, info});
  };
  // A component waiting to be made until the whole tree of objects exists.
  struct Later {
    Component* src;
    GameObject* copy;
  };
  std::vector<Later> later;

  // First the objects and empty components, so every reference has a target.
  struct Item {
    GameObject* src;
    Transform* parent;
  };
  std::vector<Item> stack{{&original, parent}};
  while (!stack.empty()) {
    // Taken by value, because the entry is popped and the pushes below may move the stack's
    // storage.
    Item it = stack.back();
    stack.pop_back();
    GameObject* copy = world.CreateObject(it.src->name(), it.parent);
    if (!root) root = copy;
    copy->SetTag(it.src->tag());
    copy->SetLayer(it.src->layer());
    Transform& t = copy->transform();
    t.SetLocalPosition(it.src->transform().localPosition());
    t.SetLocalRotation(it.src->transform().localRotation());
    t.SetLocalScale(it.src->transform().localScale());
    copy->SetActive(it.src->activeSelf());
    map.objects[it.src] = copy;
    for (auto& c : it.src->components()) {
      // Components and children already marked for destruction are not carried over.
      if (c->DestroyRequested()) continue;
      if (inCreationOrder)
        later.push_back({c.get(), copy});
      else
        addComponent(*c, *copy);
    }
    // Children in order: push in reverse so the first child is built first.
    const auto& children = it.src->transform().children();
    for (auto ch = children.rbegin(); ch != children.rend(); ++ch) {
      GameObject& child = (*ch)->gameObject();
      if (child.DestroyRequested()) continue;
      // Only descendants are offered to leaveOut, not the original itself. A child left out takes
      // its whole subtree with it, and is noted in the map for the field copy.
      if (leaveOut && leaveOut(child))
        map.leftOut.push_back(&child);
      else
        stack.push_back({&child, &copy->transform()});
    }
  }
  // The list is empty unless inCreationOrder is set. If a root has components numbered 1 and 3 and
  // its child has 2, the walk collected 1, 3, 2 and the sort gives 1, 2, 3.
  std::stable_sort(later.begin(), later.end(), [](const Later& a, const Later& b) {
    return a.src->creationNumber() < b.src->creationNumber();
  });
  for (const Later& l : later) addComponent(*l.src, *l.copy);
  // Fields are copied last, when every copied component is in the map; done earlier, a reference
  // to a component further down the tree would find no copy.
  for (auto& p : pairs) p.info->copy(*p.src, *p.dst, map);
  // Errors do not undo the copy: the caller gets a tree without the components named in the
  // message, so a non-null result may come with *error set.
  if (!errors.empty()) {
    const std::string msg = JoinErrors(errors);
    Log::Error(msg);
    if (error) *error = msg;
  }
  return root;
}

}  // namespace

namespace {

// A copy made with the component types of the world's asset library, not yet
// active; null (and a warning) without a library.
GameObject* CopyWithLibrary(World& world, GameObject& original, Transform* parent, std::string* error,
                            const CloneLeaveOut& leaveOut = {}) {
  AssetLibrary* library = world.GetService<AssetLibrary>();
  if (!library) {
    const std::string msg = "cannot copy '" + original.name() + "': the world has no asset library";
    Log::Warning(msg);
    if (error) *error = msg;
    return nullptr;
  }
  return CloneObject(world, library->registry(), original, parent, error, leaveOut);
}

}  // namespace

GameObject* InstantiateUnder(World& world, GameObject& original, Transform* parent, std::string* error,
                             const CloneLeaveOut& leaveOut) {
  GameObject* copy = CopyWithLibrary(world, original, parent, error, leaveOut);
  // Switched on whatever the original's flag, so an inactive object can serve as the pattern for
  // active copies.
  if (copy) copy->SetActive(true);
  return copy;
}

GameObject* InstantiateCopy(World& world, GameObject& original, const glm::vec3& position,
                            const glm::quat& rotation, std::string* error) {
  GameObject* copy = CopyWithLibrary(world, original, nullptr, error);
  if (!copy) return nullptr;
  // Placed before it is switched on, so the copy of an inactive original becomes active at its
  // final position and rotation.
  copy->transform().SetPosition(position);
  copy->transform().SetRotation(rotation);
  copy->SetActive(true);
  return copy;
}

}  // namespace fw
