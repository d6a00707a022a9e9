#pragma once
// The engine's built-in shapes as triangle lists. Every shape fits the unit
// box (-0.5..0.5 on each axis), the box MeshRenderer::bounds() assumes, and
// takes its size from the object's transform. Rounded shapes are built for
// the object's scale so that their rounding stays circular when the unit
// shape is stretched.
//
// Triangles wind so that cross(b - a, c - a) points out of the shape.
#include <glm/glm.hpp>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace fw::sdl_gl {

struct MeshData {
  // Per vertex: position x, y, z, then normal x, y, z (unit space).
  std::vector<float> vertices;
  std::vector<std::uint32_t> indices;

  std::size_t vertexCount() const { return vertices.size() / 6; }
  glm::vec3 position(std::size_t i) const {
    return {vertices[i * 6], vertices[i * 6 + 1], vertices[i * 6 + 2]};
  }
  glm::vec3 normal(std::size_t i) const {
    return {vertices[i * 6 + 3], vertices[i * 6 + 4], vertices[i * 6 + 5]};
  }
};

// "box", "rounded_box", "cylinder", "sphere", "capsule", "torus", "cone", "quad".
bool IsKnownMesh(std::string_view shape);

// A cache key: shapes that do not depend on the scale share one mesh.
std::string MeshKey(std::string_view shape, glm::vec3 scale, float cornerRadius);

// `scale` is the object's world scale; `cornerRadius` the rounding of a
// rounded box in world units (negative: a fifth of its smallest side).
// Unknown shapes give an empty mesh.
MeshData BuildMesh(std::string_view shape, glm::vec3 scale, float cornerRadius);

}  // namespace fw::sdl_gl
