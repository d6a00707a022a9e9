#pragma once
// A walkable height grid of the same cell size as the desktop's voxels. A cell is
// walkable where an upward face of gentle slope lies under its centre with
// the figure's height free above it; cells nearer a wall, an edge or a step
// too high than the figure's radius are taken away, as Recast erodes its
// floor. Paths are A* over the cells (eight ways, no corner cutting), pulled
// straight where the floor between two corners is clear, and a goal that
// cannot be reached gives the path to the reachable cell nearest to it, as
// Detour's partial paths do.
//
// The page walks its figures on it (navigation_grid.cpp), where no
// Recast/Detour build is at hand; it needs no game objects, so it is tested
// on its own.
#include <glm/glm.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace fw {

struct NavMeshBuildSettings;

class NavGrid {
 public:
  ~NavGrid();
  NavGrid(const NavGrid&) = delete;
  NavGrid& operator=(const NavGrid&) = delete;

  // Triangles as world points, three indices each; null with `error` set
  // when nothing walkable comes out of them.
  static std::unique_ptr<NavGrid> Build(const std::vector<glm::vec3>& vertices, const std::vector<int>& triangles,
                                        const NavMeshBuildSettings& settings, std::string* error);
  // The nearest floor point within `maxDistance` of `p`.
  std::optional<glm::vec3> SamplePosition(const glm::vec3& p, float maxDistance) const;
  // Corners from `from`'s floor point to `to`'s (or to the reachable cell
  // nearest it); false when either end is off the floor.
  bool FindPath(const glm::vec3& from, const glm::vec3& to, std::vector<glm::vec3>* corners) const;
  int walkableCells() const { return walkable_; }

 private:
  NavGrid();
  class Cells;
  std::unique_ptr<Cells> h_;
  int walkable_ = 0;
};

}  // namespace fw
