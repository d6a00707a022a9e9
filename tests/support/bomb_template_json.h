/*
 * Turns a short layout description into the JSON text of a whole bomb, so that a test names only
 * the properties it cares about. The modules and their parts are built first, then the bomb's own
 * components, and last the root that joins them. The pieces find each other by ids made from the
 * module's index, such as m0 and part0, so an id and its references have to change together.
 */
#pragma once
// Bomb templates of tap modules laid out on the face towards the camera, for
// tests and benchmarks.
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace fw::test {

struct BombSpec {
  int sublevel = 0;
  int modules = 3;
  int modulesToSolve = 2;
  bool fixedOrder = true;
  std::vector<int> mandatory;
  int crateModules = 0;        // extra special-event modules that open the crate
  std::vector<int> crateGroup;  // modules whose joint completion opens the crate
  bool duplicatePart = false;  // module 0 lists its part twice
  std::vector<int> blocked;     // modules that sit in the crate
  std::string extraInstructions;  // shown during play when set
};

inline std::string BombTemplateJson(const BombSpec& layout) {
  using J = nlohmann::ordered_json;
  J children = J::array();
  J modules = J::array();
  // Crate modules are numbered after the ordinary ones: with modules = 3 and crateModules = 1,
  // index 3 is the one that opens the crate.
  const int total = layout.modules + layout.crateModules;
  for (int i = 0; i < total; ++i) {
    // Four columns to a row. Module 5 is column 1 of row 1, so x = -0.6 + 0.4 = -0.2 and y = 0.25
    // - 0.5 = -0.25.
    const float x = -0.6f + 0.4f * static_cast<float>(i % 4);
    const float y = 0.25f - 0.5f * static_cast<float>(i / 4);
    J parts = J::array({J{{"ref", "part" + std::to_string(i)}}});
    if (i == 0 && layout.duplicatePart) parts.push_back(J{{"ref", "part0"}});
    J module = {{"type", "TapModule"}, {"label", "Module " + std::to_string(i)}, {"interactableObjects", parts}};
    for (int b : layout.blocked)
      if (b == i) module["isBlockedByPanel"] = true;
    // The crate this refers to is added further down; its condition holds whenever crateModules is
    // above zero, so the reference has a target.
    if (i >= layout.modules) {
      module["specialEventModule"] = true;
      module["specialEventObject"] = J{{"ref", "crate"}};
    }
    // A depth of -0.66 lies just beyond 0.6, half the depth of the bomb's collider below, so the
    // parts stand out in front of it.
    children.push_back(J{{"name", "Module_" + std::to_string(i)},
                         {"id", "m" + std::to_string(i)},
                         {"position", {x, y, -0.66f}},
                         {"components", J::array({module})},
                         {"children", J::array({J{{"name", "Part"},
                                                  {"id", "part" + std::to_string(i)},
                                                  {"components", J::array({J{{"type", "BoxCollider"},
                                                                             {"size", {0.3, 0.3, 0.12}}}})}}})}});
    modules.push_back(J{{"ref", "m" + std::to_string(i)}, {"component", "TapModule"}});
  }
  J components = J::array();
  components.push_back(J{{"type", "BoxCollider"}, {"size", {2.0, 1.4, 1.2}}});
  J info = {{"type", "BombInfo"},
            {"m_SublevelIndex", layout.sublevel},
            {"modulesToSolve", layout.modulesToSolve},
            {"_modules", modules},
            {"mandatoryModulesID", layout.mandatory},
            {"extraTime", 10.0},
            {"fixedModuleOrder", layout.fixedOrder}};
  // Without a text both keys are left out, instead of being written as false and empty.
  if (!layout.extraInstructions.empty()) {
    info["hasExtraInstruction"] = true;
    info["extraInstructions"] = layout.extraInstructions;
  }
  if (layout.crateModules > 0 || !layout.crateGroup.empty()) {
    J group = J::array();
    // An index has to be below the total number of modules, otherwise the reference names an id
    // that no child has.
    for (int i : layout.crateGroup) group.push_back(J{{"ref", "m" + std::to_string(i)}});
    components.push_back(J{{"type", "ModuleCompletionSpecialEvent"}, {"modules", group}});
    // The path "." is the bomb's root, where the event component has just been added.
    info["specialEvent"] = J{{"path", "."}, {"component", "ModuleCompletionSpecialEvent"}};
    children.push_back(J{{"name", "Crate"},
                         {"id", "crate"},
                         {"components", J::array({J{{"type", "Animator"}}, J{{"type", "ModuleSpecialEventHelper"}}})}});
  }
  // push_back stores a copy, so info has to be complete by now; the optional keys above would be
  // lost if they were set later.
  components.push_back(info);
  J root = {{"name", "Bomb"}, {"components", components}, {"children", children}};
  return root.dump(2);
}

}  // namespace fw::test
