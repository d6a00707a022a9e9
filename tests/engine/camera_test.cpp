/*
 * Checks the camera's conversions between world, viewport and screen against points worked out by
 * hand, against physics raycasts and against its own matrices. Other tests cover widening the
 * field of view on narrow screens and the choice of the main camera as cameras are disabled,
 * retagged and destroyed. The screen belongs to the world and not to a camera, so resizing it
 * changes what every camera in that world computes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/camera/camera.h"
#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "engine/physics/sphere_collider.h"
#include "support/expect_near.h"

namespace fw {
namespace {

using test::ExpectNear;

// One camera setup with the screen it is tried on. The sizes default to a portrait screen, and
// only the landscape entries override them.
struct Pose {
  const char* name;
  glm::vec3 position;
  glm::vec3 euler;
  bool orthographic = false;
  float fieldOfView = 60.f;
  int width = 1080, height = 1920;
};

class CameraTest : public ::testing::Test {
 protected:
  World world;

  // Resizes the world's shared screen before creating the camera, so a second call also changes
  // the aspect of cameras made earlier.
  Camera* MakeCamera(const Pose& pose = {"default", {0, 0, 0}, {0, 0, 0}}) {
    world.screen().Resize(pose.width, pose.height);
    GameObject* o = world.CreateObject(pose.name);
    o->transform().SetPosition(pose.position);
    o->transform().SetEulerAngles(pose.euler);
    auto* cam = o->AddComponent<Camera>();
    cam->orthographic = pose.orthographic;
    cam->fieldOfView = pose.fieldOfView;
    return cam;
  }
};

TEST_F(CameraTest, ScreenIsBottomLeftYUpAndWorldRightShowsOnTheRight) {
  Camera* cam = MakeCamera();
  // Half the view's height at depth 1 for the default field of view of 60 degrees, about 0.577.
  const float t = std::tan(glm::radians(30.f));
  const float aspect = 1080.f / 1920.f;
  EXPECT_FLOAT_EQ(cam->aspect(), aspect);
  ExpectNear(cam->WorldToScreenPoint({0, 0, 10}), {540, 960, 10}, 1e-2f);
  // At depth 10 the half height is about 5.77, so a point that far up lands on the top edge, 1920.
  // The next line scales by the aspect, 0.5625, to about 3.25 and lands on the right edge, 1080.
  ExpectNear(cam->WorldToScreenPoint({0, 10 * t, 10}), {540, 1920, 10}, 1e-2f);
  ExpectNear(cam->WorldToScreenPoint({10 * t * aspect, 0, 10}), {1080, 960, 10}, 1e-2f);
  ExpectNear(cam->WorldToScreenPoint({-4 * t * aspect, -4 * t, 4}), {0, 0, 4}, 1e-2f);
  EXPECT_LT(cam->WorldToScreenPoint({0, 0, -3}).z, 0.f);  // behind the camera

  // Turned to look along +X, the camera's right is world -Z.
  cam->transform().SetEulerAngles({0, 90, 0});
  ExpectNear(cam->WorldToScreenPoint({10, 0, 0}), {540, 960, 10}, 1e-2f);
  EXPECT_GT(cam->WorldToScreenPoint({10, 0, -1}).x, 540.f);
  // Pitched down 90 degrees it looks along -Y with its top towards +Z.
  cam->transform().SetEulerAngles({90, 0, 0});
  ExpectNear(cam->WorldToScreenPoint({0, -5, 0}), {540, 960, 5}, 1e-2f);
  EXPECT_GT(cam->WorldToScreenPoint({0, -5, 1}).y, 960.f);

  cam->transform().SetEulerAngles({0, 0, 0});
  cam->orthographic = true;
  // The size is half the view's height. A point 5 up is on the top edge, and depth does not shrink
  // anything: at 300 the corner is still the corner.
  cam->orthographicSize = 5.f;
  ExpectNear(cam->WorldToScreenPoint({0, 5, 3}), {540, 1920, 3}, 1e-2f);
  ExpectNear(cam->WorldToScreenPoint({-5 * aspect, -5, 300}), {0, 0, 300}, 1e-2f);
}

TEST_F(CameraTest, ScreenAndViewportConversionsFollowTheScreenSize) {
  Camera* cam = MakeCamera();
  // 270 of 1080 and 480 of 1920 are both a quarter. The depth passes through unchanged.
  ExpectNear(cam->ScreenToViewportPoint({270, 480, 5}), {0.25f, 0.25f, 5}, 1e-6f);
  ExpectNear(cam->ViewportToScreenPoint({0.25f, 0.25f, 5}), {270, 480, 5}, 1e-3f);
  ExpectNear(cam->ViewportToScreenPoint({1, 1, 0}), {1080, 1920, 0}, 1e-3f);

  world.screen().Resize(1920, 1080);
  // Nothing is called on the camera after the resize, so it has to read the screen's size afresh
  // each time.
  EXPECT_EQ(cam->pixelRect(), glm::vec4(0, 0, 1920, 1080));
  EXPECT_FLOAT_EQ(cam->aspect(), 16.f / 9.f);
  ExpectNear(cam->ScreenToViewportPoint({960, 270, 1}), {0.5f, 0.25f, 1}, 1e-6f);

  // A zero-sized screen must not divide by zero.
  world.screen().Resize(0, 0);
  const glm::vec3 v = cam->ScreenToViewportPoint({1, 1, 1});
  EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y));
  // The horizontal scale is where the aspect enters the projection, so a division by an empty
  // screen would show here.
  EXPECT_TRUE(std::isfinite(cam->projectionMatrix()[0][0]));
}

const Pose kPoses[] = {
    {"identity", {0, 0, 0}, {0, 0, 0}},
    {"turned", {3, 2, -10}, {20, -30, 0}},
    {"rolled", {-5, 8, 4}, {35, 200, 15}, false, 35.f},
    {"landscape", {1, -2, 3}, {-10, 120, -40}, false, 75.f, 1920, 1080},
    {"orthographic", {1, 1, -5}, {10, 40, 0}, true},
    {"orthographic-rolled", {0, 4, 0}, {60, 0, 90}, true, 60.f, 1920, 1080},
};

// Points in front of a camera, as (x, y) fractions of the half view and a depth.
const glm::vec3 kLocal[] = {
    {0, 0, 2}, {0.9f, -0.8f, 10}, {-0.95f, 0.95f, 50}, {0.3f, 0.6f, 0.5f}, {-0.5f, -0.2f, 300}};

// Runs the full circle: a world point is projected to the screen, and a ray sent back through that
// pixel must hit a tiny sphere placed at the point.
TEST_F(CameraTest, ScreenPointToRayThroughAProjectedPointHitsTheObjectThere) {
  GameObject* target = world.CreateObject("target");
  auto* sphere = target->AddComponent<SphereCollider>();
  sphere->radius = 0.05f;
  for (const Pose& pose : kPoses) {
    Camera* cam = MakeCamera(pose);
    cam->orthographicSize = 4.f;
    const Transform& t = cam->transform();
    const float tanHalf = std::tan(glm::radians(pose.fieldOfView) * 0.5f);
    for (const glm::vec3& l : kLocal) {
      SCOPED_TRACE(std::string(pose.name) + " depth " + std::to_string(l.z));
      // Half the view's height at this depth: fixed at 4 in an orthographic view, growing with
      // depth in perspective. For 60 degrees and depth 10 it is about 5.77, so the fraction 0.9 on
      // a 9:16 screen gives a local x of about 2.92.
      const float halfH = pose.orthographic ? 4.f : l.z * tanHalf;
      const glm::vec3 local(l.x * halfH * cam->aspect(), l.y * halfH, l.z);
      const glm::vec3 p = t.position() + t.rotation() * local;
      target->transform().SetPosition(p);

      const glm::vec3 screen = cam->WorldToScreenPoint(p);
      // The tolerance grows with depth, since float error does: 0.002 at depth 2 and 0.3 at depth
      // 300.
      EXPECT_NEAR(screen.z, l.z, 1e-3f * l.z);
      EXPECT_GE(screen.x, 0.f);
      EXPECT_LE(screen.x, static_cast<float>(pose.width));
      ExpectNear(cam->ScreenToWorldPoint(screen), p, 1e-4f * (1.f + l.z));
      ExpectNear(cam->ViewportToWorldPoint(cam->WorldToViewportPoint(p)), p, 1e-4f * (1.f + l.z));

      const Ray ray = cam->ScreenPointToRay(glm::vec2(screen));
      // Rays start on the near plane, not at the camera.
      EXPECT_NEAR(glm::dot(ray.origin - t.position(), t.forward()), cam->nearClipPlane, 1e-4f);
      const Ray viaViewport = cam->ViewportPointToRay(glm::vec2(cam->WorldToViewportPoint(p)));
      ExpectNear(viaViewport.direction, ray.direction, 1e-5f);
      if (l.z < cam->nearClipPlane) {
        // Nearer than the near plane: nothing to hit in front of the ray.
        EXPECT_FALSE(Physics::Of(world).Raycast(ray, nullptr));
        continue;
      }
      RaycastHit hit;
      ASSERT_TRUE(Physics::Of(world).Raycast(ray, &hit));
      EXPECT_EQ(hit.collider, sphere);
      // The hit lies on the sphere's surface, not at its centre, so it may be one radius away plus
      // a little rounding.
      EXPECT_LT(glm::distance(hit.point, p), 0.05f + 1e-3f);
    }
    world.DestroyImmediate(&cam->gameObject());
  }
}

// Viewport points with known depths go to world space and then through the matrices, where they
// must land at the matching place in GL clip space.
TEST_F(CameraTest, MatricesAgreeWithTheConversionsInGlClipSpace) {
  for (const Pose& pose : kPoses) {
    SCOPED_TRACE(pose.name);
    Camera* cam = MakeCamera(pose);
    cam->nearClipPlane = 0.5f;
    cam->farClipPlane = 200.f;
    const glm::mat4 view = cam->worldToCameraMatrix();
    const glm::mat4 viewProj = cam->projectionMatrix() * view;
    for (const glm::vec3 v : {glm::vec3(0.5f, 0.5f, 0.5f), glm::vec3(0.1f, 0.8f, 7),
                              glm::vec3(0.95f, 0.02f, 200), glm::vec3(0.3f, 0.3f, 42)}) {
      const glm::vec3 p = cam->ViewportToWorldPoint(v);
      const glm::vec4 eye = view * glm::vec4(p, 1.f);
      EXPECT_NEAR(eye.z, -v.z, 1e-3f);  // GL eye space looks down -Z
      const glm::vec4 clip = viewProj * glm::vec4(p, 1.f);
      // The division by w gives the perspective; in an orthographic view w is 1 and it changes
      // nothing.
      const glm::vec3 ndc = glm::vec3(clip) / clip.w;
      // The viewport's 0 to 1 becomes -1 to 1, so 0.1 maps to -0.8.
      EXPECT_NEAR(ndc.x, v.x * 2 - 1, 1e-4f);
      EXPECT_NEAR(ndc.y, v.y * 2 - 1, 1e-4f);
      // The exact comparison works because these depths are the same literals as the near and far
      // planes set above. The near plane maps to -1 and the far plane to 1.
      if (v.z == 0.5f || v.z == 200.f) {
        EXPECT_NEAR(ndc.z, v.z == 0.5f ? -1.f : 1.f, 1e-4f);
      }
      EXPECT_GE(ndc.z, -1.f - 1e-4f);
      EXPECT_LE(ndc.z, 1.f + 1e-4f);
    }
    // The two matrices must undo each other, so their product is the identity. glm indexes the
    // column first.
    const glm::mat4 round = cam->cameraToWorldMatrix() * view;
    for (int c = 0; c < 4; ++c)
      for (int r = 0; r < 4; ++r) EXPECT_NEAR(round[c][r], c == r ? 1.f : 0.f, 1e-5f);
    world.DestroyImmediate(&cam->gameObject());
  }
}

// A screen narrower than the framing gets a larger vertical angle so the framed width still fits;
// wider ones keep the angle. For the tall phone tan(20°) is 0.364, times 1.219 gives 0.444, and
// the angle becomes about 47.8 degrees. A zero or NaN aspect leaves the angle alone, and the
// result stops at 179.
TEST(FitFieldOfViewTest, KeepsTheFramedWidthOnNarrowerScreensOnly) {
  const float framed = 9.f / 16.f;
  struct Case {
    const char* name;
    float fov, framedAspect, aspect, expected;
  } cases[] = {
      {"the framing's own shape", 40.f, framed, 720.f / 1280.f, 40.f},
      {"wider (tablet)", 40.f, framed, 3.f / 4.f, 40.f},
      {"landscape", 40.f, framed, 16.f / 9.f, 40.f},
      // tan(v/2) grows by 2340/1920: the horizontal half-tangent stays.
      {"tall phone 1080x2340", 40.f, framed, 1080.f / 2340.f,
       glm::degrees(2.f * std::atan(std::tan(glm::radians(20.f)) * 2340.f / 1920.f))},
      {"twice as narrow", 60.f, 1.f, 0.5f, glm::degrees(2.f * std::atan(2.f * std::tan(glm::radians(30.f))))},
      {"no framing given", 40.f, 0.f, 0.3f, 40.f},
      {"no screen yet", 40.f, framed, 0.f, 40.f},
      {"not a number", 40.f, std::nanf(""), 0.4f, 40.f},
      {"never past a half turn", 170.f, framed, 0.01f, 179.f},
  };
  for (const Case& c : cases) EXPECT_NEAR(FitFieldOfView(c.fov, c.framedAspect, c.aspect), c.expected, 1e-3f) << c.name;
}

TEST_F(CameraTest, AFittedCameraKeepsTheFramedEdgesOnATallScreen) {
  // A point on the right edge of a 9:16 framing at depth 10 stays on screen
  // at 1080x2340, at the same screen edge; at 9:16 nothing changes.
  Camera* cam = MakeCamera({"fitted", {0, 0, 0}, {0, 0, 0}, false, 40.f, 720, 1280});
  cam->fitAspect = 9.f / 16.f;
  // Half the framed width at depth 10: 10 times 0.364 times 0.5625, about 2.05.
  const float edgeX = 10.f * std::tan(glm::radians(20.f)) * 9.f / 16.f;
  EXPECT_NEAR(cam->EffectiveFieldOfView(), 40.f, 1e-4f);
  EXPECT_NEAR(cam->WorldToScreenPoint({edgeX, 0, 10}).x, 720.f, 0.05f);
  world.screen().Resize(1080, 2340);
  EXPECT_GT(cam->EffectiveFieldOfView(), 40.f);
  EXPECT_NEAR(cam->WorldToScreenPoint({edgeX, 0, 10}).x, 1080.f, 0.05f);
  // A ray back through that screen point meets the same world point.
  const Ray ray = cam->ScreenPointToRay(glm::vec2(1080.f, 1170.f));
  // Stretches the ray until it reaches z = 10. The ray starts on the near plane, so its own z has
  // to be subtracted first.
  const glm::vec3 at = ray.origin + ray.direction * ((10.f - ray.origin.z) / ray.direction.z);
  EXPECT_NEAR(at.x, edgeX, 1e-3f);
  cam->fitAspect = 0.f;  // unfitted, the same point falls off the screen
  EXPECT_GT(cam->WorldToScreenPoint({edgeX, 0, 10}).x, 1080.f);
}

TEST_F(CameraTest, MainIsTheFirstEnabledTaggedCameraAndSurvivesItsDestruction) {
  EXPECT_EQ(Camera::main(world), nullptr);
  // The cameras are made one after another, so they wake in the order of these calls.
  auto make = [&](const char* name, bool tagged) {
    GameObject* o = world.CreateObject(name);
    if (tagged) o->SetTag("MainCamera");
    return o->AddComponent<Camera>();
  };
  Camera* first = make("first", true);
  Camera* untagged = make("untagged", false);
  Camera* second = make("second", true);
  Camera* hidden = make("hidden", true);
  first->SetEnabled(false);
  hidden->gameObject().SetActive(false);
  // A lower depth puts this camera first in the full list although it was created after first. The
  // list includes untagged cameras, while main requires the tag, and a disabled camera or an
  // inactive object is in neither.
  untagged->depth = -1.f;
  EXPECT_EQ(Camera::main(world), second);
  EXPECT_EQ(Camera::allCameras(world), (std::vector<Camera*>{untagged, second}));

  first->SetEnabled(true);  // it woke first, so it comes first again
  EXPECT_EQ(Camera::main(world), first);

  world.Destroy(&first->gameObject());
  // Destroy removes the object only later, but a camera marked for destruction is passed over
  // straight away.
  EXPECT_EQ(Camera::main(world), second);  // already, before the frame ends
  world.Frame(1.f / 60.f);
  EXPECT_EQ(Camera::main(world), second);

  second->gameObject().SetTag("Untagged");
  EXPECT_EQ(Camera::main(world), nullptr);
  // With second untagged, the camera whose object becomes active takes over as main.
  hidden->gameObject().SetActive(true);
  EXPECT_EQ(Camera::main(world), hidden);

  world.DestroyImmediate(&hidden->gameObject());
  EXPECT_EQ(Camera::main(world), nullptr);
  // The tag is put back so that the missing component is the only reason main finds nothing.
  second->gameObject().SetTag("MainCamera");
  world.Destroy(second);  // the component alone
  world.Frame(1.f / 60.f);
  EXPECT_EQ(Camera::main(world), nullptr);
  // The object named second still exists, but it no longer has a camera to list.
  EXPECT_EQ(Camera::allCameras(world), (std::vector<Camera*>{untagged}));
}

}  // namespace
}  // namespace fw
