/*
 * Generates the vertices and triangles of the built-in shapes, centred on the origin and fitting a
 * cube of side 1. BuildMesh picks a generator by name, and each generator feeds a Builder, which
 * stores vertices, winds triangles and hands over the finished mesh. Rounded boxes and capsules
 * depend on the object's proportions: they are shaped at world size and divided by the scale, so
 * that scaling the mesh later restores round corners. MeshKey reduces the same inputs to a string
 * naming the resulting shape, and must follow the same radius rules as the generators.
 */
#include "engine/backend/sdl_gl/procedural_mesh.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace fw::sdl_gl {
namespace {

constexpr float kPi = 3.14159265358979f;

class Builder {
 public:
  std::uint32_t Vertex(glm::vec3 p, glm::vec3 n) {
    // A zero normal cannot be normalized and would give NaNs, so it becomes straight up.
    const glm::vec3 u = glm::length(n) > 0.f ? glm::normalize(n) : glm::vec3(0, 1, 0);
    mesh_.vertices.insert(mesh_.vertices.end(), {p.x, p.y, p.z, u.x, u.y, u.z});
    return static_cast<std::uint32_t>(mesh_.vertexCount() - 1);
  }
  // Winds the triangle to face the way its vertex normals point, which is
  // outwards for every shape built here.
  void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    const glm::vec3 pa = mesh_.position(a), pb = mesh_.position(b), pc = mesh_.position(c);
    const glm::vec3 face = glm::cross(pb - pa, pc - pa);
    // This is the squared length of the cross product, so triangles below about 1e-7 in double
    // area go. The generators rely on it where rings shrink to a pole or two grid lines coincide.
    if (glm::dot(face, face) < 1e-14f) return;  // degenerate: nothing to draw
    const glm::vec3 n = mesh_.normal(a) + mesh_.normal(b) + mesh_.normal(c);
    if (glm::dot(face, n) < 0.f) std::swap(b, c);
    mesh_.indices.insert(mesh_.indices.end(), {a, b, c});
  }
  // Corners run round the edge in either direction, since each half is wound on its own; a and c
  // are the shared diagonal.
  void Quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    Triangle(a, b, c);
    Triangle(a, c, d);
  }
  MeshData Take() { return std::move(mesh_); }

 private:
  MeshData mesh_;
};

// The six faces of the unit cube: normal and two axes across the face.
struct Face {
  glm::vec3 n, u, v;
};
constexpr Face kFaces[6] = {
    {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
    {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
    {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
};

MeshData Box() {
  Builder b;
  for (const Face& f : kFaces) {
    const glm::vec3 c = f.n * 0.5f;
    // Faces share no vertices, so each corner keeps the flat normal of its face: 24 vertices in
    // all. For every entry of kFaces, u cross v points against n, so Triangle swaps these.
    const auto v0 = b.Vertex(c - f.u * 0.5f - f.v * 0.5f, f.n);
    const auto v1 = b.Vertex(c + f.u * 0.5f - f.v * 0.5f, f.n);
    const auto v2 = b.Vertex(c + f.u * 0.5f + f.v * 0.5f, f.n);
    const auto v3 = b.Vertex(c - f.u * 0.5f + f.v * 0.5f, f.n);
    b.Quad(v0, v1, v2, v3);
  }
  return b.Take();
}

// Grid values across one axis of a face: the flat middle in one step, each
// rounded band in `steps` steps of equal angle.
std::vector<float> BandValues(float unitRadius, int steps) {
  // For a unit radius of 0.1 the edge is at 0.4. With 4 steps the band runs 0.4, 0.420, 0.441,
  // 0.467, 0.5, and its mirror image makes 10 values. The tangent spacing gives equal angles once
  // the points are pushed onto the arc.
  const float edge = 0.5f - unitRadius;
  std::vector<float> hi;
  for (int k = 0; k <= steps; ++k)
    hi.push_back(edge + unitRadius * std::tan(kPi / 4.f * k / steps));
  std::vector<float> out;
  for (auto it = hi.rbegin(); it != hi.rend(); ++it) out.push_back(-*it);
  out.insert(out.end(), hi.begin(), hi.end());
  return out;
}

MeshData RoundedBox(glm::vec3 scale, float radius) {
  const float smallest = std::min({scale.x, scale.y, scale.z});
  float r = radius < 0.f ? smallest * 0.2f : radius;
  // A negative radius means a fifth of the smallest side. For scale (2, 1, 1), -1 gives 0.2, while
  // 0.9 is cut to 0.5, beyond which opposite corners would overlap.
  r = std::clamp(r, 0.f, smallest * 0.5f);
  // A vanishing radius would leave `p` equal to `inner` below, with no direction to normalize.
  if (r <= smallest * 1e-3f) return Box();
  // The same world radius is a different fraction of each axis: 0.2 on scale (2, 1, 1) is (0.1,
  // 0.2, 0.2).
  const glm::vec3 unitR = glm::vec3(r) / scale;
  const glm::vec3 half = scale * 0.5f;
  const int steps = 4;
  Builder b;
  for (const Face& f : kFaces) {
    const std::vector<float> us = BandValues(glm::dot(glm::abs(f.u), unitR), steps);
    const std::vector<float> vs = BandValues(glm::dot(glm::abs(f.v), unitR), steps);
    std::vector<std::uint32_t> ids;
    for (float v : vs) {
      for (float u : us) {
        const glm::vec3 unit = f.n * 0.5f + f.u * u + f.v * v;
        // Push the cube point onto the rounded surface in world proportions.
        const glm::vec3 p = unit * scale;
        // The nearest point of the box shrunk by r. On the flat middle of a face it lies straight
        // below `p`, so the point stays put; in the bands it sits on an inner edge or corner, and
        // the offset of length r traces the rounding.
        const glm::vec3 inner = glm::clamp(p, -(half - r), half - r);
        const glm::vec3 dir = glm::normalize(p - inner);
        const glm::vec3 onSurface = inner + dir * r;
        // A normal that the renderer's inverse-transpose brings back to `dir`.
        ids.push_back(b.Vertex(onSurface / scale, dir * scale));
      }
    }
    const std::size_t nu = us.size();
    for (std::size_t j = 0; j + 1 < vs.size(); ++j)
      for (std::size_t i = 0; i + 1 < nu; ++i)
        b.Quad(ids[j * nu + i], ids[j * nu + i + 1], ids[(j + 1) * nu + i + 1],
               ids[(j + 1) * nu + i]);
  }
  return b.Take();
}

MeshData Cylinder(int segments = 32) {
  Builder b;
  std::vector<std::uint32_t> bottom, top, capBottom, capTop;
  // The last step repeats the first position to close the ring, so the quads need no wrap-around.
  // Side and cap vertices are separate because their normals meet at a right angle.
  for (int i = 0; i <= segments; ++i) {
    const float a = 2.f * kPi * i / segments;
    const glm::vec3 d{std::cos(a), 0.f, std::sin(a)};
    bottom.push_back(b.Vertex(d * 0.5f + glm::vec3(0, -0.5f, 0), d));
    top.push_back(b.Vertex(d * 0.5f + glm::vec3(0, 0.5f, 0), d));
    capBottom.push_back(b.Vertex(d * 0.5f + glm::vec3(0, -0.5f, 0), {0, -1, 0}));
    capTop.push_back(b.Vertex(d * 0.5f + glm::vec3(0, 0.5f, 0), {0, 1, 0}));
  }
  const auto cb = b.Vertex({0, -0.5f, 0}, {0, -1, 0});
  const auto ct = b.Vertex({0, 0.5f, 0}, {0, 1, 0});
  for (int i = 0; i < segments; ++i) {
    b.Quad(bottom[i], bottom[i + 1], top[i + 1], top[i]);
    b.Triangle(cb, capBottom[i], capBottom[i + 1]);
    b.Triangle(ct, capTop[i], capTop[i + 1]);
  }
  return b.Take();
}

// An ellipsoid-capped tube in world proportions: half sizes rx, rz across,
// `halfHeight` along Y, caps of radius `cap`. With halfHeight == cap it is a
// sphere-like ellipsoid.
MeshData RoundTube(glm::vec3 scale, float rx, float rz, float halfHeight, float cap, int slices,
                   int stacksPerCap) {
  Builder b;
  // Half the length of the straight part. At 0 the two middle rings coincide and the quads between
  // them are dropped as degenerate.
  const float straight = std::max(halfHeight - cap, 0.f);
  std::vector<std::vector<std::uint32_t>> rings;
  auto ring = [&](float theta, float yOffset) {
    std::vector<std::uint32_t> ids;
    for (int i = 0; i <= slices; ++i) {
      const float phi = 2.f * kPi * i / slices;
      const float c = std::cos(theta);
      const glm::vec3 p{rx * c * std::cos(phi), yOffset + cap * std::sin(theta),
                        rz * c * std::sin(phi)};
      // The gradient of the ellipsoid, hence the division by each radius: the plain direction from
      // the centre would tilt wrongly when the radii differ. Multiplying by `scale` afterwards
      // serves the same purpose as in RoundedBox.
      const glm::vec3 n{c * std::cos(phi) / rx, std::sin(theta) / cap, c * std::sin(phi) / rz};
      ids.push_back(b.Vertex(p / scale, glm::normalize(n) * scale));
    }
    rings.push_back(std::move(ids));
  };
  // Rings go from the bottom pole to the top one, each cap with its own equator ring; joining
  // those two equators forms the tube.
  for (int k = 0; k <= stacksPerCap; ++k) ring(-kPi / 2 + kPi / 2 * k / stacksPerCap, -straight);
  for (int k = 0; k <= stacksPerCap; ++k) ring(kPi / 2 * k / stacksPerCap, straight);
  for (std::size_t j = 0; j + 1 < rings.size(); ++j)
    for (int i = 0; i < slices; ++i)
      b.Quad(rings[j][i], rings[j][i + 1], rings[j + 1][i + 1], rings[j + 1][i]);
  return b.Take();
}

MeshData Sphere() {
  return RoundTube(glm::vec3(1.f), 0.5f, 0.5f, 0.5f, 0.5f, 32, 8);
}

MeshData Capsule(glm::vec3 scale) {
  const float rx = scale.x * 0.5f, rz = scale.z * 0.5f, h = scale.y * 0.5f;
  // The smallest half size limits the cap. Scale (1, 3, 1) gives a cap of 0.5 and a straight half
  // of 1, reaching 1.5, or 0.5 after division by the scale.
  const float cap = std::min({rx, rz, h});
  return RoundTube(scale, rx, rz, h, cap, 32, 8);
}

MeshData Torus(int major = 32, int minor = 16) {
  // R + r is 0.5, so the outer rim touches the unit cube's sides, while the height is only 0.3.
  const float R = 0.35f, r = 0.15f;
  Builder b;
  std::vector<std::uint32_t> ids;
  for (int i = 0; i <= major; ++i) {
    const float a = 2.f * kPi * i / major;
    const glm::vec3 d{std::cos(a), 0.f, std::sin(a)};
    for (int j = 0; j <= minor; ++j) {
      const float t = 2.f * kPi * j / minor;
      const glm::vec3 n = d * std::cos(t) + glm::vec3(0, std::sin(t), 0);
      ids.push_back(b.Vertex(d * R + n * r, n));
    }
  }
  // Each row holds minor + 1 vertices because its seam is stored twice.
  const int w = minor + 1;
  for (int i = 0; i < major; ++i)
    for (int j = 0; j < minor; ++j)
      b.Quad(ids[i * w + j], ids[(i + 1) * w + j], ids[(i + 1) * w + j + 1], ids[i * w + j + 1]);
  return b.Take();
}

MeshData Cone(int segments = 32) {
  Builder b;
  const float slope = 0.5f;  // radius over height
  const auto cb = b.Vertex({0, -0.5f, 0}, {0, -1, 0});
  for (int i = 0; i < segments; ++i) {
    const float a0 = 2.f * kPi * i / segments, a1 = 2.f * kPi * (i + 1) / segments;
    const float am = (a0 + a1) * 0.5f;
    // Perpendicular to the side line: from base to tip it runs (-0.5, 1) outwards and up, and its
    // product with (1, 0.5) is 0.
    auto side = [&](float a) { return glm::vec3(std::cos(a), slope, std::sin(a)); };
    const glm::vec3 d0{std::cos(a0), 0, std::sin(a0)}, d1{std::cos(a1), 0, std::sin(a1)};
    const auto s0 = b.Vertex(d0 * 0.5f + glm::vec3(0, -0.5f, 0), side(a0));
    const auto s1 = b.Vertex(d1 * 0.5f + glm::vec3(0, -0.5f, 0), side(a1));
    // The tip has no single normal, so each segment gets its own, pointing along the middle of its
    // angle.
    const auto apex = b.Vertex({0, 0.5f, 0}, side(am));
    b.Triangle(s0, s1, apex);
    const auto c0 = b.Vertex(d0 * 0.5f + glm::vec3(0, -0.5f, 0), {0, -1, 0});
    const auto c1 = b.Vertex(d1 * 0.5f + glm::vec3(0, -0.5f, 0), {0, -1, 0});
    b.Triangle(cb, c0, c1);
  }
  return b.Take();
}

MeshData Quad() {
  Builder b;
  const glm::vec3 n{0, 0, -1};
  b.Quad(b.Vertex({-0.5f, -0.5f, 0}, n), b.Vertex({0.5f, -0.5f, 0}, n),
         b.Vertex({0.5f, 0.5f, 0}, n), b.Vertex({-0.5f, 0.5f, 0}, n));
  return b.Take();
}

glm::vec3 SafeScale(glm::vec3 s) {
  // Generators and keys divide by the scale, so zero is raised to 1e-4 and the sign is dropped.
  return glm::max(glm::abs(s), glm::vec3(1e-4f));
}

}  // namespace

bool IsKnownMesh(std::string_view shape) {
  for (const char* k :
       {"box", "rounded_box", "cylinder", "sphere", "capsule", "torus", "cone", "quad"})
    if (shape == k) return true;
  return false;
}

std::string MeshKey(std::string_view shape, glm::vec3 scale, float cornerRadius) {
  const glm::vec3 s = SafeScale(scale);
  char buf[96];
  if (shape == "rounded_box") {
    const float smallest = std::min({s.x, s.y, s.z});
    const float r =
        std::clamp(cornerRadius < 0.f ? smallest * 0.2f : cornerRadius, 0.f, smallest * 0.5f);
    // Only ratios count: scale (2, 1, 1) with radius 0.2 and (4, 2, 2) with 0.4 both give
    // rounded_box:0.100:0.200:0.200. Three decimals let nearly equal proportions share a key.
    std::snprintf(buf, sizeof buf, "rounded_box:%.3f:%.3f:%.3f", r / s.x, r / s.y, r / s.z);
    return buf;
  }
  if (shape == "capsule") {
    std::snprintf(buf, sizeof buf, "capsule:%.3f:%.3f", s.x / s.y, s.z / s.y);
    return buf;
  }
  // The other shapes ignore the scale, so their name is the whole key.
  return std::string(shape);
}

MeshData BuildMesh(std::string_view shape, glm::vec3 scale, float cornerRadius) {
  const glm::vec3 s = SafeScale(scale);
  if (shape == "box") return Box();
  if (shape == "rounded_box") return RoundedBox(s, cornerRadius);
  if (shape == "cylinder") return Cylinder();
  if (shape == "sphere") return Sphere();
  if (shape == "capsule") return Capsule(s);
  if (shape == "torus") return Torus();
  if (shape == "cone") return Cone();
  if (shape == "quad") return Quad();
  // An unknown name yields an empty mesh, not an error; a shape added above also belongs in
  // IsKnownMesh.
  return {};
}

}  // namespace fw::sdl_gl
