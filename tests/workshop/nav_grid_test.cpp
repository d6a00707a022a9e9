// The page's walkable grid (the desktop walks on Recast/Detour; the page on
// NavGrid): floors, headroom, erosion by the figure's radius, paths around
// furniture and to the nearest reachable point.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "workshop/nav_grid.h"
#include "workshop/navigation.h"

namespace fw {
namespace {

// Boxes wound as the surface hands them over: up faces counter-clockwise seen from above.
struct Geometry {
  std::vector<glm::vec3> v;
  std::vector<int> t;
  void Box(glm::vec3 centre, glm::vec3 size) {
    static constexpr float c[8][3] = {{-.5f, -.5f, -.5f}, {.5f, -.5f, -.5f}, {.5f, .5f, -.5f}, {-.5f, .5f, -.5f},
                                      {-.5f, -.5f, .5f},  {.5f, -.5f, .5f},  {.5f, .5f, .5f},  {-.5f, .5f, .5f}};
    static constexpr int tris[12][3] = {{0, 2, 1}, {0, 3, 2}, {4, 5, 6}, {4, 6, 7}, {0, 1, 5}, {0, 5, 4},
                                        {3, 7, 6}, {3, 6, 2}, {0, 4, 7}, {0, 7, 3}, {1, 2, 6}, {1, 6, 5}};
    const int base = static_cast<int>(v.size());
    for (const auto& k : c) v.push_back(centre + glm::vec3(k[0], k[1], k[2]) * size);
    for (const auto& tri : tris)
      for (int i : tri) t.push_back(base + i);
  }
  void Floor(glm::vec3 centre, float w, float d) { Box(centre - glm::vec3(0, .1f, 0), {w, .2f, d}); }
};

// A 6 x 6 floor with a 2 x 2 table-high block in the middle.
Geometry Room() {
  Geometry g;
  g.Floor({0, 0, 0}, 6, 6);
  g.Box({0, .75f, 0}, {2, 1.5f, 2});
  return g;
}

float PathLength(const std::vector<glm::vec3>& c) {
  float len = 0.f;
  for (size_t i = 1; i < c.size(); ++i) len += glm::length(c[i] - c[i - 1]);
  return len;
}

TEST(NavGrid, BuildsTheFloorAroundFurnitureAndSamplesNearestPoints) {
  const Geometry g = Room();
  std::string error;
  auto grid = NavGrid::Build(g.v, g.t, NavMeshBuildSettings{}, &error);
  ASSERT_TRUE(grid) << error;
  EXPECT_GT(grid->walkableCells(), 1000);

  auto open = grid->SamplePosition({2.f, .3f, 2.f}, 1.f);
  ASSERT_TRUE(open);
  EXPECT_NEAR(open->y, 0.f, 1e-4f);
  EXPECT_NEAR(open->x, 2.f, 1e-3f);
  EXPECT_NEAR(open->z, 2.f, 1e-3f);
  // Inside the block: no floor within half a metre, the block's side (plus
  // the figure's radius) within two.
  EXPECT_FALSE(grid->SamplePosition({0.f, 0.f, 0.f}, .5f));
  auto beside = grid->SamplePosition({0.f, 0.f, 0.f}, 2.f);
  ASSERT_TRUE(beside);
  EXPECT_GE(std::max(std::abs(beside->x), std::abs(beside->z)), 1.f + NavMeshBuildSettings{}.agentRadius - 0.09f);
  // The room's edge is kept clear by the radius too.
  EXPECT_FALSE(grid->SamplePosition({2.99f, 0.f, 0.f}, .1f));
  EXPECT_FALSE(grid->SamplePosition({2.f, 0.f, 2.f}, -1.f));
}

TEST(NavGrid, PathsGoAroundTheBlockAndNeverThroughIt) {
  const Geometry g = Room();
  auto grid = NavGrid::Build(g.v, g.t, NavMeshBuildSettings{}, nullptr);
  ASSERT_TRUE(grid);
  std::vector<glm::vec3> corners;
  ASSERT_TRUE(grid->FindPath({-2.f, 0.f, 0.f}, {2.f, 0.f, 0.f}, &corners));
  ASSERT_GE(corners.size(), 3u);  // a straight line would cross the block
  EXPECT_NEAR(glm::length(corners.front() - glm::vec3(-2, 0, 0)), 0.f, .05f);
  EXPECT_NEAR(glm::length(corners.back() - glm::vec3(2, 0, 0)), 0.f, .05f);
  EXPECT_GT(PathLength(corners), 4.2f);
  EXPECT_LT(PathLength(corners), 6.5f);
  for (size_t i = 1; i < corners.size(); ++i)
    for (float t = 0.f; t <= 1.f; t += .02f) {
      const glm::vec3 p = glm::mix(corners[i - 1], corners[i], t);
      EXPECT_FALSE(std::abs(p.x) < 1.f && std::abs(p.z) < 1.f) << "through the block at " << p.x << "," << p.z;
    }
  // In the open, one straight segment.
  ASSERT_TRUE(grid->FindPath({-2.f, 0.f, 2.f}, {2.f, 0.f, 2.f}, &corners));
  EXPECT_EQ(corners.size(), 2u);
  // An end off the floor has no path.
  EXPECT_FALSE(grid->FindPath({-2.f, 0.f, 0.f}, {20.f, 0.f, 0.f}, &corners));
  EXPECT_TRUE(corners.empty());
}

TEST(NavGrid, AGoalOutOfReachGivesThePathToTheNearestReachablePoint) {
  // An island 0.35 past the floor's edge: a gap no figure steps over.
  Geometry cut;
  cut.Floor({0, 0, 0}, 4, 4);
  cut.Floor({3.1f, 0, 0}, 1.5f, 1.5f);
  auto grid = NavGrid::Build(cut.v, cut.t, NavMeshBuildSettings{}, nullptr);
  ASSERT_TRUE(grid);
  std::vector<glm::vec3> corners;
  ASSERT_TRUE(grid->FindPath({-1.f, 0.f, 0.f}, {3.1f, 0.f, 0.f}, &corners));
  EXPECT_LT(corners.back().x, 2.f);  // stops on the near side of the gap
  EXPECT_GT(corners.back().x, 1.5f);
}

TEST(NavGrid, NoFloorUnderACeilingLowerThanTheFigure) {
  Geometry low;
  low.Floor({0, 0, 0}, 4, 4);
  low.Box({0, 1.05f, 0}, {5, .1f, 5});  // a slab at 1 m, under the figure's 1.2 m
  auto grid = NavGrid::Build(low.v, low.t, NavMeshBuildSettings{}, nullptr);
  ASSERT_TRUE(grid);  // the slab's top is walkable, as any roof is
  EXPECT_FALSE(grid->SamplePosition({0.f, 0.f, 0.f}, .5f));
  auto roof = grid->SamplePosition({0.f, 1.2f, 0.f}, .5f);
  ASSERT_TRUE(roof);
  EXPECT_NEAR(roof->y, 1.1f, 1e-4f);
}

TEST(NavGrid, RefusesGeometryNothingCanWalkOn) {
  struct Case {
    const char* name;
    Geometry g;
    NavMeshBuildSettings s;
    const char* error;
  };
  std::vector<Case> cases;
  cases.push_back({"empty", {}, {}, "no geometry"});
  {
    Geometry bad = Room();
    bad.t.back() = 999;
    cases.push_back({"bad index", bad, {}, "does not exist"});
  }
  {
    NavMeshBuildSettings zero;
    zero.cellSize = 0.f;
    cases.push_back({"zero cells", Room(), zero, "cell size"});
  }
  {
    Geometry tiny;
    tiny.Floor({0, 0, 0}, .3f, .3f);  // narrower than the figure
    cases.push_back({"narrow", tiny, {}, "nothing is walkable"});
  }
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(NavGrid::Build(c.g.v, c.g.t, c.s, &error)) << c.name;
    EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
  }
}

}  // namespace
}  // namespace fw
