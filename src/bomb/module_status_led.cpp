/*
 * Drives a StatusLed from events and frame time and paints it on the object's MeshRenderer. Solve,
 * WrongStep and the module's OnFailed change the light and paint at once; Update moves the flashes
 * on and repaints when the colour differs from shown_. Start trades the raw module pointer for a
 * handle, which the later steps use.
 */
#include "bomb/module_status_led.h"

#include "bomb/module_class.h"
#include "engine/core/world.h"
#include "engine/render/mesh_renderer.h"

namespace fw {

// Before Start the handle is still empty, so the data pointer answers; afterwards it is not read,
// as the module may be gone.
ModuleClass* ModuleStatusLed::Module() const { return started_ ? module_.get() : module; }

void ModuleStatusLed::Start() {
  started_ = true;
  if (module) {
    module_ = module->ref<ModuleClass>();
    failedToken_ = module->OnFailed.Add([this](ModuleClass*) { WrongStep(); });
  }
  Show();
}

void ModuleStatusLed::OnDestroy() {
  // The module may be destroyed before its light; the token removes just this light's listener.
  if (ModuleClass* m = module_.get()) m->OnFailed.Remove(failedToken_);
}

void ModuleStatusLed::Solve() {
  led_.Solve();
  Show();
}

void ModuleStatusLed::WrongStep() {
  led_.WrongStep();
  Show();
}

void ModuleStatusLed::Update() {
  led_.Advance(world().time().deltaTime);
  // The module must be completed by the time Solve's effect reaches this check, or the green is
  // taken back here. A light whose module is gone keeps its state.
  if (led_.Solved()) {
    const ModuleClass* m = module_.get();
    if (m && !m->IsCompleted()) led_.Reset();
  }
  // The lamp is painted when its colour changes, not every frame.
  if (!shown_ || *shown_ != led_.Colour()) Show();
}

void ModuleStatusLed::Show() {
  auto* lamp = gameObject().GetComponent<MeshRenderer>();
  // Returns before shown_ is set, so Update tries again each frame until a lamp exists.
  if (!lamp) return;
  Material& material = lamp->GetMaterial();
  const LedColour c = led_.Colour();
  shown_ = c;
  material.color = c == LedColour::Green ? greenColor : c == LedColour::Red ? redColor : offColor;
  material.SetFloat("_Emission", c == LedColour::Off ? 0.f : litEmission);
}

ModuleStatusLed* ModuleStatusLed::Of(GameObject& root, const ModuleClass* module) {
  if (!module) return nullptr;
  for (ModuleStatusLed* led : root.GetComponentsInChildren<ModuleStatusLed>(true))
    if (led->Module() == module) return led;
  return nullptr;
}

}  // namespace fw
