#pragma once
// Walkable floor for the workshop's figures: a navigation mesh built with
// Recast from the room's box geometry, path queries through Detour, and an
// agent that follows its path over the floor.
//
// A NavMeshSurface gathers the shapes of the objects below it (every mesh
// renderer counts as the box its transform spans; figures with an agent are
// left out), builds once, and hands its data to the world's NavMesh, which
// agents and point look-ups read.
#include <glm/glm.hpp>

#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"

namespace fw {

class World;

struct NavMeshBuildSettings {
  float agentRadius = 0.25f;  // kept clear of walls and furniture
  float agentHeight = 1.2f;   // headroom the floor needs
  float agentClimb = 0.15f;   // steps the figure takes
  float maxSlope = 45.f;      // degrees
  float cellSize = 0.08f;     // voxel size across
  float cellHeight = 0.04f;   // voxel size up

  template <typename Fields>
  static void Describe(Fields& f) {
    f.Field("agentRadius", &NavMeshBuildSettings::agentRadius)
        .Field("agentHeight", &NavMeshBuildSettings::agentHeight)
        .Field("agentClimb", &NavMeshBuildSettings::agentClimb)
        .Field("maxSlope", &NavMeshBuildSettings::maxSlope)
        .Field("cellSize", &NavMeshBuildSettings::cellSize)
        .Field("cellHeight", &NavMeshBuildSettings::cellHeight);
  }
};

// One built mesh with its query object. Built once, then only read.
// A path holds at most this many corners (a room's paths need a few).
inline constexpr int kMaxPathCorners = 64;

class NavMeshData {
 public:
  ~NavMeshData();
  NavMeshData(const NavMeshData&) = delete;
  NavMeshData& operator=(const NavMeshData&) = delete;

  // Triangles as world points, three indices each. Null with `error` set
  // when nothing walkable comes out of them.
  static std::shared_ptr<NavMeshData> Build(const std::vector<glm::vec3>& vertices, const std::vector<int>& triangles,
                                            const NavMeshBuildSettings& settings, std::string* error);

  // The nearest point of the mesh within `maxDistance` of `p`.
  std::optional<glm::vec3> SamplePosition(const glm::vec3& p, float maxDistance) const;
  // The corners of the path from `from` to `to` (both taken to the mesh
  // first), starting at `from`'s point on the mesh; false when either end is
  // off the mesh or no path joins them.
  bool FindPath(const glm::vec3& from, const glm::vec3& to, std::vector<glm::vec3>* corners) const;
  int polygonCount() const { return polygons_; }

 private:
  NavMeshData() = default;
  struct Handles;
  std::unique_ptr<Handles> h_;
  int polygons_ = 0;
};

// The navigation data a world's agents walk on: replaced whole, never merged.
class NavMesh {
 public:
  static NavMesh& Of(World& world);
  void RemoveAllNavMeshData() { data_.reset(); }
  void AddNavMeshData(std::shared_ptr<NavMeshData> data) { data_ = std::move(data); }
  const std::shared_ptr<NavMeshData>& data() const { return data_; }
  // The nearest point of the world's mesh within `maxDistance`; none without a mesh.
  std::optional<glm::vec3> SamplePosition(const glm::vec3& p, float maxDistance) const {
    return data_ ? data_->SamplePosition(p, maxDistance) : std::nullopt;
  }

 private:
  std::shared_ptr<NavMeshData> data_;
};

class NavMeshSurface : public Component {
  FW_COMPONENT(NavMeshSurface)
 public:
  NavMeshBuildSettings settings;

  // Builds from the geometry below this object now (again, if built before).
  bool BuildNavMesh(std::string* error = nullptr);
  // The built data, building on first use; null when nothing walkable came out.
  std::shared_ptr<NavMeshData> Data();
  // The triangles BuildNavMesh feeds to the builder.
  void CollectGeometry(std::vector<glm::vec3>* vertices, std::vector<int>* triangles) const;

 protected:
  void Awake() override;

 private:
  std::shared_ptr<NavMeshData> data_;
  bool built_ = false;
};

class NavMeshAgent : public Component {
  FW_COMPONENT(NavMeshAgent)
 public:
  float speed = 1.5f;           // units per second
  float angularSpeed = 540.f;   // degrees per second, while it turns with its path
  bool updateRotation = true;   // faces where it walks
  bool isStopped = false;

  // Plans a path from where the agent stands; false (and no path) when the
  // destination or the agent is off the mesh.
  bool SetDestination(const glm::vec3& target);
  const glm::vec3& destination() const { return destination_; }
  bool hasPath() const { return !corners_.empty(); }
  // Length of the path still ahead; infinity without a path.
  float remainingDistance() const;
  // Moves there at once (onto the mesh when it is within reach) and drops the path.
  bool Warp(const glm::vec3& position);
  void ResetPath() { corners_.clear(); }

 protected:
  void Update() override;

 private:
  std::shared_ptr<NavMeshData> mesh_;  // the mesh the path was planned on
  std::vector<glm::vec3> corners_;     // still ahead, nearest first
  glm::vec3 destination_{0.f};
};

}  // namespace fw
