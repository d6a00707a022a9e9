/*
 * Copies the renderer's data fields into a runtime material on first demand, and measures the
 * shape's world box from the object's transform.
 */
#include "engine/render/mesh_renderer.h"

#include <algorithm>

#include "engine/core/game_object.h"

namespace fw {

Material& MeshRenderer::GetMaterial() {
  if (!materialSeeded_) {
    materialSeeded_ = true;
    material.color = color;
    material.lit = lit;
    material.SetFloat("_Cutoff", cutoff);
    material.SetFloat("_Glossiness", glossiness);
    // A zero is not stored, so GetFloat returns the caller's fallback for it.
    if (metallic != 0.f) material.SetFloat("_Metallic", metallic);
    if (emission != 0.f) material.SetFloat("_Emission", emission);
    if (const float p = PatternCode(pattern); p != 0.f) material.SetFloat("_Pattern", p);
  }
  return material;
}

float MeshRenderer::PatternCode(const std::string& pattern) {
  if (pattern == "wood") return 1.f;
  if (pattern == "boards") return 2.f;
  if (pattern == "pegboard") return 3.f;
  return 0.f;
}

Bounds MeshRenderer::bounds() const {
  // The corners of the unit box through the full transform.
  const glm::mat4& m = gameObject().transform().localToWorldMatrix();
  glm::vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
  // Bits 0, 1 and 2 of i pick the x, y and z side: 5 gives (0.5, -0.5, 0.5). Under rotation any
  // corner may be the extreme one.
  for (int i = 0; i < 8; ++i) {
    const glm::vec3 c{(i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f};
    const glm::vec3 w = glm::vec3(m * glm::vec4(c, 1.f));
    lo = glm::min(lo, w);
    hi = glm::max(hi, w);
  }
  return Bounds::FromMinMax(lo, hi);
}

}  // namespace fw
