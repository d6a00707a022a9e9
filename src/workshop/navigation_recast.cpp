/*
 * Turns loose triangles into a Detour navigation mesh and answers nearest-point and path queries
 * on it. Build runs the Recast stages in a fixed order, since each reads what the one before it
 * left, then packs the result into a single Detour tile. The mesh, its query object and the filter
 * live together in Handles, which both lookups read. The walk flag ties the two halves together:
 * Build writes it on the polygons, and the filter asks for it.
 */
#include "workshop/navigation.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>

// The navigation data through Recast (building) and Detour (queries): the
// desktop's; the page builds the grid of navigation_grid.cpp instead.

namespace fw {

namespace {

// A polygon without this flag is skipped by the query filter, as if it were not there.
constexpr unsigned short kWalkFlag = 1;
// A route over more polygons than this is cut off, and FindPath then handles it like a partial
// path.
constexpr int kMaxPathPolys = 256;

}  // namespace

// Owns both Detour objects. FindPath searches with the query's own node pool, so two searches on
// one mesh must not overlap.
struct NavMeshData::Handles {
  dtNavMesh* mesh = nullptr;
  dtNavMeshQuery* query = nullptr;
  dtQueryFilter filter;
  // The query points into the mesh, so it goes first. Both calls accept null, which matters when
  // Build gives up halfway.
  ~Handles() {
    dtFreeNavMeshQuery(query);
    dtFreeNavMesh(mesh);
  }
};

// Defined here because unique_ptr needs the complete Handles type to delete it.
NavMeshData::~NavMeshData() = default;

// Works stage by stage and returns null with a reason at the first one that fails.
std::shared_ptr<NavMeshData> NavMeshData::Build(const std::vector<glm::vec3>& vertices,
                                                const std::vector<int>& triangles,
                                                const NavMeshBuildSettings& s, std::string* error) {
  auto fail = [&](const std::string& why) -> std::shared_ptr<NavMeshData> {
    if (error) *error = why;
    return nullptr;
  };
  if (vertices.empty() || triangles.size() < 3) return fail("no geometry to walk on");
  // Written as a negated comparison so that NaN is refused too.
  if (!(s.cellSize > 0.f) || !(s.cellHeight > 0.f)) return fail("the cell size and height must be above 0");
  const int nv = static_cast<int>(vertices.size());
  const int nt = static_cast<int>(triangles.size() / 3);
  // Recast reads the vertices by raw index without checking, so a bad index must be caught here.
  for (int i : triangles)
    if (i < 0 || i >= nv) return fail("a triangle names a vertex that does not exist");
  const float* verts = &vertices[0].x;

  // Recast wants the agent's sizes in whole voxels. Height and radius round up and climb rounds
  // down, so rounding never lets a figure through where it does not fit. With the default settings
  // a radius of 0.25 / 0.08 = 3.125 becomes 4 cells, and a climb of 0.15 / 0.04 = 3.75 becomes 3.
  rcConfig cfg{};
  cfg.cs = s.cellSize;
  cfg.ch = s.cellHeight;
  cfg.walkableSlopeAngle = s.maxSlope;
  cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
  cfg.walkableClimb = static_cast<int>(std::floor(s.agentClimb / cfg.ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
  cfg.maxEdgeLen = static_cast<int>(12.f / cfg.cs);
  cfg.maxSimplificationError = 1.3f;
  // Region areas count cells: at a cell size of 0.08, 64 cells are about 0.41 square units.
  // Isolated patches below that are dropped.
  cfg.minRegionArea = 8 * 8;
  cfg.mergeRegionArea = 20 * 20;
  // Six is the most vertices Detour accepts per polygon.
  cfg.maxVertsPerPoly = 6;
  cfg.detailSampleDist = 6.f * cfg.cs;
  cfg.detailSampleMaxError = cfg.ch;
  rcCalcBounds(verts, nv, cfg.bmin, cfg.bmax);
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
  // Multiplied as 64-bit so that a huge grid cannot overflow past the limit. At a cell size of
  // 0.08 the limit is a square of 160 units a side.
  if (cfg.width <= 0 || cfg.height <= 0 || static_cast<long long>(cfg.width) * cfg.height > 4'000'000)
    return fail("the floor is empty or too large for the cell size");

  rcContext ctx(false);
  // Frees the intermediate results on every way out. Detour copies what it needs from them into
  // its own buffer.
  struct Owned {
    rcHeightfield* hf = rcAllocHeightfield();
    rcCompactHeightfield* chf = rcAllocCompactHeightfield();
    rcContourSet* cset = rcAllocContourSet();
    rcPolyMesh* pmesh = rcAllocPolyMesh();
    rcPolyMeshDetail* dmesh = rcAllocPolyMeshDetail();
    ~Owned() {
      rcFreeHeightField(hf);
      rcFreeCompactHeightfield(chf);
      rcFreeContourSet(cset);
      rcFreePolyMesh(pmesh);
      rcFreePolyMeshDetail(dmesh);
    }
  } o;
  if (!rcCreateHeightfield(&ctx, *o.hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
    return fail("the height field cannot be made");
  // Zero means not walkable. The marking call only raises triangles that face up gently enough, so
  // the rest must start at zero.
  std::vector<unsigned char> areas(static_cast<size_t>(nt), 0);
  rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts, nv, triangles.data(), nt, areas.data());
  // Steep and downward faces go in as well, because they still block headroom.
  if (!rcRasterizeTriangles(&ctx, verts, nv, triangles.data(), areas.data(), nt, *o.hf, cfg.walkableClimb))
    return fail("the triangles cannot be rasterised");
  // The first filter makes low steps walkable, and the next two take away ledges and spots without
  // headroom. They must finish before the compact field is built from these spans.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *o.hf);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *o.hf);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *o.hf);
  // The chain stops at the first failure. Erosion comes before the regions, so the traced outlines
  // already keep the agent's radius from walls.
  if (!rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *o.hf, *o.chf) ||
      !rcErodeWalkableArea(&ctx, cfg.walkableRadius, *o.chf) || !rcBuildDistanceField(&ctx, *o.chf) ||
      !rcBuildRegions(&ctx, *o.chf, 0, cfg.minRegionArea, cfg.mergeRegionArea) ||
      !rcBuildContours(&ctx, *o.chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *o.cset) ||
      !rcBuildPolyMesh(&ctx, *o.cset, cfg.maxVertsPerPoly, *o.pmesh) ||
      !rcBuildPolyMeshDetail(&ctx, *o.pmesh, *o.chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *o.dmesh))
    return fail("the walkable area cannot be traced");
  if (o.pmesh->npolys == 0) return fail("nothing is walkable: no floor wide and high enough for a figure");
  // Recast leaves the flags at zero; without this step the filter would reject the whole mesh.
  for (int i = 0; i < o.pmesh->npolys; ++i) o.pmesh->flags[i] = o.pmesh->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;

  dtNavMeshCreateParams p{};
  p.verts = o.pmesh->verts;
  p.vertCount = o.pmesh->nverts;
  p.polys = o.pmesh->polys;
  p.polyAreas = o.pmesh->areas;
  p.polyFlags = o.pmesh->flags;
  p.polyCount = o.pmesh->npolys;
  p.nvp = o.pmesh->nvp;
  p.detailMeshes = o.dmesh->meshes;
  p.detailVerts = o.dmesh->verts;
  p.detailVertsCount = o.dmesh->nverts;
  p.detailTris = o.dmesh->tris;
  p.detailTriCount = o.dmesh->ntris;
  // These three are in world units, unlike the voxel counts in cfg.
  p.walkableHeight = s.agentHeight;
  p.walkableRadius = s.agentRadius;
  p.walkableClimb = s.agentClimb;
  rcVcopy(p.bmin, o.pmesh->bmin);
  rcVcopy(p.bmax, o.pmesh->bmax);
  p.cs = cfg.cs;
  p.ch = cfg.ch;
  p.buildBvTree = true;
  unsigned char* navData = nullptr;
  int navDataSize = 0;
  if (!dtCreateNavMeshData(&p, &navData, &navDataSize)) return fail("the navigation data cannot be made");

  std::shared_ptr<NavMeshData> out(new NavMeshData());
  out->h_ = std::make_unique<Handles>();
  out->h_->mesh = dtAllocNavMesh();
  // With DT_TILE_FREE_DATA the tile that takes navData also frees it, so it must not be freed here
  // after success.
  if (!out->h_->mesh || dtStatusFailed(out->h_->mesh->init(navData, navDataSize, DT_TILE_FREE_DATA))) {
    if (!out->h_->mesh) dtFree(navData);
    return fail("the navigation mesh cannot be set up");
  }
  out->h_->query = dtAllocNavMeshQuery();
  // The 2048 search nodes bound how far a search can spread; when they run out, Detour returns the
  // best partial path.
  if (!out->h_->query || dtStatusFailed(out->h_->query->init(out->h_->mesh, 2048)))
    return fail("the path query cannot be set up");
  out->h_->filter.setIncludeFlags(kWalkFlag);
  out->polygons_ = o.pmesh->npolys;
  return out;
}

std::optional<glm::vec3> NavMeshData::SamplePosition(const glm::vec3& p, float maxDistance) const {
  if (!h_ || !(maxDistance >= 0.f) || !std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
    return std::nullopt;
  const float extents[3] = {maxDistance, maxDistance, maxDistance};
  dtPolyRef ref = 0;
  float nearest[3];
  // Finding nothing still counts as success in Detour, so the zero reference has to be tested as
  // well.
  if (dtStatusFailed(h_->query->findNearestPoly(&p.x, extents, &h_->filter, &ref, nearest)) || !ref)
    return std::nullopt;
  const glm::vec3 q(nearest[0], nearest[1], nearest[2]);
  // The search box reaches further along its diagonals than the distance asked.
  if (glm::length(q - p) > maxDistance) return std::nullopt;
  return q;
}

// Snaps both ends to the mesh, finds the polygons between them, then pulls a straight line of
// corners through. An unreachable goal still returns true: the path ends as near as the search
// got, and the caller can tell only by comparing the last corner with `to`.
bool NavMeshData::FindPath(const glm::vec3& from, const glm::vec3& to, std::vector<glm::vec3>* corners) const {
  corners->clear();
  if (!h_) return false;
  // Half sizes of the search box: 1 unit to each side, 2 up and down.
  const float extents[3] = {1.f, 2.f, 1.f};
  dtPolyRef startRef = 0, endRef = 0;
  float start[3], end[3];
  if (dtStatusFailed(h_->query->findNearestPoly(&from.x, extents, &h_->filter, &startRef, start)) || !startRef)
    return false;
  if (dtStatusFailed(h_->query->findNearestPoly(&to.x, extents, &h_->filter, &endRef, end)) || !endRef)
    return false;
  dtPolyRef polys[kMaxPathPolys];
  int npolys = 0;
  if (dtStatusFailed(h_->query->findPath(startRef, endRef, start, end, &h_->filter, polys, &npolys, kMaxPathPolys)) ||
      npolys == 0)
    return false;
  // A partial path ends on the polygon nearest the goal: aim for the goal's
  // nearest point on it.
  if (polys[npolys - 1] != endRef) h_->query->closestPointOnPoly(polys[npolys - 1], end, end, nullptr);
  // Three floats per corner. A path with more corners is cut at the limit and still counts as
  // found.
  float straight[kMaxPathCorners * 3];
  int ncorners = 0;
  if (dtStatusFailed(h_->query->findStraightPath(start, end, polys, npolys, straight, nullptr, nullptr, &ncorners,
                                                 kMaxPathCorners)) ||
      ncorners == 0)
    return false;
  for (int i = 0; i < ncorners; ++i) corners->emplace_back(straight[3 * i], straight[3 * i + 1], straight[3 * i + 2]);
  return true;
}

}  // namespace fw
