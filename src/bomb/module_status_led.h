#pragma once
// Shows a module's StatusLed on the lamp of its own object (a MeshRenderer):
// dark glass while off, glowing green or red while lit. The module's own
// mistakes (OnFailed) flash it; the round's verdicts on the module's step come
// through Solve and WrongStep; a module that is no longer completed (put back
// for a new attempt) turns it off again.
#include <glm/glm.hpp>

#include <optional>

#include "bomb/status_led.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"

namespace fw {

class ModuleClass;

class ModuleStatusLed : public Component {
  FW_COMPONENT(ModuleStatusLed)
 public:
  ModuleClass* module = nullptr;  // data; held by a handle once started
  glm::vec4 offColor{0.23f, 0.25f, 0.27f, 1.f};  // dark glass
  glm::vec4 greenColor{0.f, 0.9f, 0.46f, 1.f};
  glm::vec4 redColor{1.f, 0.09f, 0.27f, 1.f};
  float litEmission = 1.6f;

  void Solve();
  void WrongStep();
  LedColour Colour() const { return led_.Colour(); }
  ModuleClass* Module() const;

  // The light of `module` among the lights under `root` (null if it has none).
  static ModuleStatusLed* Of(GameObject& root, const ModuleClass* module);

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Show();
  StatusLed led_;
  std::optional<LedColour> shown_;  // what the lamp shows, once painted
  Ref<ModuleClass> module_;
  Event<ModuleClass*>::Token failedToken_ = 0;
  bool started_ = false;
};

}  // namespace fw
