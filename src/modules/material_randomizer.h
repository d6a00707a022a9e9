#pragma once
// Gives a group of meshes one look drawn at random from a list of materials.
#include <vector>

#include "engine/core/component.h"
#include "engine/render/mesh_renderer.h"

namespace fw {

class MaterialRandomizer : public Component {
  FW_COMPONENT(MaterialRandomizer)
 public:
  std::vector<Material> materials;
  std::vector<MeshRenderer*> meshes;

 protected:
  void Awake() override;
};

}  // namespace fw
