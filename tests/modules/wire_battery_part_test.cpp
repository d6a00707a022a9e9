/*
 * Boots small two-module bombs and checks how wires, battery holders, removable parts and the fuse
 * answer taps, tools, a forced completion and a reset. A test describes its bomb as JSON, boots
 * it, enters play and taps a module by index, then compares the module's flags and visible objects
 * with what gm() recorded, such as solved modules and sounds. Modules become active only in play,
 * so EnterPlay comes before the taps, while looks set at the start can be checked earlier.
 */
#include <gtest/gtest.h>

#include "engine/animation/animator.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "modules/battery_remove_script.h"
#include "modules/fuse_animation_control.h"
#include "modules/object_visual_removal.h"
#include "modules/removable_parts_scripts.h"
#include "modules/wire_script.h"
#include "module_bombs.h"

namespace fw {
namespace {

using test::J;

class WireTest : public test::ModuleFixture {};

// With useTools on, only the cutter of the three tools tried here cuts; with it off, the tool in
// hand is ignored. A refused tap changes nothing: the whole mesh stays, no sound plays and
// failedSteps stays 0, so a wrong tool is not counted as a mistake.
TEST_F(WireTest, WrongToolLeavesTheWireIntactAndUnreported) {
  struct Case {
    bool useTools;
    Tool tool;
    bool cuts;
  } cases[] = {
      {true, Tool::Hand, false},
      {true, Tool::Screwdriver, false},
      {true, Tool::Cutter, true},
      {false, Tool::Hand, true},
      {false, Tool::Screwdriver, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "useTools=" << c.useTools << " tool=" << static_cast<int>(c.tool));
    // A new boot for each row gives an uncut wire and fresh sound counts; the last three rows each
    // expect exactly one cut.
    BootWith(test::Bomb({test::Wire("w0", -0.4f), test::Wire("w1", 0.4f)}, {"WireScript", "WireScript"}));
    EnterPlay();
    gm().useTools = c.useTools;
    gm().tool = c.tool;
    auto* wire = ModuleAs<WireScript>(0);
    TapPart(0);
    EXPECT_EQ(wire->completed, c.cuts);
    EXPECT_EQ(wire->normalVersionMesh->activeSelf(), !c.cuts);
    EXPECT_EQ(wire->cutVersionMesh->activeSelf(), c.cuts);
    EXPECT_EQ(gm().IsSolved(wire), c.cuts > 0);
    EXPECT_EQ(Played(gm().cutWire), c.cuts ? 1 : 0);
    EXPECT_EQ(gm().failedSteps, 0);
    if (!c.cuts) {
      EXPECT_TRUE(wire->moduleActive);  // still waiting for the cutter
    }
  }
}

// Demine goes past the tool check: a tap with a bare hand would be refused here, yet the wire is
// cut and counted as solved. ResetModule has to undo the flag and the mesh swap together.
TEST_F(WireTest, DemineCutsWithAnyToolAndResetRestoresTheWire) {
  BootWith(test::Bomb({test::Wire("w0", -0.4f), test::Wire("w1", 0.4f)}, {"WireScript", "WireScript"}));
  EnterPlay();
  gm().useTools = true;
  gm().tool = Tool::Hand;
  auto* wire = ModuleAs<WireScript>(0);
  EXPECT_EQ(wire->moduleType, ModuleType::Wire);
  EXPECT_EQ(wire->GetColor(), glm::vec4(0xE5 / 255.f, 0x39 / 255.f, 0x35 / 255.f, 1.f));
  wire->Demine();
  EXPECT_TRUE(wire->completed);
  EXPECT_TRUE(wire->cutVersionMesh->activeSelf());
  EXPECT_TRUE(gm().IsSolved(wire));
  wire->ResetModule();
  EXPECT_FALSE(wire->completed);
  EXPECT_TRUE(wire->moduleActive);
  EXPECT_TRUE(wire->normalVersionMesh->activeSelf());
  EXPECT_FALSE(wire->cutVersionMesh->activeSelf());
}

class BatteryTest : public test::ModuleFixture {};

// The holder ignores tools, so a cutter removes batteries too. They leave from the front of the
// list: after tap 2 of 3, batteries 0 and 1 fly without a parent, battery 2 is still held and
// batteriesToRemove is 1.
TEST_F(BatteryTest, BatteriesLeaveInChildOrderWithAnyToolAndResetPutsThemBack) {
  BootWith(test::Bomb({test::Holder("h0", -0.4f, 3), test::Wire("w1", 0.4f)},
                      {"BatteryRemoveScript", "WireScript"}));
  EnterPlay();
  gm().useTools = true;
  gm().tool = Tool::Cutter;
  auto* holder = ModuleAs<BatteryRemoveScript>(0);
  ASSERT_EQ(holder->battery.size(), 3u);
  EXPECT_EQ(holder->batteriesToRemove, 3);
  // World positions are noted before the first tap, because a removed battery loses its parent;
  // they later prove that each one returned to its own place.
  std::vector<glm::vec3> start;
  for (GameObject* b : holder->battery) start.push_back(b->transform().position());
  for (int tap = 1; tap <= 3; ++tap) {
    TapPart(0);
    EXPECT_EQ(holder->batteriesToRemove, 3 - tap);
    EXPECT_EQ(holder->completed, tap == 3) << "tap " << tap;
    for (int i = 0; i < 3; ++i) {
      auto* flight = holder->battery[static_cast<size_t>(i)]->GetComponent<ObjectVisualRemoval>();
      // Removed batteries have left the holder; the rest are still in it.
      EXPECT_EQ(flight->removing, i < tap) << "tap " << tap << " battery " << i;
      EXPECT_EQ(holder->battery[static_cast<size_t>(i)]->transform().parent() == nullptr, i < tap);
    }
  }
  EXPECT_EQ(Played(gm().removed), 3);
  EXPECT_TRUE(gm().IsSolved(holder));

  // No frame is run between the last check and this reset, so all three batteries still have
  // removing set and the reset must also end their flights.
  holder->ResetModule();
  EXPECT_EQ(holder->batteriesToRemove, 3);
  EXPECT_FALSE(holder->completed);
  for (int i = 0; i < 3; ++i) {
    GameObject* b = holder->battery[static_cast<size_t>(i)];
    EXPECT_EQ(b->transform().parent(), &holder->batteries->transform());
    EXPECT_TRUE(b->activeSelf());
    EXPECT_FALSE(b->GetComponent<ObjectVisualRemoval>()->removing);
    EXPECT_NEAR(glm::distance(b->transform().position(), start[static_cast<size_t>(i)]), 0.f, 1e-5f);
  }
}

// With a count of 0 there is no battery to take out, so the tap itself has to finish the module;
// otherwise such a holder could never be solved.
TEST_F(BatteryTest, AnEmptyHolderCompletesOnItsFirstTap) {
  BootWith(test::Bomb({test::Holder("h0", -0.4f, 0), test::Wire("w1", 0.4f)},
                      {"BatteryRemoveScript", "WireScript"}));
  EnterPlay();
  TapPart(0);
  EXPECT_TRUE(Module(0)->completed);
}

class RemovablePartTest : public test::ModuleFixture {};

TEST_F(RemovablePartTest, APartOfNStatesTakesNTaps) {
  for (int states : {1, 2, 3}) {
    for (bool popOut : {false, true}) {
      SCOPED_TRACE(testing::Message() << states << " states, popOut=" << popOut);
      BootWith(test::Bomb({test::Part("p0", -0.4f, states, true, popOut), test::Wire("w1", 0.4f)},
                          {"RemovablePartsScripts", "WireScript"}));
      EnterPlay();
      auto* part = ModuleAs<RemovablePartsScripts>(0);
      EXPECT_EQ(part->moduleType, ModuleType::RemovablePart);
      EXPECT_EQ(part->numberOfTapsNeeded, states);
      auto shown = [&] {
        std::vector<bool> v;
        for (GameObject* s : part->partState) v.push_back(s->activeSelf());
        return v;
      };
      // Each pass checks first and taps afterwards, so pass 0 sees the untouched part and the last
      // pass sees the end result. With 3 states, one tap leaves {false, true, false}.
      for (int tap = 0; tap <= states; ++tap) {
        std::vector<bool> expected(static_cast<size_t>(states), false);
        if (tap < states) expected[static_cast<size_t>(tap)] = true;
        EXPECT_EQ(shown(), expected) << "after " << tap << " taps";
        EXPECT_EQ(part->completed, tap == states) << "after " << tap << " taps";
        EXPECT_EQ(part->usedState->activeSelf(), tap == states);
        if (tap < states) TapPart(0);
        // Here tap + 1 == states means the tap just made was the last one; without the wait the
        // next pass would still find that look active.
        if (popOut && tap + 1 == states) Frames(30);  // the last look pops off before it is gone
      }
      EXPECT_EQ(Played(popOut ? gm().removed : gm().pressButton), states);
      EXPECT_EQ(Played(popOut ? gm().pressButton : gm().removed), 0);
    }
  }
}

TEST_F(RemovablePartTest, UsedStateTakesADarkShadeAndAPartWithoutOneLeavesColoursUntouched) {
  BootWith(test::Bomb({test::Part("used", -0.4f, 2, true), test::Part("bare", 0.4f, 2, false)},
                      {"RemovablePartsScripts", "RemovablePartsScripts"}));
  const glm::vec4 partColour(0x33 / 255.f, 0x66 / 255.f, 0xCC / 255.f, 1.f);
  const glm::vec4 stateColour(0xAA / 255.f, 0xBB / 255.f, 0xCC / 255.f, 1.f);
  const glm::vec4 particleColour(0x11 / 255.f, 0x22 / 255.f, 0x33 / 255.f, 1.f);
  auto particles = [](RemovablePartsScripts* p) { return p->pressParticles->GetComponent<ParticleSystem>(); };

  auto* used = ModuleAs<RemovablePartsScripts>(0);
  auto* look = used->usedState->transform().GetChild(0)->gameObject().GetComponent<MeshRenderer>();
  // Each channel drops to a fifth and alpha stays 1: 0x33 is 0.2 and becomes 0.04, 0x66 goes from
  // 0.4 to 0.08, 0xCC from 0.8 to 0.16.
  const glm::vec4 shade(partColour.r * 0.2f, partColour.g * 0.2f, partColour.b * 0.2f, 1.f);
  EXPECT_EQ(look->color, shade);
  EXPECT_EQ(look->material.color, shade);
  EXPECT_EQ(particles(used)->startColor, partColour);

  auto* bare = ModuleAs<RemovablePartsScripts>(1);
  EXPECT_EQ(particles(bare)->startColor, particleColour);
  for (GameObject* s : bare->partState) EXPECT_EQ(s->GetComponent<MeshRenderer>()->color, stateColour);
  EnterPlay();
  TapPart(1);
  TapPart(1);
  EXPECT_TRUE(bare->completed);
  for (GameObject* s : bare->partState) EXPECT_FALSE(s->activeSelf());  // nothing in its place
  EXPECT_EQ(particles(bare)->startColor, particleColour);
}

class FuseTest : public test::ModuleFixture {};

TEST_F(FuseTest, TheFuseStartsOnceWhenItsPartBecomesActiveAndNeverBefore) {
  for (bool timed : {true, false}) {
    SCOPED_TRACE(timed ? "timed bomb" : "untimed bomb");
    J fuse = test::Part("fuse", -0.4f, 1, false, true);
    fuse["components"].push_back(J{{"type", "Animator"}, {"controller", "fuse"}});
    fuse["components"].push_back(J{{"type", "FuseAnimationControl"}});
    J bomb = test::Bomb({fuse, test::Wire("w1", 0.4f)}, {"RemovablePartsScripts", "WireScript"});
    // Index 1 depends on the order in which test::Bomb lists its components. The flag decides
    // whether levelTime ends up above 0.
    bomb["components"][1]["useExtraTime"] = timed;
    BootWith(bomb);
    auto* control = Module(0)->gameObject().GetComponent<FuseAnimationControl>();
    auto* anim = Module(0)->gameObject().GetComponent<Animator>();
    ASSERT_EQ(control->moduleScript, Module(0));
    ASSERT_EQ(control->anim, anim);

    Frames(120);  // the bomb waits in Ready: its modules never activate
    EXPECT_FALSE(control->active);
    EXPECT_TRUE(anim->journal().empty());

    EnterPlay();
    Frames(30);
    EXPECT_TRUE(control->active);
    EXPECT_EQ(anim->TriggerCount("activateModule"), 1);
    // Without a countdown there is no time to burn down over: the fuse is lit but stays whole.
    const float expected = timed ? 1.f / gm().levelTime : 0.f;
    EXPECT_EQ(gm().levelTime > 0.f, timed);
    // The speed is one whole burn spread over levelTime, so a levelTime of 50 would give 0.02. The
    // untimed case must not divide, as its levelTime is not above 0.
    EXPECT_FLOAT_EQ(control->animSpeed, expected);
    EXPECT_FLOAT_EQ(anim->GetFloat("fuseSpeed"), expected);
  }
}

}  // namespace
}  // namespace fw
