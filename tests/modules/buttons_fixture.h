#pragma once
// A game booted headless with one bomb whose front face carries shipped
// module templates (or edited copies of them), in play and ready for input.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/log/log.h"
#include "support/game_fixture.h"

namespace fw::test {

class ButtonModuleFixture : public GameFixture {
 protected:
  using J = nlohmann::ordered_json;

  // The shipped template "modules/<name>".
  static J ShippedModule(const std::string& name) {
    std::ifstream in(std::string(FW_SOURCE_DIR) + "/assets/templates/modules/" + name + ".json");
    return J::parse(in);
  }

  // Boots with a bomb of the given modules (template JSON and the module's
  // component type), in play unless `enterPlay` is cleared (the instructions
  // are then up). Modules are required in array order.
  bool enterPlay = true;
  void BootWith(const std::vector<std::pair<J, std::string>>& modules) {
    WriteAssets({{.sublevel = 0}}, {{0}});
    J children = J::array({J{{"name", "Case"}}});
    J refs = J::array();
    const float xs[] = {-0.64f, 0.f, 0.64f};
    for (size_t i = 0; i < modules.size(); ++i) {
      const std::string name = "modules/test_" + std::to_string(i);
      dir.Write("templates/" + name + ".json", modules[i].first.dump());
      children.push_back(J{{"template", name},
                           {"id", "m" + std::to_string(i)},
                           {"position", {xs[i % 3], i < 3 ? 0.3f : -0.32f, -0.6f}}});
      refs.push_back(J{{"ref", "m" + std::to_string(i)}, {"component", modules[i].second}});
    }
    J bomb = {{"name", "Bomb"},
              {"components", J::array({J{{"type", "BoxCollider"}, {"size", {2.0, 1.3, 1.2}}},
                                       J{{"type", "BombInfo"},
                                         {"m_SublevelIndex", 0},
                                         {"modulesToSolve", static_cast<int>(modules.size())},
                                         {"_modules", refs},
                                         {"extraTime", 20.0},
                                         {"fixedModuleOrder", true}}})},
              {"children", children}};
    dir.Write("templates/bombs/b0.json", bomb.dump());
    Boot();
    gm().rotationSensitivity = 0.f;  // drags must not turn the bomb away
    if (enterPlay) EnterPlay();
  }
  void BootWith(const J& module, const std::string& type) { BootWith({{module, type}}); }

  template <typename T>
  T& M(int index = 0) {
    return *static_cast<T*>(Module(index));
  }
  glm::vec2 At(GameObject* object) { return ScreenPointOf(object); }
  void TapOn(GameObject* object) {
    runner->script().Tap(At(object));
    runner->UntilScriptIdle();
    Frames(1);
  }
  // Pointer or finger 0 down at `p` this frame (touch when `touch`).
  void Press(glm::vec2 p, bool touch = true) {
    if (touch)
      world->input().PushTouch(0, TouchEventKind::Down, p);
    else
      world->input().PushPointerButton(0, true, p);
    Frames(1);
  }
  void MoveTo(glm::vec2 p, bool touch = true) {
    if (touch)
      world->input().PushTouch(0, TouchEventKind::Move, p);
    else
      world->input().PushPointerMove(p);
    Frames(1);
  }
  void Release(glm::vec2 p, bool touch = true) {
    if (touch)
      world->input().PushTouch(0, TouchEventKind::Up, p);
    else
      world->input().PushPointerButton(0, false, p);
    Frames(1);
  }
  // The system takes finger 0 away.
  void Cancel(glm::vec2 p) {
    world->input().PushTouch(0, TouchEventKind::Cancel, p);
    Frames(1);
  }
  // Clips the controller played on the bomb's sound source.
  int Played(const std::string& clip) {
    const auto& played = gm().bombAudioSource->played();
    return static_cast<int>(std::count(played.begin(), played.end(), clip));
  }
  int completions = 0, failures = 0;
  void CountReports(ModuleClass& m) {
    m.OnCompleted.Add([this](ModuleClass*) { ++completions; });
    m.OnFailed.Add([this](ModuleClass*) { ++failures; });
  }
};

}  // namespace fw::test
