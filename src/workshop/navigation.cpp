#include "workshop/navigation.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/render/mesh_renderer.h"

namespace fw {

namespace {

// Unit box corners and its twelve triangles, wound outwards (counter-clockwise
// seen from outside, as Recast reads the up faces).
constexpr float kCorner[8][3] = {{-.5f, -.5f, -.5f}, {.5f, -.5f, -.5f}, {.5f, .5f, -.5f}, {-.5f, .5f, -.5f},
                                 {-.5f, -.5f, .5f},  {.5f, -.5f, .5f},  {.5f, .5f, .5f},  {-.5f, .5f, .5f}};
constexpr int kBoxTris[12][3] = {{0, 2, 1}, {0, 3, 2}, {4, 5, 6}, {4, 6, 7}, {0, 1, 5}, {0, 5, 4},
                                 {3, 7, 6}, {3, 6, 2}, {0, 4, 7}, {0, 7, 3}, {1, 2, 6}, {1, 6, 5}};

}  // namespace

NavMesh& NavMesh::Of(World& world) {
  return world.OwnedService<NavMesh>([] { return std::make_shared<NavMesh>(); });
}

// ---- surface ----------------------------------------------------------------

void NavMeshSurface::Awake() {
  if (!built_) BuildNavMesh();
}

std::shared_ptr<NavMeshData> NavMeshSurface::Data() {
  if (!built_) BuildNavMesh();
  return data_;
}

void NavMeshSurface::CollectGeometry(std::vector<glm::vec3>* vertices, std::vector<int>* triangles) const {
  // Every renderer below, hidden rooms included (the room is built while it
  // is hidden), except objects switched off in themselves and figures.
  std::vector<const Transform*> stack{&transform()};
  while (!stack.empty()) {
    const Transform* t = stack.back();
    stack.pop_back();
    const GameObject& o = t->gameObject();
    if (t != &transform() && (!o.activeSelf() || o.GetComponent<NavMeshAgent>())) continue;
    if (const auto* r = o.GetComponent<MeshRenderer>(); r && r->mesh != "quad") {
      const glm::mat4& m = t->localToWorldMatrix();
      const int base = static_cast<int>(vertices->size());
      for (const auto& c : kCorner) vertices->push_back(glm::vec3(m * glm::vec4(c[0], c[1], c[2], 1.f)));
      // A mirrored transform turns the faces inside out: wind them back.
      const bool mirrored = glm::determinant(glm::mat3(m)) < 0.f;
      for (const auto& tri : kBoxTris) {
        triangles->push_back(base + tri[0]);
        triangles->push_back(base + (mirrored ? tri[2] : tri[1]));
        triangles->push_back(base + (mirrored ? tri[1] : tri[2]));
      }
    }
    for (const Transform* child : t->children()) stack.push_back(child);
  }
}

namespace {

// The room is built again at every visit to the workshop, mostly from the
// same floor and furniture: the last mesh built is kept with what it was built
// from, and the same geometry gets the same (read-only) mesh back.
struct NavMeshBuildCache {
  std::vector<glm::vec3> vertices;
  std::vector<int> triangles;
  NavMeshBuildSettings settings;
  std::shared_ptr<NavMeshData> data;

  bool Holds(const std::vector<glm::vec3>& v, const std::vector<int>& t, const NavMeshBuildSettings& s) const {
    return data && v == vertices && t == triangles && s.agentRadius == settings.agentRadius &&
           s.agentHeight == settings.agentHeight && s.agentClimb == settings.agentClimb &&
           s.maxSlope == settings.maxSlope && s.cellSize == settings.cellSize && s.cellHeight == settings.cellHeight;
  }
};

}  // namespace

bool NavMeshSurface::BuildNavMesh(std::string* error) {
  built_ = true;
  std::vector<glm::vec3> vertices;
  std::vector<int> triangles;
  CollectGeometry(&vertices, &triangles);
  auto& cache = world().OwnedService<NavMeshBuildCache>([] { return std::make_shared<NavMeshBuildCache>(); });
  if (cache.Holds(vertices, triangles, settings)) {
    data_ = cache.data;
    return true;
  }
  std::string why;
  data_ = NavMeshData::Build(vertices, triangles, settings, &why);
  if (data_) {
    cache.vertices = std::move(vertices);
    cache.triangles = std::move(triangles);
    cache.settings = settings;
    cache.data = data_;
  }
  if (!data_) {
    Log::Errorf("NavMeshSurface '{}': no navigation mesh: {}", gameObject().name(), why);
    if (error) *error = why;
    return false;
  }
  return true;
}

// ---- agent ------------------------------------------------------------------

bool NavMeshAgent::SetDestination(const glm::vec3& target) {
  destination_ = target;
  corners_.clear();
  mesh_ = NavMesh::Of(world()).data();
  if (!mesh_) return false;
  std::vector<glm::vec3> path;
  if (!mesh_->FindPath(transform().position(), target, &path)) return false;
  // The first corner is where the agent stands.
  corners_.assign(path.begin() + 1, path.end());
  if (corners_.empty()) corners_.push_back(path.front());
  return true;
}

float NavMeshAgent::remainingDistance() const {
  if (corners_.empty()) return std::numeric_limits<float>::infinity();
  float d = 0.f;
  glm::vec3 at = transform().position();
  for (const glm::vec3& c : corners_) {
    d += glm::length(c - at);
    at = c;
  }
  return d;
}

bool NavMeshAgent::Warp(const glm::vec3& position) {
  corners_.clear();
  const std::optional<glm::vec3> onMesh = NavMesh::Of(world()).SamplePosition(position, 1.f);
  transform().SetPosition(onMesh.value_or(position));
  return onMesh.has_value();
}

void NavMeshAgent::Update() {
  if (isStopped || corners_.empty()) return;
  float step = speed * static_cast<float>(world().time().deltaTime);
  glm::vec3 at = transform().position();
  glm::vec3 heading{0.f};
  // Walks through as many corners as this frame's step reaches; the last one stays as the goal.
  while (step > 0.f && !corners_.empty()) {
    const glm::vec3 to = corners_.front() - at;
    const float len = glm::length(to);
    if (len > 1e-5f) heading = to / len;
    if (len > step) {
      at += heading * step;
      break;
    }
    at = corners_.front();
    step -= len;
    if (corners_.size() == 1) break;
    corners_.erase(corners_.begin());
  }
  transform().SetPosition(at);
  const glm::vec3 flat(heading.x, 0.f, heading.z);
  if (updateRotation && glm::length(flat) > 1e-4f) {
    const glm::quat want = glm::quatLookAt(-glm::normalize(flat), glm::vec3(0, 1, 0));
    const glm::quat now = transform().rotation();
    const float angle = glm::degrees(glm::angle(glm::inverse(now) * want));
    const float turn = angularSpeed * static_cast<float>(world().time().deltaTime);
    transform().SetRotation(angle <= turn || angle < 1e-3f ? want : glm::slerp(now, want, turn / angle));
  }
}

}  // namespace fw
