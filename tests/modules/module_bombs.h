/*
 * Builds bomb templates as JSON and boots the game with them. The node builders return subtrees
 * whose scripts find their parts through ids derived from the module's id, Bomb gathers those
 * subtrees under one root and lists them for BombInfo, and ModuleFixture writes the result to disk
 * before booting. Ids must therefore be unique within a bomb. The fixture's remaining helpers tap
 * objects and count sounds in the running game.
 */
#pragma once
// Small bombs of wire, battery, removable-part and panel modules for the
// module tests, written as templates and played through the whole game.
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "support/game_fixture.h"

namespace fw::test {

using J = nlohmann::ordered_json;

inline J Renderer(const std::string& colour) {
  return {{"type", "MeshRenderer"}, {"mesh", "box"}, {"color", colour}};
}

// A module object on the bomb's front face at (x, y); its own collider takes the taps.
inline J ModuleNode(const std::string& id, float x, float y, J script, J children = J::array()) {
  // The bomb's box is 1.2 deep, so its front face lies at z = -0.6. A collider 0.12 deep centred
  // at -0.66 reaches from -0.72 to -0.60 and rests on that face. The collider comes first and the
  // script second in the component list.
  return {{"name", id},
          {"id", id},
          {"position", {x, y, -0.66}},
          {"components", J::array({J{{"type", "BoxCollider"}, {"size", {0.3, 0.3, 0.12}}}, std::move(script)})},
          {"children", std::move(children)}};
}

inline J Wire(const std::string& id, float x, float y = 0.3f) {
  // The script swaps two child nodes, so both must exist under the ids it refers to. The cut one
  // starts inactive and has no renderer; tests can tell the looks apart by which node is active.
  return ModuleNode(id, x, y,
                    {{"type", "WireScript"},
                     {"normalVersionMesh", {{"ref", id + "_intact"}}},
                     {"cutVersionMesh", {{"ref", id + "_cut"}}},
                     {"colorName", "red"}},
                    J::array({J{{"name", "Intact"}, {"id", id + "_intact"}, {"components", {Renderer("#E53935")}}},
                              J{{"name", "Cut"}, {"id", id + "_cut"}, {"active", false}}}));
}

// Batteries fly slowly straight at the camera and are never hidden early.
inline J Holder(const std::string& id, float x, int batteries, float y = 0.3f) {
  J children = J::array();
  // Batteries sit 0.1 apart from x = -0.1, so three land at -0.1, 0 and 0.1, inside the 0.3 wide
  // collider. A fourth would sit at 0.2, beyond its edge. The script is given the group node, so
  // the number of children is the number of batteries.
  for (int i = 0; i < batteries; ++i)
    children.push_back(J{{"name", "Battery_" + std::to_string(i)},
                         {"position", {-0.1 + 0.1 * i, 0.0, -0.05}},
                         {"components", J::array({J{{"type", "ObjectVisualRemoval"},
                                                    {"direction", {0, 0, -1}},
                                                    {"speed", 1.0},
                                                    {"hudZ", -100.0}}})}});
  return ModuleNode(id, x, y, {{"type", "BatteryRemoveScript"}, {"batteries", {{"ref", id + "_batteries"}}}},
                    J::array({J{{"name", "Batteries"}, {"id", id + "_batteries"}, {"children", children}}}));
}

// These three colours must stay different from each other, or a test could not tell whether a look
// was tinted with the part's colour or kept its own.
inline constexpr const char* kPartColour = "#3366CC";
inline constexpr const char* kStateColour = "#AABBCC";
inline constexpr const char* kParticleColour = "#112233";

inline J Part(const std::string& id, float x, int states, bool withUsed, bool popOut = false, float y = 0.3f) {
  J stateNodes = J::array();
  for (int i = 0; i < states; ++i)
    stateNodes.push_back(J{{"name", "State_" + std::to_string(i)}, {"components", {Renderer(kStateColour)}}});
  // usedState is left out here and added below only on request, so a part without a used look has
  // no such key at all.
  J script = {{"type", "RemovablePartsScripts"},
              {"partStates", {{"ref", id + "_states"}}},
              {"pressParticles", {{"ref", id + "_particles"}}},
              {"imageColor", kPartColour},
              {"popOut", popOut}};
  J children = J::array({J{{"name", "States"}, {"id", id + "_states"}, {"children", stateNodes}},
                         J{{"name", "Particles"},
                           {"id", id + "_particles"},
                           {"components", J::array({J{{"type", "ParticleSystem"},
                                                      {"startColor", kParticleColour},
                                                      {"playOnAwake", false}}})}}});
  // The reference and the node it names are added together; one without the other would leave a
  // reference to nothing or a node that no script uses.
  if (withUsed) {
    // The used look is coloured through its first child's renderer.
    script["usedState"] = {{"ref", id + "_used"}};
    children.push_back(J{{"name", "Used"},
                         {"id", id + "_used"},
                         {"active", false},
                         {"children", J::array({J{{"name", "Look"}, {"components", {Renderer("#FFFFFF")}}}})}});
  }
  return ModuleNode(id, x, y, script, children);
}

inline constexpr const char* kScrewColour = "#E0B040";

// A plate of `screws` screws at z = -0.84, in front of whatever sits at (x, y).
inline J Panel(float x, float y, int screws, float width = 0.9f) {
  // Screws are spread evenly with 0.1 left free at both ends. For a width of 0.9 and three screws,
  // x is -0.35, 0 and 0.35. With a single screw the divisor is held at 1, which avoids dividing
  // zero by zero and puts the screw at the left end.
  J screwNodes = J::array();
  for (int i = 0; i < screws; ++i) {
    const float sx = -width / 2 + 0.1f + (width - 0.2f) * static_cast<float>(i) / std::max(1, screws - 1);
    // The half turn about Y points the screw's own +Z at the camera. No flight direction is given,
    // so the screw leaves along that axis, away from the plate.
    screwNodes.push_back(
        J{{"name", "Screw_" + std::to_string(i)},
          {"position", {sx, 0.2, -0.03}},
          {"rotation", {0, 180, 0}},
          {"components", J::array({J{{"type", "SphereCollider"}, {"radius", 0.06}},
                                   J{{"type", "ObjectVisualRemoval"}, {"speed", 2.0}, {"hudZ", -5.0}}})},
          {"children", J::array({J{{"name", "Head"}, {"components", {Renderer(kScrewColour)}}}})}});
  }
  // The ids here are fixed, not derived from a parameter, so a bomb can hold only one panel. The
  // plate is 0.03 thick around z = -0.84, which clears the module colliders ending at -0.72, while
  // the screws at -0.87 stand in front of it.
  return {{"name", "Panel"},
          {"id", "panel"},
          {"position", {x, y, -0.84}},
          {"components", J::array({J{{"type", "BlockingPanelScript"},
                                     {"screws", {{"ref", "screws"}}},
                                     {"panel", {{"ref", "plate"}}},
                                     {"screwParticles", {{"ref", "puff"}}}}})},
          {"children",
           J::array({J{{"name", "Plate"},
                       {"id", "plate"},
                       {"components", J::array({J{{"type", "BoxCollider"}, {"size", {width, 0.6, 0.03}}},
                                                J{{"type", "ObjectVisualRemoval"},
                                                  {"direction", {0, 0, -1}},
                                                  {"speed", 10.0},
                                                  {"hudZ", -5.0}}})}},
                     J{{"name", "Screws"}, {"id", "screws"}, {"children", screwNodes}},
                     J{{"name", "Puff"},
                       {"id", "puff"},
                       {"active", false},
                       {"components", J::array({J{{"type", "ParticleSystem"},
                                                  {"duration", 0.1},
                                                  {"burst", 6},
                                                  {"emissionRate", 0.0},
                                                  {"startLifetime", 0.4},
                                                  {"stopAction", "Destroy"}}})}}})}};
}

// A bomb of the given module nodes (all required, in order), with an optional panel.
inline J Bomb(const std::vector<J>& modules, const std::vector<std::string>& types, J panel = nullptr,
              int modulesToSolve = -1) {
  // Each module needs an entry at the same index in types, naming the script component that its
  // reference means. The index is not checked, so a shorter types list would be read past its end.
  J children = J::array();
  J refs = J::array();
  for (size_t i = 0; i < modules.size(); ++i) {
    children.push_back(modules[i]);
    refs.push_back(J{{"ref", modules[i]["id"]}, {"component", types[i]}});
  }
  // A modulesToSolve of zero or less, the default included, means that all modules must be solved.
  J info = {{"type", "BombInfo"},
            {"m_SublevelIndex", 0},
            {"modulesToSolve", modulesToSolve > 0 ? modulesToSolve : static_cast<int>(modules.size())},
            {"_modules", refs},
            {"extraTime", 10.0},
            {"fixedModuleOrder", true}};
  // The default nullptr arrives as a JSON null, meaning no panel. A panel is added as a child but
  // not to the module references, so it neither shifts module indices nor raises the number to
  // solve.
  if (!panel.is_null()) {
    children.push_back(panel);
    info["blockingPanel"] = {{"ref", "panel"}};
  }
  return {{"name", "Bomb"},
          {"components", J::array({J{{"type", "BoxCollider"}, {"size", {2.0, 1.3, 1.2}}}, info})},
          {"children", children}};
}

class ModuleFixture : public GameFixture {
 protected:
  // Boot comes last because the game plays what is on disk: the general assets go first, then this
  // bomb as b0.json.
  void BootWith(const J& bomb) {
    WriteAssets({BombSpec{}}, {{0}});
    dir.Write("templates/bombs/b0.json", bomb.dump(2));
    Boot();
  }
  template <typename T>
  T* ModuleAs(int i) {
    // Gives null if the module at this index has another type, so a test should check the result
    // before using it.
    return dynamic_cast<T*>(Module(i));
  }
  void TapAt(GameObject* o) {
    // The screen point is worked out at the time of the tap, so it fits where the object is now.
    // The extra frame afterwards lets the game act on the tap before the test looks.
    runner->script().Tap(ScreenPointOf(o));
    runner->UntilScriptIdle();
    Frames(1);
  }
  // Valid only after a boot, since the audio source belongs to the running bomb.
  AudioSource& BombSounds() { return *gm().bombAudioSource; }
  int Played(const std::string& clip) {
    int n = 0;
    // The comparison adds 1 for each exact match of the clip name, so repeated plays of one clip
    // all count and an unknown name gives 0.
    for (auto& c : BombSounds().played()) n += c == clip;
    return n;
  }
};

}  // namespace fw::test
