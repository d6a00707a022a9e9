// Flying pieces and the material draw, in small worlds of their own.
#include <gtest/gtest.h>

#include <set>

#include "engine/assets/asset_library.h"
#include "engine/assets/engine_components.h"
#include "engine/core/world.h"
#include "engine/render/mesh_renderer.h"
#include "modules/modules_components.h"
#include "modules/material_randomizer.h"
#include "modules/object_visual_removal.h"
#include "support/temp_dir.h"

namespace fw {
namespace {

constexpr float kDt = 0.1f;

struct Piece {
  World world;
  GameObject* bomb = world.CreateObject("Bomb");
  GameObject* piece = nullptr;
  ObjectVisualRemoval* flight = nullptr;

  Piece(glm::vec3 at, glm::vec3 euler, float speed, float hudZ, float distance) {
    piece = world.CreateObject("Battery", &bomb->transform());
    piece->transform().SetPosition(at);
    piece->transform().SetEulerAngles(euler);
    flight = piece->AddComponent<ObjectVisualRemoval>();  // wakes here: remembers parent and place
    flight->speed = speed;
    flight->hudZ = hudZ;
    flight->distanceFromOrigin = distance;
  }
};

TEST(ObjectVisualRemovalTest, FliesInItsOwnAxesUntilPastTheDistanceOrBelowHudZ) {
  struct Case {
    const char* what;
    glm::vec3 at, euler;
    float hudZ;
    int visibleFrames;  // frames after removal with the piece still shown
  } cases[] = {
      // Depth already below hudZ: hidden on the first frame.
      {"below hudZ", {0, 0, -0.6f}, {0, 0, 0}, 0.f, 0},
      // Turned 90 degrees about Y, its own +Z is world +X: 1 unit a frame, out past 2.5 on the 4th frame.
      {"distance", {0, 0, -0.6f}, {0, 90, 0}, -100.f, 3},
      // Turned round, towards the camera: -2, -3, then -4 is below hudZ -3.5.
      {"crosses hudZ", {0, 0, -2.f}, {0, 180, 0}, -3.5f, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Piece p(c.at, c.euler, 10.f, c.hudZ, 2.5f);
    p.flight->RemoveFromPlay();
    EXPECT_EQ(p.piece->transform().parent(), nullptr);
    EXPECT_TRUE(p.flight->removing);
    p.bomb->transform().Rotate({0, 45, 0});  // it no longer turns with the bomb
    EXPECT_NEAR(glm::distance(p.piece->transform().position(), c.at), 0.f, 1e-5f);
    int shown = 0;
    for (int f = 0; f < 20 && p.piece->activeSelf(); ++f) {
      p.world.Frame(kDt);
      if (p.piece->activeSelf()) ++shown;
    }
    EXPECT_EQ(shown, c.visibleFrames);
    EXPECT_FALSE(p.piece->activeSelf());
    EXPECT_FALSE(p.flight->removing);
    // Hidden, it is back under the bomb so that it goes with it.
    EXPECT_EQ(p.piece->transform().parent(), &p.bomb->transform());
  }
}

TEST(ObjectVisualRemovalTest, MovesOnScaledTimeAndResetBringsItBack) {
  Piece p({0.3f, 0.2f, -0.6f}, {0, 0, 0}, 1.f, -100.f, 10.f);
  const glm::vec3 start = p.piece->transform().position();
  p.flight->RemoveFromPlay();
  p.world.time().timeScale = 0.f;
  for (int i = 0; i < 5; ++i) p.world.Frame(kDt);
  EXPECT_NEAR(glm::distance(p.piece->transform().position(), start), 0.f, 1e-6f);
  p.world.time().timeScale = 1.f;
  for (int i = 0; i < 5; ++i) p.world.Frame(kDt);
  EXPECT_GT(p.piece->transform().position().z, start.z + 0.3f);
  EXPECT_TRUE(p.piece->activeSelf());

  p.flight->Reset();
  EXPECT_FALSE(p.flight->removing);
  EXPECT_EQ(p.piece->transform().parent(), &p.bomb->transform());
  EXPECT_NEAR(glm::distance(p.piece->transform().position(), start), 0.f, 1e-5f);
  const glm::vec3 back = p.piece->transform().position();
  p.world.Frame(kDt);
  EXPECT_EQ(p.piece->transform().position(), back);  // the flight is over
}

TEST(ObjectVisualRemovalTest, APieceWhoseBombIsGoneIsFreedWhenItsFlightEnds) {
  Piece p({0, 0, -0.6f}, {0, 0, 0}, 10.f, -100.f, 2.5f);
  Ref<GameObject> piece = p.piece->ref();
  p.flight->RemoveFromPlay();
  p.world.Destroy(p.bomb);
  p.world.Frame(kDt);
  EXPECT_TRUE(piece);  // still flying
  for (int i = 0; i < 10; ++i) p.world.Frame(kDt);
  EXPECT_FALSE(piece);
}

class MaterialRandomizerTest : public ::testing::Test {
 protected:
  MaterialRandomizerTest() : library(dir.str(), registry) {
    RegisterEngineComponents(registry);
    RegisterModulesComponents(registry);
  }
  GameObject* Build(World& world, const std::string& materials) {
    // The randomizer sits on the parent, so it wakes before the renderers below it.
    dir.Write("templates/group.json", R"({"name": "Group", "components": [
        {"type": "MaterialRandomizer", "materials": )" + materials + R"(,
         "meshes": [{"ref": "a", "component": "MeshRenderer"}, {"ref": "b", "component": "MeshRenderer"},
                    {"ref": "c", "component": "MeshRenderer"}]}],
      "children": [
        {"name": "A", "id": "a", "components": [{"type": "MeshRenderer", "color": "#808080"}]},
        {"name": "B", "id": "b", "components": [{"type": "MeshRenderer", "color": "#808080"}]},
        {"name": "C", "id": "c", "components": [{"type": "MeshRenderer", "color": "#808080"}]}]})");
    std::string error;
    GameObject* g = library.Instantiate(world, "group", nullptr, &error);
    EXPECT_NE(g, nullptr) << error;
    return g;
  }
  test::TempDir dir;
  ComponentRegistry registry;
  AssetLibrary library;
};

TEST_F(MaterialRandomizerTest, EveryMeshGetsTheSameDrawnMaterialAndEveryMaterialCanBeDrawn) {
  const std::string materials =
      R"([{"color": "#FF0000", "floats": {"_Cutoff": 0.25}}, {"color": "#00FF00"}, {"color": "#0000FF"}])";
  std::set<float> reds, greens;
  for (std::uint64_t seed = 1; seed <= 30; ++seed) {
    SeededRandomSource random(seed);
    World world(WorldServices{.random = &random});
    GameObject* g = Build(world, materials);
    ASSERT_NE(g, nullptr);
    auto renderers = g->GetComponentsInChildren<MeshRenderer>();
    ASSERT_EQ(renderers.size(), 3u);
    const glm::vec4 drawn = renderers[0]->material.color;
    for (MeshRenderer* r : renderers) EXPECT_EQ(r->material.color, drawn) << "seed " << seed;
    EXPECT_NE(drawn, glm::vec4(0x80 / 255.f, 0x80 / 255.f, 0x80 / 255.f, 1.f));
    if (drawn.r == 1.f) {
      EXPECT_FLOAT_EQ(renderers[1]->material.GetFloat("_Cutoff"), 0.25f);
    }
    reds.insert(drawn.r);
    greens.insert(drawn.g);
  }
  EXPECT_EQ(reds.size(), 2u);    // red drawn, and not drawn
  EXPECT_EQ(greens.size(), 2u);  // green drawn, and not drawn
}

TEST_F(MaterialRandomizerTest, WithoutMaterialsTheMeshesKeepTheirLook) {
  World world;
  GameObject* g = Build(world, "[]");
  ASSERT_NE(g, nullptr);
  for (MeshRenderer* r : g->GetComponentsInChildren<MeshRenderer>())
    EXPECT_EQ(r->material.color, glm::vec4(0x80 / 255.f, 0x80 / 255.f, 0x80 / 255.f, 1.f));
}

}  // namespace
}  // namespace fw
