#include "modules/material_randomizer.h"

#include "engine/core/world.h"

namespace fw {

void MaterialRandomizer::Awake() {
  if (materials.empty()) return;  // nothing to draw from: the meshes keep their look
  const int index = world().random().Range(0, static_cast<int>(materials.size()));
  const Material& m = materials[static_cast<size_t>(index)];
  for (MeshRenderer* r : meshes) {
    if (!r) continue;
    // The renderer may wake after this component and seeds its material from these.
    r->color = m.color;
    r->lit = m.lit;
    r->cutoff = m.GetFloat("_Cutoff", r->cutoff);
    r->material = m;
  }
}

}  // namespace fw
