/*
 * Boots a bomb with a screwed-on plate over the first of two wires and checks how the plate comes
 * off. An accepted tap takes one from a screw's remaining taps, turns it, backs it out, plays a
 * sound and puffs particles; at zero the screw flies off, and the last screw out releases the
 * plate. Most tests send taps through the game's input, so tool choice and what lies in front
 * count, while the test of exact movement calls Interact directly. BootPanelBomb comes before
 * EnterPlay and sets the panel pointer that the helpers use.
 */
#include <gtest/gtest.h>

#include "engine/ui/ui_text.h"

#include <glm/gtx/quaternion.hpp>

#include "engine/physics/sphere_collider.h"
#include "engine/render/particle_system.h"
#include "modules/blocking_panel_script.h"
#include "modules/object_visual_removal.h"
#include "modules/wire_script.h"
#include "module_bombs.h"

namespace fw {
namespace {

using test::J;

class BlockingPanelTest : public test::ModuleFixture {
 protected:
  // A wire behind a four-screw panel and one beside it.
  void BootPanelBomb(int screws = 4) {
    // The plate shares the position of the "behind" wire, (-0.4, 0.2), and so covers it, while the
    // other wire stays clear.
    BootWith(test::Bomb({test::Wire("behind", -0.4f, 0.2f), test::Wire("beside", 0.6f, -0.3f)},
                        {"WireScript", "WireScript"}, test::Panel(-0.4f, 0.2f, screws), 1));
    // Fetched anew on every boot, since a pointer from an earlier boot belongs to the previous
    // bomb.
    panel = currentPanel();
  }
  BlockingPanelScript* currentPanel() {
    return gm().currentBomb->blockingPanel->GetComponent<BlockingPanelScript>();
  }
  GameObject* Screw(int i) { return panel->screw.at(static_cast<size_t>(i)); }
  bool PlateGone() {
    // The plate leaves in two phases: in flight it is detached but still active, and afterwards it
    // is hidden and back under the panel. Checking only one of the two would miss the other phase.
    return panel->panel->transform().parent() != &panel->transform() || !panel->panel->activeSelf();
  }
  BlockingPanelScript* panel = nullptr;
};

TEST_F(BlockingPanelTest, FourScrewsLetThePlateGoOnTheTwelfthAcceptedTapInAnyOrder) {
  // Each order taps every screw three times, 4 * 3 = 12 in all: screw by screw, round by round,
  // and mixed.
  const std::vector<std::vector<int>> orders = {
      {0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3},
      {0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3},
      {3, 1, 3, 0, 2, 2, 1, 0, 3, 2, 0, 1},
  };
  for (const auto& order : orders) {
    SCOPED_TRACE(testing::Message() << "order starting " << order[0] << order[1] << order[2]);
    BootPanelBomb();
    EnterPlay();
    gm().useTools = true;
    // With tools in use, any other tool would have its taps refused and the counts below would not
    // move.
    gm().tool = Tool::Screwdriver;
    ASSERT_EQ(panel->screw.size(), 4u);
    EXPECT_EQ(panel->InteractableParts(), panel->screw);
    EXPECT_EQ(panel->screwTaps, std::vector<int>(4, 3));
    std::vector<glm::quat> turn0;
    for (GameObject* s : panel->screw) turn0.push_back(s->transform().rotation());
    std::vector<int> taps(4, 0);
    for (size_t k = 0; k < order.size(); ++k) {
      const int i = order[k];
      TapAt(Screw(i));
      ++taps[static_cast<size_t>(i)];
      EXPECT_EQ(panel->screwTaps[static_cast<size_t>(i)], 3 - taps[static_cast<size_t>(i)]);
      EXPECT_EQ(Played(gm().cutWire), static_cast<int>(k) + 1);  // the last tap too
      // Only the tap at k = 11 may free the plate; after eleven taps one screw still holds it.
      EXPECT_EQ(PlateGone(), k == order.size() - 1) << "after tap " << k + 1;
      if (taps[static_cast<size_t>(i)] == 3) {
        // Out: turned 90 degrees in all, about its own Z.
        GameObject* s = Screw(i);
        // Inverse of the start times the present rotation gives the turn in the screw's own frame,
        // so the axis test holds whichever way the screw faces.
        const glm::quat delta = glm::inverse(turn0[static_cast<size_t>(i)]) * s->transform().rotation();
        EXPECT_NEAR(glm::degrees(glm::angle(delta)), 90.f, 1e-3f);
        // The absolute value accepts a turn in either direction about Z.
        EXPECT_NEAR(std::abs(glm::axis(delta).z), 1.f, 1e-4f);
        EXPECT_FALSE(panel->screwsState[static_cast<size_t>(i)]);
        EXPECT_FALSE(s->GetComponent<SphereCollider>()->enabled());
        // The removal may still be running or may already have ended by hiding the screw.
        EXPECT_TRUE(s->GetComponent<ObjectVisualRemoval>()->removing || !s->activeSelf());
      }
    }
    // Taking the panel off is not a solved module: it is not completed, does not enter the solved
    // set, costs no failed step and leaves the game in play.
    EXPECT_FALSE(panel->completed);
    EXPECT_TRUE(gm().m_ModulesSolvedHashSet.empty());
    EXPECT_EQ(gm().failedSteps, 0);
    EXPECT_EQ(gm().currentGameState, GameState::Play);
    Frames(2);
    EXPECT_TRUE(panel->moduleActive);  // the framework wakes it again; no screw is left to hit
  }
}

TEST_F(BlockingPanelTest, APanelWhoseDataAsksForNoTapsStillComesOffOneTapPerScrew) {
  J plate = test::Panel(-0.4f, 0.2f, 2);
  // With zero taps asked for, the first tap must still take a screw out, or the plate could not be
  // removed. One of the two screws is enough to hold the plate, so it goes on the second tap.
  plate["components"][0]["tapsToUnscrew"] = 0;
  BootWith(test::Bomb({test::Wire("behind", -0.4f, 0.2f), test::Wire("beside", 0.6f, -0.3f)},
                      {"WireScript", "WireScript"}, plate, 1));
  panel = currentPanel();
  EnterPlay();
  TapAt(Screw(0));
  EXPECT_FALSE(panel->screwsState[0]);
  EXPECT_FALSE(PlateGone());
  TapAt(Screw(1));
  EXPECT_TRUE(PlateGone());
}

TEST_F(BlockingPanelTest, EachTapTurnsTheScrew30DegreesAndBacksItOut008AlongItsOwnZ) {
  BootPanelBomb();
  EnterPlay();
  GameObject* s = Screw(1);
  const glm::vec3 p0 = s->transform().position();
  const glm::vec3 out = s->transform().forward();
  const glm::quat r0 = s->transform().rotation();
  for (int tap = 1; tap <= 2; ++tap) {
    // Called directly, without running frames, so the pose read next is the result of this tap
    // alone.
    panel->Interact(s);
    const glm::vec3 moved = s->transform().position() - p0;
    // The movement is split in two: the part along the screw's axis grows by 0.08 a tap, 0.16
    // after the second, and the sideways rest must be zero.
    EXPECT_NEAR(glm::dot(moved, out), 0.08f * tap, 1e-5f);
    EXPECT_NEAR(glm::length(moved - out * glm::dot(moved, out)), 0.f, 1e-5f);
    EXPECT_NEAR(glm::degrees(glm::angle(glm::inverse(r0) * s->transform().rotation())), 30.f * tap, 1e-3f);
  }
  panel->Interact(s);  // the third: 90 degrees and 0.24 in all, then off it flies
  EXPECT_NEAR(glm::dot(s->transform().position() - p0, out), 0.24f, 1e-5f);
  EXPECT_NEAR(glm::degrees(glm::angle(glm::inverse(r0) * s->transform().rotation())), 90.f, 1e-3f);
  // The third tap detaches the screw at once; it still sits at 0.24 because no frame has moved it
  // yet.
  EXPECT_EQ(s->transform().parent(), nullptr);
}

TEST_F(BlockingPanelTest, OnlyTheScrewdriverUnscrewsWhileToolsAreInUse) {
  struct Case {
    bool useTools;
    Tool tool;
    // With tools in use only the screwdriver turns a screw; with tools off the selected tool does
    // not matter.
    bool turns;
  } cases[] = {{true, Tool::Cutter, false}, {true, Tool::Hand, false}, {true, Tool::Screwdriver, true},
               {false, Tool::Cutter, true}, {false, Tool::Hand, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "useTools=" << c.useTools << " tool=" << static_cast<int>(c.tool));
    BootPanelBomb();
    EnterPlay();
    gm().useTools = c.useTools;
    gm().tool = c.tool;
    const glm::vec3 before = Screw(0)->transform().position();
    TapAt(Screw(0));
    EXPECT_EQ(panel->screwTaps[0], c.turns ? 2 : 3);
    EXPECT_EQ(Screw(0)->transform().position() != before, c.turns);
    EXPECT_EQ(Played(gm().cutWire), c.turns ? 1 : 0);
    // A wrong tool is refused without counting as a failed step.
    EXPECT_EQ(gm().failedSteps, 0);
    // The wrong tool is told which one it takes; a turn clears the tip.
    EXPECT_EQ(gm().tipsText->text, c.turns ? "" : "USE THE SCREWDRIVER");
  }
}

TEST_F(BlockingPanelTest, EveryTurnPuffsParticlesInTheScrewColourOnTheBombLayerThatEndByThemselves) {
  BootPanelBomb(2);
  EnterPlay();
  auto puffs = [&] {
    std::vector<ParticleSystem*> out;
    // Puffs are told apart by having no parent, which leaves out particle systems that sit inside
    // other objects.
    for (ParticleSystem* ps : world->FindObjectsOfType<ParticleSystem>())
      if (ps->gameObject().transform().parent() == nullptr) out.push_back(ps);
    return out;
  };
  TapAt(Screw(0));
  TapAt(Screw(1));
  auto made = puffs();
  ASSERT_EQ(made.size(), 2u);
  // Bytes divided by 255, so 0xE0 (224) becomes about 0.878. The comparison below is exact.
  const glm::vec4 screwColour(0xE0 / 255.f, 0xB0 / 255.f, 0x40 / 255.f, 1.f);
  for (ParticleSystem* ps : made) {
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_EQ(ps->particleCount(), 6);
    EXPECT_EQ(ps->startColor, screwColour);
    EXPECT_EQ(ps->gameObject().layer(), 8);  // "Bomb"
    // The identity rotation, w first: a puff does not take over the tilt of the bomb or the screw.
    EXPECT_EQ(ps->gameObject().transform().rotation(), glm::quat(1, 0, 0, 0));
  }
  Frames(40);  // a burst of particles living 0.4 s
  EXPECT_TRUE(puffs().empty());
}

TEST_F(BlockingPanelTest, APanelInFrontOfAModuleTakesItsTapsUntilThePanelIsGone) {
  BootPanelBomb(2);
  EnterPlay();
  auto* behind = dynamic_cast<WireScript*>(Module(0));
  // Aimed at the covered wire, but the panel in front receives it.
  TapPart(0);
  EXPECT_FALSE(behind->completed);
  for (int i = 0; i < 2; ++i)
    for (int t = 0; t < 3; ++t) TapAt(Screw(i));
  TapPart(0);  // the plate is on its way but still in front
  EXPECT_FALSE(behind->completed);
  // Waits until the plate is hidden, as it goes on catching taps while it flies.
  ASSERT_TRUE(runner->Until([&] { return !panel->panel->activeSelf(); }, 120));
  EXPECT_EQ(panel->panel->transform().parent(), &panel->transform());  // hidden, back with the bomb
  TapPart(0);
  EXPECT_TRUE(behind->completed);
  EXPECT_TRUE(gm().IsSolved(behind));
  // Solving the covered wire is enough to end play; the one beside it was not touched.
  EXPECT_EQ(gm().currentGameState, GameState::Transition);
}

}  // namespace
}  // namespace fw
