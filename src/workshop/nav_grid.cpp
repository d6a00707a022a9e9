#include "workshop/nav_grid.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <queue>

#include "workshop/navigation.h"

namespace fw {

namespace {

constexpr float kNone = -std::numeric_limits<float>::infinity();

}  // namespace

class NavGrid::Cells {
 public:
  int width = 0, depth = 0;
  float cell = 0.f, climb = 0.f;
  glm::vec2 origin{0.f};        // x, z of the first cell's corner
  std::vector<float> floor;     // height of the walkable floor, kNone where none

  int Index(int x, int z) const { return z * width + x; }
  bool Walkable(int x, int z) const {
    return x >= 0 && z >= 0 && x < width && z < depth && floor[static_cast<size_t>(Index(x, z))] != kNone;
  }
  float Height(int x, int z) const { return floor[static_cast<size_t>(Index(x, z))]; }
  glm::vec3 Centre(int x, int z) const {
    return {origin.x + (static_cast<float>(x) + .5f) * cell, Height(x, z), origin.y + (static_cast<float>(z) + .5f) * cell};
  }
  // Two neighbouring walkable cells join when the step between them is one a figure takes.
  bool Joined(int x0, int z0, int x1, int z1) const {
    return Walkable(x0, z0) && Walkable(x1, z1) && std::abs(Height(x0, z0) - Height(x1, z1)) <= climb;
  }
  // The walkable cell nearest `p` within `reach` across and `up` in height;
  // the point returned is on that cell's floor, as near `p` as the cell lies.
  std::optional<glm::vec3> Nearest(const glm::vec3& p, float reach, float up, int* cx, int* cz) const {
    const int x0 = static_cast<int>(std::floor((p.x - reach - origin.x) / cell));
    const int x1 = static_cast<int>(std::floor((p.x + reach - origin.x) / cell));
    const int z0 = static_cast<int>(std::floor((p.z - reach - origin.y) / cell));
    const int z1 = static_cast<int>(std::floor((p.z + reach - origin.y) / cell));
    float best = std::numeric_limits<float>::infinity();
    std::optional<glm::vec3> out;
    for (int z = std::max(z0, 0); z <= std::min(z1, depth - 1); ++z)
      for (int x = std::max(x0, 0); x <= std::min(x1, width - 1); ++x) {
        if (!Walkable(x, z) || std::abs(Height(x, z) - p.y) > up) continue;
        const float lx = origin.x + static_cast<float>(x) * cell, lz = origin.y + static_cast<float>(z) * cell;
        const glm::vec3 q(std::clamp(p.x, lx, lx + cell), Height(x, z), std::clamp(p.z, lz, lz + cell));
        const float d = glm::length(q - p);
        if (d < best) {
          best = d;
          out = q;
          if (cx) *cx = x;
          if (cz) *cz = z;
        }
      }
    return out;
  }
  // True when a figure walks straight from cell a to cell b over joined cells.
  bool Clear(int ax, int az, int bx, int bz) const {
    const int steps = std::max(std::abs(bx - ax), std::abs(bz - az)) * 2;
    int px = ax, pz = az;
    for (int i = 1; i <= steps; ++i) {
      const float t = static_cast<float>(i) / static_cast<float>(steps);
      const int x = static_cast<int>(std::lround(static_cast<float>(ax) + t * static_cast<float>(bx - ax)));
      const int z = static_cast<int>(std::lround(static_cast<float>(az) + t * static_cast<float>(bz - az)));
      if (x == px && z == pz) continue;
      if (!Joined(px, pz, x, z)) return false;
      if (x != px && z != pz && (!Joined(px, pz, x, pz) || !Joined(px, pz, px, z))) return false;
      px = x;
      pz = z;
    }
    return true;
  }
};

NavGrid::NavGrid() = default;
NavGrid::~NavGrid() = default;

std::unique_ptr<NavGrid> NavGrid::Build(const std::vector<glm::vec3>& vertices, const std::vector<int>& triangles,
                                        const NavMeshBuildSettings& s, std::string* error) {
  auto fail = [&](const std::string& why) -> std::unique_ptr<NavGrid> {
    if (error) *error = why;
    return nullptr;
  };
  if (vertices.empty() || triangles.size() < 3) return fail("no geometry to walk on");
  if (!(s.cellSize > 0.f) || !(s.cellHeight > 0.f)) return fail("the cell size and height must be above 0");
  const int nv = static_cast<int>(vertices.size());
  for (int i : triangles)
    if (i < 0 || i >= nv) return fail("a triangle names a vertex that does not exist");
  glm::vec3 lo(std::numeric_limits<float>::infinity()), hi(-std::numeric_limits<float>::infinity());
  for (const glm::vec3& v : vertices) {
    if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) return fail("a vertex is not a finite point");
    lo = glm::min(lo, v);
    hi = glm::max(hi, v);
  }
  auto h = std::make_unique<Cells>();
  h->cell = s.cellSize;
  h->climb = s.agentClimb;
  h->origin = {lo.x, lo.z};
  const double w = std::ceil((hi.x - lo.x) / s.cellSize), d = std::ceil((hi.z - lo.z) / s.cellSize);
  if (w <= 0 || d <= 0 || w * d > 4'000'000) return fail("the floor is empty or too large for the cell size");
  h->width = static_cast<int>(w);
  h->depth = static_cast<int>(d);
  const size_t cells = static_cast<size_t>(h->width) * static_cast<size_t>(h->depth);

  // Every face under a cell's centre, as heights: upward faces of gentle
  // slope are floors, the others only take headroom.
  std::vector<std::vector<std::pair<float, bool>>> surfaces(cells);
  const float minUp = std::cos(glm::radians(std::clamp(s.maxSlope, 0.f, 90.f)));
  for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
    const glm::vec3 a = vertices[static_cast<size_t>(triangles[t])], b = vertices[static_cast<size_t>(triangles[t + 1])],
                    c = vertices[static_cast<size_t>(triangles[t + 2])];
    const glm::vec3 n = glm::cross(b - a, c - a);
    const float len = glm::length(n);
    if (len <= 0.f || std::abs(n.y) < 1e-6f * len) continue;  // degenerate or upright: no area seen from above
    const bool floor = n.y / len >= minUp;
    const int x0 = std::max(0, static_cast<int>(std::floor((std::min({a.x, b.x, c.x}) - lo.x) / s.cellSize)));
    const int x1 = std::min(h->width - 1, static_cast<int>(std::floor((std::max({a.x, b.x, c.x}) - lo.x) / s.cellSize)));
    const int z0 = std::max(0, static_cast<int>(std::floor((std::min({a.z, b.z, c.z}) - lo.z) / s.cellSize)));
    const int z1 = std::min(h->depth - 1, static_cast<int>(std::floor((std::max({a.z, b.z, c.z}) - lo.z) / s.cellSize)));
    const float area = (b.x - a.x) * (c.z - a.z) - (c.x - a.x) * (b.z - a.z);
    for (int z = z0; z <= z1; ++z)
      for (int x = x0; x <= x1; ++x) {
        const float px = lo.x + (static_cast<float>(x) + .5f) * s.cellSize;
        const float pz = lo.z + (static_cast<float>(z) + .5f) * s.cellSize;
        // Barycentric weights in the XZ plane; the centre must lie inside (edges included).
        const float wb = ((px - a.x) * (c.z - a.z) - (c.x - a.x) * (pz - a.z)) / area;
        const float wc = ((b.x - a.x) * (pz - a.z) - (px - a.x) * (b.z - a.z)) / area;
        const float wa = 1.f - wb - wc;
        constexpr float eps = -1e-5f;
        if (wa < eps || wb < eps || wc < eps) continue;
        surfaces[static_cast<size_t>(h->Index(x, z))].push_back({wa * a.y + wb * b.y + wc * c.y, floor});
      }
  }
  // The lowest floor with the figure's height free above it. An underside
  // from the floor's height up to the figure's head is something standing or
  // hanging there (a box on the floor, a table top, a ceiling); a floor face
  // within a step above it is stood on instead, one higher is in the way.
  h->floor.assign(cells, kNone);
  for (size_t i = 0; i < cells; ++i) {
    auto& list = surfaces[i];
    std::sort(list.begin(), list.end());
    for (size_t k = 0; k < list.size() && h->floor[i] == kNone; ++k) {
      if (!list[k].second) continue;
      const float y = list[k].first;
      bool free = true;
      for (size_t j = 0; j < list.size() && free; ++j) {
        if (j == k) continue;
        const auto [at, isFloor] = list[j];
        if (!isFloor) {
          if (at > y - 1e-3f && at < y + s.agentHeight) free = false;
        } else if (at > y + 1e-4f && at < y + s.agentHeight) {
          free = false;  // a step onto it is that floor's own cell; higher, it is in the way
        }
      }
      if (free) h->floor[i] = y;
    }
  }

  // Erosion by the figure's radius: the distance (3-4 chamfer, in cells) of
  // every walkable cell from the nearest cell it cannot step to.
  std::vector<int> dist(cells, 0);
  for (int z = 0; z < h->depth; ++z)
    for (int x = 0; x < h->width; ++x) {
      if (!h->Walkable(x, z)) continue;
      const bool inner = h->Joined(x, z, x - 1, z) && h->Joined(x, z, x + 1, z) && h->Joined(x, z, x, z - 1) &&
                         h->Joined(x, z, x, z + 1);
      dist[static_cast<size_t>(h->Index(x, z))] = inner ? std::numeric_limits<int>::max() / 2 : 3;
    }
  auto relax = [&](int x, int z, int nx, int nz, int cost) {
    if (nx < 0 || nz < 0 || nx >= h->width || nz >= h->depth) return;
    int& here = dist[static_cast<size_t>(h->Index(x, z))];
    here = std::min(here, dist[static_cast<size_t>(h->Index(nx, nz))] + cost);
  };
  for (int z = 0; z < h->depth; ++z)
    for (int x = 0; x < h->width; ++x) {
      relax(x, z, x - 1, z, 3);
      relax(x, z, x, z - 1, 3);
      relax(x, z, x - 1, z - 1, 4);
      relax(x, z, x + 1, z - 1, 4);
    }
  for (int z = h->depth - 1; z >= 0; --z)
    for (int x = h->width - 1; x >= 0; --x) {
      relax(x, z, x + 1, z, 3);
      relax(x, z, x, z + 1, 3);
      relax(x, z, x + 1, z + 1, 4);
      relax(x, z, x - 1, z + 1, 4);
    }
  const float radiusCells = s.agentRadius / s.cellSize;
  int walkable = 0;
  for (size_t i = 0; i < cells; ++i) {
    if (h->floor[i] == kNone) continue;
    if (static_cast<float>(dist[i]) / 3.f <= radiusCells) h->floor[i] = kNone;
    else ++walkable;
  }
  if (walkable == 0) return fail("nothing is walkable: no floor wide and high enough for a figure");

  std::unique_ptr<NavGrid> out(new NavGrid());
  out->h_ = std::move(h);
  out->walkable_ = walkable;
  return out;
}

std::optional<glm::vec3> NavGrid::SamplePosition(const glm::vec3& p, float maxDistance) const {
  if (!h_ || !(maxDistance >= 0.f) || !std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
    return std::nullopt;
  auto q = h_->Nearest(p, maxDistance, maxDistance, nullptr, nullptr);
  if (!q || glm::length(*q - p) > maxDistance) return std::nullopt;
  return q;
}

bool NavGrid::FindPath(const glm::vec3& from, const glm::vec3& to, std::vector<glm::vec3>* corners) const {
  corners->clear();
  if (!h_) return false;
  const Cells& g = *h_;
  int sx = 0, sz = 0, ex = 0, ez = 0;
  const auto start = g.Nearest(from, 1.f, 2.f, &sx, &sz);
  auto end = g.Nearest(to, 1.f, 2.f, &ex, &ez);
  if (!start || !end) return false;

  // A* from the start cell; the cell nearest the goal stands in for it when
  // the goal cannot be reached.
  const size_t cells = g.floor.size();
  std::vector<float> cost(cells, std::numeric_limits<float>::infinity());
  std::vector<int> came(cells, -1);
  auto heuristic = [&](int x, int z) {
    const float dx = static_cast<float>(std::abs(x - ex)), dz = static_cast<float>(std::abs(z - ez));
    return std::max(dx, dz) + 0.41421356f * std::min(dx, dz);
  };
  using Item = std::pair<float, int>;
  std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
  const int first = g.Index(sx, sz), goal = g.Index(ex, ez);
  cost[static_cast<size_t>(first)] = 0.f;
  open.push({heuristic(sx, sz), first});
  int nearest = first;
  float nearestLeft = heuristic(sx, sz);
  while (!open.empty()) {
    const auto [f, at] = open.top();
    open.pop();
    const int x = at % g.width, z = at / g.width;
    const float here = cost[static_cast<size_t>(at)];
    if (f > here + heuristic(x, z) + 1e-4f) continue;  // an older, longer entry
    if (const float left = heuristic(x, z); left < nearestLeft) {
      nearestLeft = left;
      nearest = at;
    }
    if (at == goal) break;
    for (int dz = -1; dz <= 1; ++dz)
      for (int dx = -1; dx <= 1; ++dx) {
        if (!dx && !dz) continue;
        const int nx = x + dx, nz = z + dz;
        if (!g.Joined(x, z, nx, nz)) continue;
        if (dx && dz && (!g.Joined(x, z, nx, z) || !g.Joined(x, z, x, nz))) continue;  // no corner cutting
        const float step = dx && dz ? 1.41421356f : 1.f;
        const int n = g.Index(nx, nz);
        if (here + step < cost[static_cast<size_t>(n)]) {
          cost[static_cast<size_t>(n)] = here + step;
          came[static_cast<size_t>(n)] = at;
          open.push({here + step + heuristic(nx, nz), n});
        }
      }
  }
  const int last = cost[static_cast<size_t>(goal)] < std::numeric_limits<float>::infinity() ? goal : nearest;
  if (last != goal) end = g.Centre(last % g.width, last / g.width);
  std::vector<int> cellsOnPath;
  for (int c = last; c != -1; c = came[static_cast<size_t>(c)]) cellsOnPath.push_back(c);
  std::reverse(cellsOnPath.begin(), cellsOnPath.end());

  // Pulled straight: from each corner, on to the furthest cell still in clear sight.
  corners->push_back(*start);
  size_t i = 0;
  while (i + 1 < cellsOnPath.size() && corners->size() < kMaxPathCorners - 1) {
    const int ax = cellsOnPath[i] % g.width, az = cellsOnPath[i] / g.width;
    size_t j = cellsOnPath.size() - 1;
    while (j > i + 1 && !g.Clear(ax, az, cellsOnPath[j] % g.width, cellsOnPath[j] / g.width)) --j;
    if (j == cellsOnPath.size() - 1) break;
    corners->push_back(g.Centre(cellsOnPath[j] % g.width, cellsOnPath[j] / g.width));
    i = j;
  }
  if (glm::length(*end - corners->back()) > 1e-5f || corners->size() == 1) corners->push_back(*end);
  return true;
}

}  // namespace fw
