/*
 * Exercises virtual camera shots and the blender that carries a real camera between them, by
 * stepping a World in fixed frames and checking the pose that results. A shared fixture builds
 * shots and, on request, the camera rig; the live shot is picked by priority and the blender
 * glides towards it from the pose on display. Blend lookup and weight curves are tested without a
 * world, and further tests cover the follow and aim stages, copying between shots and loading from
 * JSON templates. Frame counts rely on one rule: a change of shot spends its first frame at glide
 * time zero.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/asset_library.h"
#include "engine/assets/engine_components.h"
#include "engine/camera/camera.h"
#include "engine/camera/camera_blender.h"
#include "engine/camera/virtual_camera.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "support/temp_dir.h"
#include "support/expect_near.h"

namespace fw {
namespace {

constexpr float kGlideDt = 0.125f;  // exact in binary: a glide of 1 s is eight frames

using test::ExpectNear;

// GoogleTest builds a fresh fixture for each TEST_F, so no shot or enable order carries over from
// one test to the next. The helpers return pointers to components that live on the world's
// objects, so a pointer must not be used once its object is gone.
class VirtualCameraTest : public ::testing::Test {
 protected:
  World world;

  // Adding the component also enables it, so among shots of equal priority the order of the Shot
  // calls decides which one is live. By default a shot stands at the origin with a 40 degree view.
  VirtualCamera* Shot(const std::string& name, int priority, glm::vec3 position = {},
                      float fov = 40.f) {
    GameObject* o = world.CreateObject(name);
    o->transform().SetPosition(position);
    auto* v = o->AddComponent<VirtualCamera>();
    v->priority = priority;
    v->lens.fieldOfView = fov;
    return v;
  }
  // The default blend is linear over one second, so the distance covered is proportional to the
  // frames stepped and half way can be checked with plain numbers.
  CameraBlender* Rig(CameraBlendDefinition blend = {CameraBlendStyle::Linear, 1.f}) {
    GameObject* o = world.CreateObject("Main Camera");
    camera = o->AddComponent<Camera>();
    auto* b = o->AddComponent<CameraBlender>();
    b->defaultBlend = blend;
    return b;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Frame(kGlideDt);
  }
  // Reads through camera, which is null until Rig has run.
  glm::vec3 Shown() const { return camera->transform().position(); }

  Camera* camera = nullptr;
};

TEST_F(VirtualCameraTest, TheLiveCameraHasTheHighestPriorityAndOnATieWasEnabledLast) {
  VirtualCamera* a = Shot("A", 10);
  VirtualCamera* b = Shot("B", 10);
  VirtualCamera* c = Shot("C", 5);
  EXPECT_EQ(VirtualCamera::Live(world), b);  // tie: B was enabled after A
  a->SetEnabled(false);
  a->SetEnabled(true);
  EXPECT_EQ(VirtualCamera::Live(world), a);  // enabled again: now the latest
  c->priority = 20;
  EXPECT_EQ(VirtualCamera::Live(world), c);  // priorities are read when asked
  // C still holds priority 20, but an inactive object takes its shot out of the running, so the
  // choice falls back to the tie at 10.
  c->gameObject().SetActive(false);
  EXPECT_EQ(VirtualCamera::Live(world), a);
  world.Destroy(&a->gameObject());
  EXPECT_EQ(VirtualCamera::Live(world), b);  // on its way out already
  Frames(1);
  EXPECT_EQ(VirtualCamera::Live(world), b);
  // A is destroyed, C is inactive and B is now disabled, so no candidate is left and the answer
  // has to be null, not the last live shot.
  b->SetEnabled(false);
  EXPECT_EQ(VirtualCamera::Live(world), nullptr);
}

// Precedence goes by how specific a rule is, not by its place in the list. Each rule's time
// doubles as its label, so the time returned tells which rule matched: 1 exact, 2 from any, 3 to
// any, 4 any to any, 9 the fallback.
TEST(CameraBlenderSettingsTest, ExactThenFromAnyThenToAnyThenAnyToAnyThenTheDefault) {
  auto blend = [](float t) { return CameraBlendDefinition{CameraBlendStyle::Linear, t}; };
  const std::string any(kAnyCamera);
  const CameraBlendDefinition fallback{CameraBlendStyle::EaseInOut, 9.f};
  struct Case {
    std::vector<CustomCameraBlend> blends;
    const char* from;
    const char* to;
    float time;
  };
  // The second and third cases list a lower-ranked rule ahead of the winner: "A" to any (3) stands
  // before any to "B" (2), yet 2 is expected. In the fifth case each rule misses on one side, two
  // on the destination and one on the source, which leaves the fallback's 9.
  const std::vector<Case> cases = {
      {{{"A", "B", blend(1)}, {any, "B", blend(2)}, {"A", any, blend(3)}, {any, any, blend(4)}},
       "A",
       "B",
       1},
      {{{"A", any, blend(3)}, {any, "B", blend(2)}, {any, any, blend(4)}}, "A", "B", 2},
      {{{any, any, blend(4)}, {"A", any, blend(3)}}, "A", "B", 3},
      {{{"A", "C", blend(1)}, {any, any, blend(4)}}, "A", "B", 4},
      {{{"A", "C", blend(1)}, {"C", any, blend(3)}, {any, "A", blend(2)}}, "A", "B", 9},
      {{{any, "B", blend(2)}}, "", "B", 2},  // from no camera
      {{}, "A", "B", 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.from) + " -> " + c.to + " expecting " + std::to_string(c.time));
    const CameraBlenderSettings settings{c.blends};
    EXPECT_FLOAT_EQ(settings.Lookup(c.from, c.to, fallback).time, c.time);
  }
}

TEST(CameraBlendTest, EasedWeightsRunFromZeroToOneAndACutIsWhole) {
  struct Case {
    CameraBlendStyle style;
    float atQuarter;
  };
  for (const Case& c : std::vector<Case>{{CameraBlendStyle::Linear, 0.25f},
                                         {CameraBlendStyle::EaseIn, 0.0625f},
                                         {CameraBlendStyle::EaseOut, 0.4375f},
                                         {CameraBlendStyle::EaseInOut, 0.15625f}}) {
    // With a length of 2 s, 0.5 s is a quarter of the way, t = 0.25. Linear gives t itself, ease
    // in t squared = 0.0625, ease out 1 - 0.75 squared = 0.4375, and ease in-out 3t^2 - 2t^3 =
    // 0.1875 - 0.03125 = 0.15625.
    const CameraBlendDefinition d{c.style, 2.f};
    EXPECT_FLOAT_EQ(d.Weight(0.f), 0.f);
    EXPECT_FLOAT_EQ(d.Weight(0.5f), c.atQuarter);
    EXPECT_FLOAT_EQ(d.Weight(2.f), 1.f);
    // Time past the end is held at full weight, so a long frame cannot carry the camera beyond its
    // target.
    EXPECT_FLOAT_EQ(d.Weight(5.f), 1.f);
  }
  // A cut ignores its length of 2 s, and a blend of zero length counts as finished at once, where
  // a plain division would be zero by zero. The extra parentheses stop the macro from reading the
  // comma inside the braces as an argument separator.
  EXPECT_FLOAT_EQ((CameraBlendDefinition{CameraBlendStyle::Cut, 2.f}.Weight(0.f)), 1.f);
  EXPECT_FLOAT_EQ((CameraBlendDefinition{CameraBlendStyle::Linear, 0.f}.Weight(0.f)), 1.f);
}

TEST_F(VirtualCameraTest, AGlideRunsFromTheShownPoseToTheNewShotAndThenRests) {
  CameraBlender* blender = Rig();
  Shot("Game", 10, {0, 0, 0}, 40.f)->gameObject().transform().SetEulerAngles({0, 0, 0});
  Frames(1);
  ExpectNear(Shown(), {0, 0, 0});  // the first shot is cut to
  EXPECT_FALSE(blender->IsBlending());

  VirtualCamera* shop = Shot("Shop", 20, {10, 0, 0}, 60.f);
  shop->transform().SetEulerAngles({0, 90, 0});
  Frames(1);  // the change is seen: the glide starts where the camera was
  EXPECT_TRUE(blender->IsBlending());
  ExpectNear(Shown(), {0, 0, 0});
  // The frame before stood at glide time zero, so four steps of 0.125 s make 0.5 s out of 1 s: x
  // goes from 0 to 5, the view from 40 to 50 degrees and the yaw from 0 to 45.
  Frames(4);
  EXPECT_TRUE(blender->IsBlending());
  EXPECT_NEAR(blender->blendTime / blender->blendDuration, 0.5f, 1e-4f);
  ExpectNear(Shown(), {5, 0, 0});
  EXPECT_NEAR(camera->fieldOfView, 50.f, 1e-3f);
  EXPECT_NEAR(camera->transform().eulerAngles().y, 45.f, 1e-2f);  // slerp half way
  // Four more steps reach 1 s exactly. A frame time that rounds in binary could fall just short
  // here and leave the glide running for one more frame.
  Frames(4);
  EXPECT_FALSE(blender->IsBlending());
  ExpectNear(Shown(), {10, 0, 0});
  EXPECT_FLOAT_EQ(camera->fieldOfView, 60.f);
  // Resting, the camera follows its shot.
  shop->transform().SetPosition({11, 0, 0});
  Frames(1);
  ExpectNear(Shown(), {11, 0, 0});
}

TEST_F(VirtualCameraTest, CustomBlendsChooseTheGlideAndACutIsInstant) {
  CameraBlender* blender = Rig();
  Shot("Game", 10);
  Frames(1);
  // No rules have been set on this rig yet, so this is the empty set that is put back and checked
  // at the end.
  const CameraBlenderSettings before = blender->CustomBlends();
  // The 3 s given with the cut must have no effect, and the rule from Shop to Game must replace
  // the rig's default of 1 s with 0.5 s.
  blender->SetCustomBlends({{{std::string(kAnyCamera), "Shop", {CameraBlendStyle::Cut, 3.f}},
                             {"Shop", "Game", {CameraBlendStyle::Linear, 0.5f}}}});
  VirtualCamera* shop = Shot("Shop", 20, {10, 0, 0});
  Frames(1);
  EXPECT_FALSE(blender->IsBlending());
  ExpectNear(Shown(), {10, 0, 0});
  shop->SetEnabled(false);  // back to Game over half a second
  Frames(1);
  EXPECT_TRUE(blender->IsBlending());
  EXPECT_FLOAT_EQ(blender->blendDuration, 0.5f);
  // Half a second is four steps of 0.125 s, counted after the frame that started the glide.
  Frames(4);
  EXPECT_FALSE(blender->IsBlending());
  ExpectNear(Shown(), {0, 0, 0});
  blender->SetCustomBlends(before);
  EXPECT_TRUE(blender->CustomBlends().customBlends.empty());
}

// A glide has to start from the pose on display and not from the place of a shot; otherwise the
// picture would jump whenever a target vanishes or a newer shot takes over half way.
TEST_F(VirtualCameraTest, WhenTheTargetShotDiesMidGlideTheGlideGoesOnFromWhereItIs) {
  CameraBlender* blender = Rig();
  VirtualCamera* game = Shot("Game", 10);
  Frames(1);
  VirtualCamera* shop = Shot("Shop", 20, {10, 0, 0});
  Frames(5);  // half way: at x = 5
  ExpectNear(Shown(), {5, 0, 0});
  world.Destroy(&shop->gameObject());
  Frames(1);  // a new glide back to Game starts where the camera is
  EXPECT_TRUE(blender->IsBlending());
  ExpectNear(Shown(), {5, 0, 0});
  // The new glide gets a full second of its own: the first half takes x from 5 to 2.5, the second
  // half on to 0.
  Frames(4);
  ExpectNear(Shown(), {2.5f, 0, 0});
  Frames(4);
  ExpectNear(Shown(), {0, 0, 0});
  EXPECT_FALSE(blender->IsBlending());

  // An interrupted glide starts its successor from the blended pose.
  VirtualCamera* far = Shot("Far", 30, {0, 10, 0});
  Frames(5);
  ExpectNear(Shown(), {0, 5, 0});
  // Side takes over while the camera is at (0, 5, 0), half way to Far. Four steps after the
  // starting frame it is half way to (10, 5, 0), so x = 5 and y is unchanged. Starting from Far's
  // own position would give y = 7.5 instead.
  Shot("Side", 40, {10, 5, 0});
  Frames(5);
  ExpectNear(Shown(), {5, 5, 0});

  // With no shot left the camera stays where it was.
  world.Destroy(&game->gameObject());
  world.Destroy(&far->gameObject());
  // Side was not kept in a variable, but with priority 40 it is the live shot, so Live hands it
  // back. It dies in the middle of its glide, which must end the blend as well.
  world.Destroy(&VirtualCamera::Live(world)->gameObject());
  Frames(2);
  EXPECT_FALSE(blender->IsBlending());
  ExpectNear(Shown(), {5, 5, 0});
}

TEST_F(VirtualCameraTest, ABlenderWithoutShotsLeavesTheCameraAloneAndStillTimesABlend) {
  CameraBlender* blender = Rig();
  // Pose and view are set by hand so that a write from the blender while it times the blend would
  // show in the last two checks.
  camera->transform().SetPosition({1, 2, 3});
  camera->fieldOfView = 33.f;
  // A blend started by hand counts time from its first frame, so two frames give 0.25 s. A change
  // of shot differs, as its first frame stays at zero.
  blender->Blend(0.5f);
  Frames(2);
  EXPECT_TRUE(blender->IsBlending());
  EXPECT_FLOAT_EQ(blender->blendTime, 0.25f);
  Frames(2);
  EXPECT_FALSE(blender->IsBlending());
  ExpectNear(Shown(), {1, 2, 3});
  EXPECT_FLOAT_EQ(camera->fieldOfView, 33.f);
}

TEST_F(VirtualCameraTest, StagesFollowAndAimAtTheirTargetsAndADeadTargetReadsAsNone) {
  // A square screen has an aspect of 1, so the horizontal half angle equals the vertical one and
  // the tangent check further down needs no correction.
  world.screen().Resize(1000, 1000);
  GameObject* bomb = world.CreateObject("Bomb");
  bomb->transform().SetPosition({0, 0, 10});
  VirtualCamera* v = Shot("Shot", 10);
  // Zero damping on both stages lets them reach their goal within a single frame, so exact
  // positions can be compared.
  v->body = {BodyKind::Transposer, {0, 0, -5}, 0.f};
  v->aim = {AimKind::Composer, 0.f, {0, 0}};
  v->SetFollow(bomb);
  v->SetLookAt(bomb);
  // Moved after the targets were set, to show that the stages read the target's place as the frame
  // runs: (3, 0, 10) plus the offset (0, 0, -5) gives (3, 0, 5), looking straight along +z.
  bomb->transform().SetPosition({3, 0, 10});
  Frames(1);
  ExpectNear(v->transform().position(), {3, 0, 5});
  ExpectNear(v->transform().forward(), {0, 0, 1});

  // An offset on screen: the target shows a quarter of the view right of centre.
  v->body.kind = BodyKind::None;
  v->transform().SetPosition({0, 0, 0});
  v->aim.screenOffset = {0.25f, 0.f};
  Frames(1);
  // In the shot's own space x / z is the tangent of the angle off centre. A quarter of the full
  // width is half of the half width, so with a 40 degree view the ratio is 0.5 * tan(20 degrees),
  // about 0.182.
  const glm::vec3 local = v->transform().InverseTransformPoint(bomb->transform().position());
  const float tanHalf = std::tan(glm::radians(20.f));
  EXPECT_NEAR(local.x / local.z, 0.5f * tanHalf, 1e-4f);
  EXPECT_NEAR(local.y / local.z, 0.f, 1e-4f);

  // Damped, a new target is approached, not jumped to.
  v->aim.damping = 1.f;
  v->aim.screenOffset = {};
  const float before = v->transform().forward().x;
  bomb->transform().SetPosition({-10, 0, 0});
  // The target now lies along -x from the shot at the origin, so an undamped aim would give a
  // forward x of -1. One damped frame has to turn that way but stop short of -0.9.
  Frames(1);
  EXPECT_LT(v->transform().forward().x, before);
  EXPECT_GT(v->transform().forward().x, -0.9f);

  world.Destroy(bomb);
  Frames(1);
  EXPECT_EQ(v->lookAtTarget(), nullptr);
  EXPECT_EQ(v->followTarget(), nullptr);
  const glm::quat resting = v->transform().rotation();
  Frames(2);
  // A quaternion and its negation describe the same rotation, so the absolute value of the dot
  // product is compared with 1.
  EXPECT_FLOAT_EQ(std::abs(glm::dot(resting, v->transform().rotation())), 1.f);
}

TEST_F(VirtualCameraTest, CopyFromTakesLensLookAtPoseAndStagesOfTheSameKindOnly) {
  GameObject* bomb = world.CreateObject("Bomb");
  VirtualCamera* source = Shot("Source", 10, {1, 2, 3});
  source->transform().SetEulerAngles({10, 20, 0});
  // The values stand for field of view, orthographic size, near plane, far plane, dutch and the
  // orthographic flag, in that order.
  source->lens = {55.f, 7.f, 0.5f, 300.f, 12.f, true};
  source->SetLookAt(bomb);
  // Damping and offsets here differ from those given to the target below, so a copied value cannot
  // be mistaken for one that was already there.
  source->aim = {AimKind::None, 0.25f, {0.1f, 0.2f}};
  source->body = {BodyKind::Transposer, {0, 1, -4}, 2.f};

  VirtualCamera* target = Shot("Target", 5);
  target->aim = {AimKind::Composer, 0.75f, {0.f, 0.f}};
  target->body = {BodyKind::Transposer, {0, 0, -1}, 0.f};
  target->CopyFrom(*source);

  EXPECT_EQ(target->lookAtTarget(), &bomb->transform());
  EXPECT_FLOAT_EQ(target->lens.fieldOfView, 55.f);
  EXPECT_FLOAT_EQ(target->lens.orthographicSize, 7.f);
  EXPECT_FLOAT_EQ(target->lens.nearClipPlane, 0.5f);
  EXPECT_FLOAT_EQ(target->lens.farClipPlane, 300.f);
  EXPECT_FLOAT_EQ(target->lens.dutch, 12.f);
  EXPECT_TRUE(target->lens.orthographic);
  ExpectNear(target->transform().position(), {1, 2, 3});
  ExpectNear(target->transform().eulerAngles(), {10, 20, 0}, 1e-3f);
  // Same kind (Transposer): copied. Different kind (Composer vs None): left alone.
  ExpectNear(target->body.followOffset, {0, 1, -4});
  EXPECT_FLOAT_EQ(target->body.damping, 2.f);
  EXPECT_EQ(target->aim.kind, AimKind::Composer);
  EXPECT_FLOAT_EQ(target->aim.damping, 0.75f);
  EXPECT_FLOAT_EQ(target->aim.screenOffset.x, 0.f);
  EXPECT_EQ(target->priority, 5);  // the shot's standing is not part of it
}

TEST(VirtualCameraDataTest, ScenesDeclareShotsAndBlendsAndBrokenValuesAreLocated) {
  test::TempDir dir;
  ComponentRegistry registry;
  RegisterEngineComponents(registry);
  AssetLibrary library{dir.str(), registry};
  World world;
  // The shot names its targets by the id "bomb", which has to resolve to the Bomb object created
  // in the same instance.
  dir.Write("templates/rig.json", R"({
    "name": "Rig", "children": [
      { "name": "Bomb", "id": "bomb" },
      { "name": "Shop", "components": [ { "type": "VirtualCamera", "priority": 12,
          "lens": {"fieldOfView": 50, "orthographicSize": 3, "nearClipPlane": 0.1, "farClipPlane": 200,
                   "dutch": 5, "orthographic": false},
          "lookAt": {"ref": "bomb"}, "follow": {"ref": "bomb"},
          "aim": {"kind": "Composer", "damping": 0.2, "screenOffset": [0.1, 0]},
          "body": {"kind": "Transposer", "followOffset": [0, 2, -6], "damping": 0.5} } ] },
      { "name": "Main Camera", "components": [ { "type": "Camera" }, { "type": "CameraBlender",
          "defaultBlendDuration": 0.5, "defaultBlend": {"style": "EaseOut", "time": 1.5},
          "customBlends": [ {"from": "**ANY CAMERA**", "to": "Shop", "blend": {"style": "Cut", "time": 0}} ] } ] } ]
  })");
  std::string error;
  GameObject* rig = library.Instantiate(world, "rig", nullptr, &error);
  ASSERT_NE(rig, nullptr) << error;
  auto* shot = rig->transform().Find("Shop")->gameObject().GetComponent<VirtualCamera>();
  EXPECT_EQ(shot->priority, 12);
  EXPECT_FLOAT_EQ(shot->lens.dutch, 5.f);
  EXPECT_EQ(shot->lookAtTarget(), rig->transform().Find("Bomb"));
  EXPECT_EQ(shot->aim.kind, AimKind::Composer);
  EXPECT_EQ(shot->body.kind, BodyKind::Transposer);
  ExpectNear(shot->body.followOffset, {0, 2, -6});
  auto* blender = rig->transform().Find("Main Camera")->gameObject().GetComponent<CameraBlender>();
  EXPECT_EQ(blender->defaultBlend.style, CameraBlendStyle::EaseOut);
  // ASSERT ends the test here on a wrong size, because the next line indexes the list.
  ASSERT_EQ(blender->CustomBlends().customBlends.size(), 1u);
  EXPECT_EQ(blender->CustomBlends().customBlends[0].blend.style, CameraBlendStyle::Cut);

  struct Bad {
    const char* field;
    const char* where;
  };
  // One fault each: an unknown kind, a negative damping, an unknown field name and a reference to
  // an id that does not exist. The second string is the path that the message must contain, so
  // that whoever edits the scene can find the spot.
  const std::vector<Bad> bads = {{R"("aim": {"kind": "Orbit"})", "aim.kind"},
                                 {R"("body": {"damping": -1})", "body.damping"},
                                 {R"("lens": {"fov": 40})", "lens.fov"},
                                 {R"("lookAt": {"ref": "nowhere"})", "lookAt"}};
  for (size_t i = 0; i < bads.size(); ++i) {
    SCOPED_TRACE(bads[i].field);
    const std::string name = "bad" + std::to_string(i);
    // The fragment is spliced into an otherwise valid component, so it is the one thing that can
    // be rejected. A separate template name per case lets the message be matched to its own file.
    dir.Write("templates/" + name + ".json",
              std::string(R"({"name": "B", "components": [ {"type": "VirtualCamera", )") +
                  bads[i].field + "} ] }");
    LogCapture quiet;
    std::string e;
    EXPECT_EQ(library.Instantiate(world, name, nullptr, &e), nullptr);
    EXPECT_NE(e.find("templates/" + name + ".json"), std::string::npos) << e;
    EXPECT_NE(e.find(bads[i].where), std::string::npos) << e;
  }
}

}  // namespace
}  // namespace fw
