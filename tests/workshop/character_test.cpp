// Figures on a small floor of their own: the navigation mesh from the room's
// boxes, the agent, and the wander-idle-dance loop with its animation parameters.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "engine/animation/animator.h"
#include "engine/assets/asset_library.h"
#include "engine/assets/component_registry.h"
#include "engine/assets/engine_components.h"
#include "engine/backend/headless/headless_runner.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/random/array_ext.h"
#include "engine/render/mesh_renderer.h"
#include "support/temp_dir.h"
#include "workshop/character_view.h"
#include "workshop/navigation.h"
#include "workshop/workshop_components.h"

namespace fw {
namespace {

// A 4 x 4 floor with a table in its middle, and one figure.
constexpr const char* kNavRoomScene = R"({"objects": [
  {"name": "Room", "id": "room", "components": [{"type": "NavMeshSurface", "settings": {
      "agentRadius": 0.1, "agentHeight": 0.4, "agentClimb": 0.05, "cellSize": 0.05, "cellHeight": 0.02}}],
   "children": [
     {"name": "Floor", "position": [0, -0.05, 0], "scale": [4, 0.1, 4], "components": [{"type": "MeshRenderer"}]},
     {"name": "Table", "position": [0, 0.5, 0], "scale": [1, 1, 1], "components": [{"type": "MeshRenderer"}]},
     {"name": "Hidden Crate", "active": false, "position": [1.5, 0.5, 1.5], "components": [{"type": "MeshRenderer"}]},
     {"name": "Figure", "id": "figure", "position": [-1.5, 0, -1.5], "components": [
        {"type": "NavMeshAgent", "speed": 2},
        {"type": "Animator"},
        {"type": "CharacterView", "m_WalkClipSpeed": 1,
         "m_SpawnPositions": [{"position": [-1.5, 0, -1.5], "m_AnglyY": 90}],
         "m_CharacterLogicData": {
           "cashboxIdleDelayRange": [3, 3], "waypointIdleDelayRange": [1, 1],
           "characterAnimator": {"ref": "figure", "component": "Animator"},
           "navMeshAgent": {"ref": "figure", "component": "NavMeshAgent"},
           "animMoveSpeed": 1, "moveSpeedCoeff": 1.5, "characterPointItems": [],
           "idleCashboxAnimationsCount": 3, "idleWaypointAnimationsCount": 2,
           "stopRemainingDistance": 0.05, "stopDuration": 0.25}},
        {"type": "CharacterRandomDance", "m_DanceAnimationsCount": 3}],
      "children": [{"name": "Body", "components": [{"type": "MeshRenderer", "mesh": "capsule"}]}]}]}]})";

class CharacterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterEngineComponents(registry);
    RegisterWorkshopComponents(registry);
    dir.Write("scenes/Room.json", kNavRoomScene);
    assets = std::make_unique<AssetLibrary>(dir.str(), registry);
    world.SetService<AssetLibrary>(assets.get());
    source = std::make_unique<AssetSceneSource>(*assets);
    world.SetSceneSource(source.get());
    std::string error;
    ASSERT_TRUE(world.LoadSceneNow("Room", LoadSceneMode::Single, &error)) << error;
    surface = world.FindObjectOfType<NavMeshSurface>();
    view = world.FindObjectOfType<CharacterView>();
    ASSERT_NE(surface, nullptr);
    ASSERT_NE(view, nullptr);
    ASSERT_NE(surface->Data(), nullptr);
    NavMesh::Of(world).AddNavMeshData(surface->Data());
    animator = view->m_CharacterLogicData.characterAnimator;
    agent = view->m_CharacterLogicData.navMeshAgent;
  }
  void Points(std::vector<CharacterPointItem> points) { view->m_CharacterLogicData.characterPointItems = points; }
  // Runs frames until `done` or the limit; the frames it took.
  int RunUntil(const std::function<bool()>& done, int limit = 600) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return i;
      runner.Frames(1);
    }
    return limit;
  }
  glm::vec3 Position() const { return view->transform().position(); }

  ComponentRegistry registry;
  test::TempDir dir;
  std::unique_ptr<AssetLibrary> assets;
  std::unique_ptr<AssetSceneSource> source;
  World world;
  headless::HeadlessRunner runner{world, 1.f / 60.f};
  NavMeshSurface* surface = nullptr;
  CharacterView* view = nullptr;
  Animator* animator = nullptr;
  NavMeshAgent* agent = nullptr;
};

TEST_F(CharacterTest, TheMeshCoversTheFloorAroundTheTableAndPointsWithinOneUnit) {
  NavMesh& nav = NavMesh::Of(world);
  const struct {
    glm::vec3 p;
    bool found;
  } cases[] = {
      {{-1.5f, 0.f, -1.5f}, true},   // on the floor
      {{-1.5f, 0.9f, -1.5f}, true},  // above it, within reach
      {{0.f, 0.f, 0.f}, true},       // under the table: its top, or the floor beside it
      {{-1.5f, 1.2f, -1.5f}, false}, // more than 1 unit up
      {{3.2f, 0.f, 0.f}, false},     // 1.2 beyond the floor's edge
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.p.x + c.p.y);
    const auto q = nav.SamplePosition(c.p, 1.f);
    EXPECT_EQ(q.has_value(), c.found);
    if (q) {
      EXPECT_LE(glm::length(*q - c.p), 1.f);
    }
  }
  // The table stands in the way: the path goes round it.
  std::vector<glm::vec3> corners;
  ASSERT_TRUE(nav.data()->FindPath({-1.5f, 0.f, 0.f}, {1.5f, 0.f, 0.f}, &corners));
  EXPECT_GT(corners.size(), 2u);
  for (const glm::vec3& c : corners) EXPECT_FALSE(std::abs(c.x) < 0.5f && std::abs(c.z) < 0.5f) << c.x << "," << c.z;
  // The switched-off crate is no obstacle.
  EXPECT_TRUE(nav.SamplePosition({1.5f, 0.f, 1.5f}, 0.05f).has_value());
  // No geometry: no mesh, and the reason.
  std::string why;
  EXPECT_EQ(NavMeshData::Build({}, {}, {}, &why), nullptr);
  EXPECT_FALSE(why.empty());
}

// The room is built again at each visit: the same floor gets the same mesh
// back, and a room whose furniture moved gets a mesh of its own.
TEST_F(CharacterTest, TheSameRoomAgainReusesItsMeshAndAChangedRoomBuildsANewOne) {
  const std::shared_ptr<NavMeshData> first = surface->Data();
  std::string error;
  ASSERT_TRUE(world.LoadSceneNow("Room", LoadSceneMode::Single, &error)) << error;
  runner.Frames(1);
  NavMeshSurface* again = world.FindObjectOfType<NavMeshSurface>();
  ASSERT_NE(again, nullptr);
  ASSERT_NE(again, surface);
  EXPECT_EQ(again->Data(), first);

  // The table moved to a corner: the middle is free and the corner is not.
  GameObject* table = again->transform().Find("Table") ? &again->transform().Find("Table")->gameObject() : nullptr;
  ASSERT_NE(table, nullptr);
  table->transform().SetLocalPosition({1.2f, 0.5f, 1.2f});
  ASSERT_TRUE(again->BuildNavMesh(&error)) << error;
  const std::shared_ptr<NavMeshData> moved = again->Data();
  ASSERT_NE(moved, nullptr);
  EXPECT_NE(moved, first);
  std::vector<glm::vec3> corners;
  ASSERT_TRUE(moved->FindPath({-1.5f, 0.f, 0.f}, {1.5f, 0.f, 0.f}, &corners));
  EXPECT_EQ(corners.size(), 2u);  // straight across where the table stood
}

TEST_F(CharacterTest, AOnePointFigureWalksIdlesAndWalksAgain) {
  const glm::vec3 target{1.5f, 0.f, -1.5f};
  Points({{target, 180.f, CharacterPointItem::ECharacterPointItemType::cashbox}});
  view->Setup();
  view->ShowAppearanceFX(0.2f);
  // At the spawn point, facing its angle, hidden until the appearance.
  EXPECT_NEAR(glm::length(Position() - glm::vec3(-1.5f, 0.f, -1.5f)), 0.f, 0.05f);
  EXPECT_FALSE(view->Renderers().front()->enabled());
  runner.Frames(13);
  EXPECT_TRUE(view->IsShown());
  for (MeshRenderer* r : view->Renderers()) EXPECT_TRUE(r->enabled());

  // The first walk waits the ordinary idle delay (1 s), then heads for the point.
  EXPECT_FALSE(animator->GetBool("is_walk"));
  RunUntil([&] { return animator->GetBool("is_walk"); });
  EXPECT_TRUE(animator->GetBool("is_cashbox"));
  EXPECT_FLOAT_EQ(animator->GetFloat("walk_animation_multiplier"), 1.f);
  EXPECT_FLOAT_EQ(agent->speed, 1.5f);  // (1 / 1) x 1.5
  const int walked = RunUntil([&] { return !animator->GetBool("is_walk"); });
  EXPECT_GT(walked, 60);  // 3 units at 1.5 a second
  EXPECT_LE(glm::length(Position() - target), 0.06f);
  EXPECT_TRUE(agent->isStopped);
  // A cash machine idle, then the turn to the point's facing.
  const int idle = animator->GetInteger("idle_animation_index");
  EXPECT_GE(idle, 1);
  EXPECT_LE(idle, 3);
  runner.Frames(20);
  EXPECT_NEAR(glm::dot(view->transform().rotation(), glm::angleAxis(glm::radians(180.f), glm::vec3(0, 1, 0))), 1.f,
              1e-3f);

  // After the cash machine's delay (3 s) it walks again to the same point: already there.
  const int waited = RunUntil([&] { return animator->GetBool("is_walk"); });
  EXPECT_NEAR(waited, 180 - 20, 3);
  runner.Frames(2);
  EXPECT_FALSE(animator->GetBool("is_walk"));
  EXPECT_LE(glm::length(Position() - target), 0.06f);
}

TEST_F(CharacterTest, APointOffTheMeshIsSkippedAfterTheIdleDelayOfItsKind) {
  using Type = CharacterPointItem::ECharacterPointItemType;
  Points({{{-1.5f, 0.f, 3.5f}, 0.f, Type::waypoint}});  // 1.5 beyond the floor's edge
  view->Setup();
  const glm::vec3 start = Position();
  for (int pass = 0; pass < 3; ++pass) {
    SCOPED_TRACE(pass);
    RunUntil([&] { return view->Logic()->TargetPointsQueue().empty() && view->Logic()->CurrentPoint(); }, 10);
    runner.Frames(61);  // one ordinary idle delay
    EXPECT_EQ(Position(), start);
    EXPECT_FALSE(animator->GetBool("is_walk"));  // standing, not walking on the spot
    EXPECT_TRUE(view->Logic()->IsWalkRunning());
  }
  EXPECT_FALSE(agent->hasPath());
}

TEST(CharacterRulesTest, IndicesAreNeverZeroAndShufflesVisitEveryPoint) {
  Random random(7);
  const struct {
    int count;
    int lo, hi;
  } cases[] = {{1, 1, 1}, {3, 1, 3}, {0, 1, 1}, {-2, 1, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.count);
    for (int i = 0; i < 200; ++i) {
      const int v = DrawAnimationIndex(random, c.count);
      EXPECT_GE(v, c.lo);
      EXPECT_LE(v, c.hi);
    }
  }
  const std::vector<int> points{1, 2, 3, 4, 5, 6};
  bool reordered = false;
  for (int i = 0; i < 20; ++i) {
    std::vector<int> s = ArrayExt::Shuffle(points, random);
    reordered = reordered || s != points;
    std::sort(s.begin(), s.end());
    EXPECT_EQ(s, points);
  }
  EXPECT_TRUE(reordered);
  EXPECT_TRUE(ArrayExt::Shuffle(std::vector<int>{}, random).empty());
}

TEST_F(CharacterTest, TheDanceStatePicksADanceFromOne) {
  for (int i = 0; i < 50; ++i) {
    animator->Play("dance");
    const int dance = animator->GetInteger("dance_animation_index");
    EXPECT_GE(dance, 1);
    EXPECT_LE(dance, 3);
  }
  EXPECT_EQ(animator->TriggerCount("dance_trigger"), 50);
  // Other states leave it alone.
  animator->Play("idle_1");
  EXPECT_EQ(animator->TriggerCount("dance_trigger"), 50);
}

}  // namespace
}  // namespace fw
