#pragma once
// What an object looks like: a procedural mesh shape drawn with a material.
// Shapes are unit-sized (box 1x1x1, sphere and cylinder of diameter 1 and
// height 1, ...) and take their size from the object's transform.
#include <glm/glm.hpp>

#include <map>
#include <string>

#include "engine/core/component.h"
#include "engine/physics/bounds.h"

namespace fw {

struct Material {
  glm::vec4 color{1.f};
  bool lit = true;
  std::map<std::string, float> floats;  // named properties such as "_Cutoff"

  float GetFloat(const std::string& name, float fallback = 0.f) const {
    auto it = floats.find(name);
    return it == floats.end() ? fallback : it->second;
  }
  void SetFloat(const std::string& name, float v) { floats[name] = v; }

  // Fields for data (materials listed by components such as a randomizer).
  template <typename Fields>
  static void Describe(Fields& f) {
    f.Field("color", &Material::color).Field("lit", &Material::lit).Field("floats", &Material::floats);
  }
};

class MeshRenderer : public Component {
  FW_COMPONENT(MeshRenderer)
 public:
  // "box", "rounded_box", "cylinder", "sphere", "capsule", "torus", "cone", "quad"
  std::string mesh = "box";
  glm::vec4 color{1.f};
  bool lit = true;
  float cutoff = 0.f;  // alpha cut-off, the material's "_Cutoff"
  // Rounding of a "rounded_box" in world units; negative picks a fifth of
  // its smallest side.
  float cornerRadius = -1.f;
  float glossiness = 0.35f;  // the material's "_Glossiness": 0 matte, 1 shiny
  // "_Metallic": 0 plastic or paint (a faint, white reflection at grazing
  // angles), 1 metal (the surroundings mirrored in its own colour).
  float metallic = 0.f;
  // "_Emission": above 0 the shape gives off light (an LED, a lamp) and
  // glows round it.
  float emission = 0.f;
  // "_Pattern": a procedural surface drawn over the colour (the room the
  // bomb rests in): "" none, "wood" (a worn workbench: planks, grain,
  // scratches), "boards" (a painted board wall), "pegboard". Such surfaces
  // take shadows but cast none.
  std::string pattern;
  // Part of the still room: nothing moves or recolours it while it is shown,
  // so the window may draw it once and keep the picture (it is drawn again
  // whenever it, the camera or the light did change after all).
  bool still = false;
  Material material;   // runtime copy; `color`/`lit`/`cutoff` seed it

  // The runtime material, seeded from the data fields on first use. Game code
  // goes through here: a component that wakes before this renderer (a parent
  // built first from the same template) then reads the data colour, and its
  // changes are not overwritten when the renderer wakes.
  Material& GetMaterial();

  // The "_Pattern" value of a pattern name (0 for none or an unknown one).
  static float PatternCode(const std::string& pattern);

  // World-space box around the shape.
  Bounds bounds() const;

 protected:
  void Awake() override { GetMaterial(); }

 private:
  bool materialSeeded_ = false;
};

}  // namespace fw
