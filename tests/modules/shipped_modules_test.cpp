// The shipped module templates and the bombs built from them.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "engine/camera/camera.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/text_mesh.h"
#include "bomb/colour_cue.h"
#include "root/game_app.h"
#include "bomb/bomb_info.h"
#include "modules/battery_remove_script.h"
#include "modules/blocking_panel_script.h"
#include "modules/object_visual_removal.h"
#include "modules/removable_parts_scripts.h"
#include "modules/wire_script.h"

namespace fw {
namespace {

class ShippedModulesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::vector<std::string> errors;
    ASSERT_TRUE(app.LoadConfiguration(&errors)) << (errors.empty() ? "" : errors.front());
    // The scene gives the camera; nothing runs a frame, so no level bomb is set up.
    std::string error;
    ASSERT_TRUE(world.LoadSceneNow(GameApp::kGameScene, LoadSceneMode::Single, &error)) << error;
    camera = Camera::main(world);
    ASSERT_NE(camera, nullptr);
  }
  GameObject* Build(const std::string& name) {
    std::string error;
    GameObject* o = app.assets().Instantiate(world, name, nullptr, &error);
    EXPECT_NE(o, nullptr) << name << ": " << error;
    return o;
  }
  // The object the player's finger meets at `target`'s place on screen.
  GameObject* HitAt(GameObject* target) {
    const glm::vec3 sp = camera->WorldToScreenPoint(target->transform().position());
    RaycastHit hit;
    if (!Physics::Of(world).Raycast(camera->ScreenPointToRay(sp), &hit)) return nullptr;
    return &hit.transform->gameObject();
  }
  bool FacesCamera(GameObject* module) {
    // Modules face their own -Z.
    return glm::dot(-module->transform().forward(), camera->transform().position() -
                                                          module->transform().position()) > 0.f;
  }

  World world;
  GameApp app{world, FW_SOURCE_DIR "/assets"};
  Camera* camera = nullptr;
};

TEST_F(ShippedModulesTest, ModuleTemplatesCoverEveryVariantAndTakeTapsOnTheirOwnCollider) {
  std::set<int> batteryCounts, stateCounts, screwCounts;
  std::set<std::string> wireNames;
  for (const auto& entry : std::filesystem::directory_iterator(FW_SOURCE_DIR "/assets/templates/modules")) {
    const std::string name = "modules/" + entry.path().stem().string();
    SCOPED_TRACE(name);
    GameObject* root = Build(name);
    ASSERT_NE(root, nullptr);
    if (auto* panel = root->GetComponent<BlockingPanelScript>()) {
      panel->GetScrews();  // done when the panel starts; no frame runs here
      screwCounts.insert(static_cast<int>(panel->screw.size()));
      for (GameObject* s : panel->screw) {
        EXPECT_NE(s->GetComponent<SphereCollider>(), nullptr);
        EXPECT_NE(s->GetComponent<ObjectVisualRemoval>(), nullptr);
        ASSERT_GT(s->transform().childCount(), 0);
        EXPECT_NE(s->transform().GetChild(0)->gameObject().GetComponent<MeshRenderer>(), nullptr);
      }
      ASSERT_NE(panel->panel, nullptr);
      EXPECT_NE(panel->panel->GetComponent<ObjectVisualRemoval>(), nullptr);
      EXPECT_NE(panel->panel->GetComponent<Collider>(), nullptr);
      ASSERT_NE(panel->screwParticles, nullptr);
      auto* puff = panel->screwParticles->GetComponent<ParticleSystem>();
      ASSERT_NE(puff, nullptr);
      EXPECT_EQ(puff->stopAction, ParticleStopAction::Destroy);
      EXPECT_FALSE(puff->loop);
    } else {
      auto* module = root->GetComponent<ModuleClass>();
      ASSERT_NE(module, nullptr);
      // Button, dial and pin modules take taps on parts of their own.
      if (!dynamic_cast<WireScript*>(module) && !dynamic_cast<BatteryRemoveScript*>(module) &&
          !dynamic_cast<RemovablePartsScripts*>(module))
        continue;
      EXPECT_EQ(module->InteractableParts(), std::vector<GameObject*>{root});
      // Taps must reach the module's own collider, so nothing below it catches rays.
      for (Collider* c : root->GetComponentsInChildren<Collider>(true))
        EXPECT_EQ(&c->gameObject(), root) << c->gameObject().name();
      EXPECT_NE(root->GetComponent<Collider>(), nullptr);
      EXPECT_FALSE(module->label.empty());
      if (auto* wire = dynamic_cast<WireScript*>(module)) {
        EXPECT_TRUE(wireNames.insert(wire->colorName).second) << "colour used twice";
        const glm::vec4 shown = wire->color;
        EXPECT_EQ(wire->GetColor(), shown) << "the mesh and the instructions disagree";
        EXPECT_FALSE(wire->cutVersionMesh->activeSelf());
        // A cut throws its sparks.
        ParticleSystem* sparks =
            wire->sparkParticles ? wire->sparkParticles->GetComponentInChildren<ParticleSystem>(true) : nullptr;
        ASSERT_NE(sparks, nullptr) << wire->colorName;
        EXPECT_FALSE(sparks->isPlaying());
        wire->CutWire();
        EXPECT_TRUE(sparks->isPlaying());
        EXPECT_GT(sparks->particleCount(), 0);
      } else if (auto* holder = dynamic_cast<BatteryRemoveScript*>(module)) {
        batteryCounts.insert(holder->batteriesToRemove);
        for (GameObject* b : holder->battery) EXPECT_NE(b->GetComponent<ObjectVisualRemoval>(), nullptr);
      } else if (auto* part = dynamic_cast<RemovablePartsScripts*>(module)) {
        stateCounts.insert(part->numberOfTapsNeeded);
        if (part->usedState) {
          EXPECT_FALSE(part->usedState->activeSelf());
        }
      }
    }
    world.DestroyImmediate(root);
  }
  EXPECT_EQ(wireNames.size(), 6u);
  EXPECT_EQ(batteryCounts, (std::set<int>{1, 2, 3, 4}));
  EXPECT_EQ(stateCounts, (std::set<int>{1, 2, 3}));
  EXPECT_EQ(screwCounts, (std::set<int>{2, 4, 6}));
}

TEST_F(ShippedModulesTest, EveryModuleOfTheWiresBombsIsReachableOnceThePanelIsOff) {
  int bombs = 0, covered = 0;
  for (const auto& package : app.config().levelBombs)
    for (const std::string& name : package.bombs) {
      SCOPED_TRACE(name);
      ++bombs;
      GameObject* bomb = Build(name);
      ASSERT_NE(bomb, nullptr);
      auto* info = bomb->GetComponent<BombInfo>();
      BlockingPanelScript* panel =
          info->blockingPanel ? info->blockingPanel->GetComponent<BlockingPanelScript>() : nullptr;
      for (float turn : {0.f, 180.f}) {
        bomb->transform().SetEulerAngles({0.f, turn, 0.f});
        if (panel) panel->gameObject().SetActive(true);
        for (ModuleClass* m : info->modules()) {
          // Modules worked through their parts alone (keypad, clock) are
          // reached by the bot in the proof; here the module's own collider.
          if (!FacesCamera(&m->gameObject()) || !m->gameObject().GetComponent<Collider>()) continue;
          GameObject* hit = HitAt(&m->gameObject());
          ASSERT_NE(hit, nullptr) << m->gameObject().name();
          if (hit->transform().IsChildOf(&m->gameObject().transform())) continue;
          // A module in a crate shows once the crate opens.
          if (m->isBlockedByPanel && hit->transform().parent() &&
              hit->transform().root()->Find("Crate") &&
              hit->transform().IsChildOf(hit->transform().root()->Find("Crate")))
            continue;
          ASSERT_NE(panel, nullptr) << m->gameObject().name() << " is hidden by " << hit->name();
          EXPECT_TRUE(hit->transform().IsChildOf(&panel->transform()))
              << m->gameObject().name() << " is hidden by " << hit->name();
          ++covered;
        }
        if (!panel) continue;
        panel->gameObject().SetActive(false);
        for (ModuleClass* m : info->modules()) {
          if (FacesCamera(&m->gameObject()) && !m->isBlockedByPanel && m->gameObject().GetComponent<Collider>()) {
            GameObject* seen = HitAt(&m->gameObject());
            EXPECT_TRUE(seen && seen->transform().IsChildOf(&m->gameObject().transform())) << m->gameObject().name();
          }
        }
      }
      world.DestroyImmediate(bomb);
    }
  EXPECT_GE(bombs, 70);
  EXPECT_GT(covered, 0);
}

TEST_F(ShippedModulesTest, EveryPieceOfTheWiresBombsSitsOnTheCase) {
  // A mesh left at unit size on an unscaled holder shows up as a stray cube
  // sticking out of the bomb; everything drawn must lie on the case, with room
  // for the modules and panels set on its faces and the grips at its sides.
  const glm::vec3 reach(1.1f, 0.7f, 0.95f);
  for (const auto& package : app.config().levelBombs)
    for (const std::string& name : package.bombs) {
      SCOPED_TRACE(name);
      GameObject* bomb = Build(name);
      ASSERT_NE(bomb, nullptr);
      for (MeshRenderer* r : bomb->GetComponentsInChildren<MeshRenderer>(true)) {
        const Bounds b = r->bounds();
        const glm::vec3 lo = glm::abs(b.min()), hi = glm::abs(b.max());
        for (int k = 0; k < 3; ++k) {
          EXPECT_LE(std::max(lo[k], hi[k]), reach[k]) << r->gameObject().name() << " axis " << k;
        }
      }
      world.DestroyImmediate(bomb);
    }
}

// Every module whose colour singles out its step (a tinted drawing in the
// instructions, a coloured or hold button) carries a cue that needs no hue:
// the colour's name and letter for its entry, and the letter on the bomb,
// shown or hidden with the player's colour cue when the module starts.
TEST_F(ShippedModulesTest, EveryDecidingColourCarriesAHueFreeCueThatFollowsThePreference) {
  int deciding = 0;
  for (const auto& file : std::filesystem::directory_iterator(FW_SOURCE_DIR "/assets/templates/modules")) {
    const std::string name = "modules/" + file.path().stem().string();
    for (const bool on : {true, false}) {
      SCOPED_TRACE(name + (on ? " (cue on)" : " (cue off)"));
      app.colourCue().Set(on);
      GameObject* o = Build(name);
      ASSERT_NE(o, nullptr);
      world.Frame(1.f / 60.f);  // the module starts
      auto* module = o->GetComponent<ModuleClass>();
      ASSERT_NE(module, nullptr);
      const InstructionEntry entry = module->DescribeInstruction();
      const bool decides = entry.tint || entry.kind == ModuleType::Button || entry.kind == ModuleType::HoldButton;
      if (!decides) {
        EXPECT_EQ(module->colourCue, "");
        world.DestroyImmediate(o);
        continue;
      }
      deciding += on ? 1 : 0;
      EXPECT_EQ(entry.cue, module->colourCue);
      ASSERT_NE(module->colourCueLabel, nullptr);
      auto* letter = module->colourCueLabel->GetComponentInChildren<TextMesh>(true);
      ASSERT_NE(letter, nullptr);
      ASSERT_EQ(letter->text.size(), 1u);
      // "RED (R)": the name, then the letter the bomb shows.
      EXPECT_NE(module->colourCue.find("(" + letter->text + ")"), std::string::npos) << module->colourCue;
      EXPECT_GT(module->colourCue.size(), 4u);
      EXPECT_EQ(module->colourCueLabel->activeSelf(), on);
      world.DestroyImmediate(o);
    }
  }
  EXPECT_GE(deciding, 15);  // six wires, four coloured parts, two buttons, two hold buttons, the cap
}

}  // namespace
}  // namespace fw
