#pragma once
// Where a value being loaded sits: file, object path, component and field.
// Every load error names them, so a designer can find the fault.
#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <vector>

namespace fw {

using Json = nlohmann::ordered_json;

class GameObject;
class Component;

// How a reference in data points at an object of the same file.
struct RefSpec {
  std::string id;         // {"ref": "id"}
  std::string path;       // {"path": "Face/Wire"} from the file's root object
  std::string component;  // optional component type on the target
};

class LoadContext {
 public:
  std::string file;
  std::string object;     // path of names from the root
  std::string component;  // type name
  std::string field;      // field path inside the component ("wires[2].color")

  std::vector<std::string> errors;

  void Error(const std::string& what) {
    std::string where = file.empty() ? std::string("<data>") : file;
    if (!object.empty()) where += ": object '" + object + "'";
    if (!component.empty()) where += " component '" + component + "'";
    if (!field.empty()) where += " field '" + field + "'";
    errors.push_back(where + ": " + what);
  }
  bool ok() const { return errors.empty(); }

  // References are resolved once every object of the file exists.
  struct Fixup {
    RefSpec refTarget;
    std::string where;  // preformatted location for errors
    std::function<bool(GameObject* target, std::string* error)> apply;
  };
  std::vector<Fixup> fixups;

  void Defer(RefSpec refTarget, std::function<bool(GameObject*, std::string*)> apply) {
    std::string where = file + ": object '" + object + "' component '" + component + "' field '" +
                        field + "'";
    fixups.push_back({std::move(refTarget), std::move(where), std::move(apply)});
  }
};

// Keeps field paths right while descending into arrays and records.
class FieldScope {
 public:
  FieldScope(LoadContext& ctx, const std::string& part) : ctx_(ctx), saved_(ctx.field) {
    if (part.empty()) return;
    if (part.front() == '[' || ctx.field.empty())
      ctx.field += part;
    else
      ctx.field += "." + part;
  }
  ~FieldScope() { ctx_.field = saved_; }
  FieldScope(const FieldScope&) = delete;
  FieldScope& operator=(const FieldScope&) = delete;

 private:
  LoadContext& ctx_;
  std::string saved_;
};

}  // namespace fw
