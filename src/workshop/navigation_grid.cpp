#include "workshop/navigation.h"

#include "workshop/nav_grid.h"

// The navigation data of the page: the height grid of nav_grid.h, where no
// Recast/Detour build is at hand (the desktop's is navigation_recast.cpp).

namespace fw {

struct NavMeshData::Handles {
  std::unique_ptr<NavGrid> grid;
};

NavMeshData::~NavMeshData() = default;

std::shared_ptr<NavMeshData> NavMeshData::Build(const std::vector<glm::vec3>& vertices,
                                                const std::vector<int>& triangles,
                                                const NavMeshBuildSettings& s, std::string* error) {
  auto grid = NavGrid::Build(vertices, triangles, s, error);
  if (!grid) return nullptr;
  std::shared_ptr<NavMeshData> out(new NavMeshData());
  out->polygons_ = grid->walkableCells();
  out->h_ = std::make_unique<Handles>();
  out->h_->grid = std::move(grid);
  return out;
}

std::optional<glm::vec3> NavMeshData::SamplePosition(const glm::vec3& p, float maxDistance) const {
  return h_ ? h_->grid->SamplePosition(p, maxDistance) : std::nullopt;
}

bool NavMeshData::FindPath(const glm::vec3& from, const glm::vec3& to, std::vector<glm::vec3>* corners) const {
  if (!h_) {
    corners->clear();
    return false;
  }
  return h_->grid->FindPath(from, to, corners);
}

}  // namespace fw
