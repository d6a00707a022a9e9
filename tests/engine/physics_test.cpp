/*
 * Casts rays at boxes and spheres placed in a World and checks which collider is hit, how far
 * away, where and with what normal. The fixture holds a World and its Physics service; its helpers
 * place the shapes. Many casts start at z = -20 and run along +Z, so the expected distance is the
 * z of the front face plus 20. Other tests move, disable or destroy colliders between casts to see
 * that the next result follows the change.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/sphere_collider.h"
#include "support/expect_near.h"

namespace fw {
namespace {

constexpr float kEps = 1e-4f;

using test::ExpectNear;  // within kEps by default

class PhysicsTest : public ::testing::Test {
 protected:
  World world;
  // Declared after world, because members are initialised in order of declaration and this one
  // needs a built world.
  Physics& physics = Physics::Of(world);

  // The collider's default size is one unit, so scale is also the box's full size in world units:
  // scale 1 at z = 5 puts the front face at 4.5.
  BoxCollider* Box(const char* name, const glm::vec3& pos, const glm::vec3& scale = glm::vec3(1.f),
                   const glm::vec3& euler = glm::vec3(0.f)) {
    GameObject* o = world.CreateObject(name);
    o->transform().SetPosition(pos);
    o->transform().SetLocalScale(scale);
    o->transform().SetEulerAngles(euler);
    return o->AddComponent<BoxCollider>();
  }
  SphereCollider* Sphere(const char* name, const glm::vec3& pos, float radius = 0.5f,
                         const glm::vec3& scale = glm::vec3(1.f)) {
    GameObject* o = world.CreateObject(name);
    o->transform().SetPosition(pos);
    o->transform().SetLocalScale(scale);
    auto* s = o->AddComponent<SphereCollider>();
    s->radius = radius;
    return s;
  }
  // Down +Z from the origin plane at (x, y).
  static Ray Forward(float x = 0.f, float y = 0.f) { return Ray({x, y, -20.f}, {0, 0, 1}); }

  // Keeps RaycastAll's order, so comparing the result with a list checks near-to-far order as well
  // as membership.
  std::vector<Collider*> HitColliders(const Ray& ray, int mask = Physics::DefaultRaycastLayers) {
    std::vector<Collider*> out;
    for (const RaycastHit& h : physics.RaycastAll(ray, Physics::kInfinity, mask))
      out.push_back(h.collider);
    return out;
  }
};

TEST_F(PhysicsTest, NearestHitWinsAndRaycastAllIsSortedByDistance) {
  // Created far to near, so registry order is not distance order.
  SphereCollider* far = Sphere("far", {0, 0, 10});
  BoxCollider* mid = Box("mid", {0, 0, 5});
  SphereCollider* near = Sphere("near", {0, 0, 0}, 1.f);
  Box("aside", {5, 0, -5});

  RaycastHit hit;
  ASSERT_TRUE(physics.Raycast(Forward(), &hit));
  EXPECT_EQ(hit.collider, near);
  EXPECT_EQ(hit.transform, &near->transform());
  // The sphere's front is at z = -1, 19 from the start at -20. The box's is at 4.5 and the far
  // sphere's at 9.5, giving 24.5 and 29.5 below.
  EXPECT_NEAR(hit.distance, 19.f, kEps);
  ExpectNear(hit.point, {0, 0, -1});
  ExpectNear(hit.normal, {0, 0, -1});

  const auto all = physics.RaycastAll(Forward());
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].collider, near);
  EXPECT_EQ(all[1].collider, mid);
  EXPECT_EQ(all[2].collider, far);
  EXPECT_NEAR(all[1].distance, 24.5f, kEps);
  EXPECT_NEAR(all[2].distance, 29.5f, kEps);
  EXPECT_TRUE(physics.Raycast(Forward(), nullptr));  // a null hit is allowed
  // At x = 3 the ray passes between the shapes on the axis and the aside box, which starts at x =
  // 4.5.
  EXPECT_FALSE(physics.Raycast(Forward(3.f), &hit));
}

TEST_F(PhysicsTest, LayerMasksAndTheIgnoreRaycastLayer) {
  BoxCollider* ignored = Box("ignored", {0, 0, 0});
  ignored->gameObject().SetLayer(Layers::IgnoreRaycast);
  BoxCollider* eight = Box("eight", {0, 0, 5});
  eight->gameObject().SetLayer(8);
  BoxCollider* plain = Box("plain", {0, 0, 10});
  BoxCollider* top = Box("top", {0, 0, 15});
  top->gameObject().SetLayer(31);

  EXPECT_EQ(HitColliders(Forward()), (std::vector<Collider*>{eight, plain, top}));
  EXPECT_EQ(HitColliders(Forward(), Physics::AllLayers),
            (std::vector<Collider*>{ignored, eight, plain, top}));
  EXPECT_EQ(HitColliders(Forward(), 1 << 8), (std::vector<Collider*>{eight}));
  // Layer 31 is the sign bit of an int, so the shift is done unsigned and the mask comes out
  // negative; it must still select that layer.
  EXPECT_EQ(HitColliders(Forward(), static_cast<int>(1u << 31)), (std::vector<Collider*>{top}));
  EXPECT_TRUE(HitColliders(Forward(), 0).empty());

  RaycastHit hit;
  ASSERT_TRUE(physics.Raycast(Forward(), &hit, Physics::kInfinity, Physics::AllLayers));
  EXPECT_EQ(hit.collider, ignored);
  ASSERT_TRUE(physics.Raycast(Forward(), &hit));
  EXPECT_EQ(hit.collider, eight);
}

TEST_F(PhysicsTest, DisabledInactiveAndDestroyedCollidersAreSkippedUntilBack) {
  BoxCollider* disabled = Box("disabled", {0, 0, 0});
  GameObject* parent = world.CreateObject("parent");
  SphereCollider* child = Sphere("child", {0, 0, 5});
  child->transform().SetParent(&parent->transform());
  BoxCollider* doomed = Box("doomed", {0, 0, 10});
  BoxCollider* last = Box("last", {0, 0, 15});

  disabled->SetEnabled(false);
  parent->SetActive(false);
  world.Destroy(&doomed->gameObject());
  // Destruction only happens at the end of the frame; the cast must not
  // wait for it.
  EXPECT_EQ(HitColliders(Forward()), (std::vector<Collider*>{last}));
  EXPECT_FALSE(disabled->Raycast(Forward(), Physics::kInfinity, nullptr));

  world.Frame(1.f / 60.f);
  EXPECT_EQ(HitColliders(Forward()), (std::vector<Collider*>{last}));
  EXPECT_EQ(physics.colliderCount(), 1);

  // Back on, each exactly once, after toggling more than once.
  disabled->SetEnabled(true);
  // A second activation must not register the child twice, which would show as a repeated entry
  // and a count of 4.
  parent->SetActive(true);
  parent->SetActive(false);
  parent->SetActive(true);
  EXPECT_EQ(HitColliders(Forward()), (std::vector<Collider*>{disabled, child, last}));
  EXPECT_EQ(physics.colliderCount(), 3);

  // This destroys just the sphere component, the next line a whole object at once; either way the
  // collider must go.
  world.Destroy(child);
  world.DestroyImmediate(&last->gameObject());
  world.Frame(1.f / 60.f);
  EXPECT_EQ(HitColliders(Forward()), (std::vector<Collider*>{disabled}));
  EXPECT_EQ(physics.colliderCount(), 1);
}

TEST_F(PhysicsTest, CollidersEnabledInsideABatchRegisterWhenItEnds) {
  {
    World::LifecycleBatch batch(world);
    Box("box", {0, 0, 0});
    EXPECT_FALSE(physics.Raycast(Forward(), nullptr));
  }
  EXPECT_TRUE(physics.Raycast(Forward(), nullptr));
}

// The box's own axes after 45 degrees about Y: u = local +X, w = local +Z.
TEST_F(PhysicsTest, RotatedUnevenlyScaledBoxHitsTheRightFace) {
  BoxCollider* box = Box("box", {0, 0, 10}, {2, 1, 4}, {0, 45, 0});
  const float s = std::sqrt(0.5f);
  const glm::vec3 u(s, 0, -s), w(s, 0, s);

  struct Case {
    Ray ray;
    float distance;
    glm::vec3 normal;
  };
  // Half extents in world units: 1 along u, 0.5 along y, 2 along w.
  const Case cases[] = {
      // Along +Z through the centre: enters through the +u face, sqrt(2) before it.
      {Ray({0, 0, 0}, {0, 0, 1}), 10.f - std::sqrt(2.f), u},
      // Straight at the -w face along +w.
      {Ray(glm::vec3(0, 0, 10) - w * 7.f, w), 5.f, -w},
      // Down onto the top, off-centre within the face.
      {Ray(glm::vec3(0, 6, 10) + u * 0.5f + w * 1.5f, {0, -1, 0}), 5.5f, {0, 1, 0}},
      // Along -u into the +u face.
      {Ray(glm::vec3(0, 0.25f, 10) + u * 3.f, -u), 2.f, u},
  };
  for (const Case& c : cases) {
    RaycastHit hit;
    ASSERT_TRUE(physics.Raycast(c.ray, &hit)) << c.ray.origin.x << "," << c.ray.origin.z;
    EXPECT_EQ(hit.collider, box);
    EXPECT_NEAR(hit.distance, c.distance, kEps);
    ExpectNear(hit.normal, c.normal);
    ExpectNear(hit.point, c.ray.GetPoint(c.distance));
  }
  // Each horizontal half extent of the world AABB is (1 + 2) * sqrt(0.5) = 2.12, the sum of both
  // half sizes projected on that axis.
  const Bounds b = box->bounds();
  ExpectNear(b.center, {0, 0, 10});
  ExpectNear(b.extents, {1.5f * std::sqrt(2.f), 0.5f, 1.5f * std::sqrt(2.f)});
  // Through a corner of the world AABB that the turned box does not fill.
  EXPECT_FALSE(physics.Raycast(Ray({1.9f, -10, 11.9f}, {0, 1, 0}), nullptr));
  // An offset of (0.5, 0.5) is 0.71 along w, within the half size 2. The previous ray's (1.9, 1.9)
  // is 2.69 along w: outside the box, though inside the AABB's 2.12.
  EXPECT_TRUE(physics.Raycast(Ray({0.5f, -10, 10.5f}, {0, 1, 0}), nullptr));
}

// A turned child under an unevenly scaled parent is sheared in world space;
// the cast must still agree with point-in-box tests along the ray.
TEST_F(PhysicsTest, ShearedBoxAgreesWithMarchingAlongTheRay) {
  GameObject* parent = world.CreateObject("parent");
  parent->transform().SetLocalScale({3, 1, 0.5f});
  parent->transform().SetPosition({1, 2, 3});
  BoxCollider* box = Box("box", {0, 0, 0});
  box->transform().SetParent(&parent->transform(), false);
  box->transform().SetLocalEulerAngles({10, 30, 20});
  box->center = {0.2f, -0.1f, 0.3f};
  box->size = {1.5f, 2.f, 1.f};

  // In local space the box is axis-aligned whatever the shear, so three comparisons give a
  // reference answer without using the cast.
  auto inside = [&](const glm::vec3& p) {
    const glm::vec3 l = glm::abs(box->transform().InverseTransformPoint(p) - box->center);
    return l.x <= box->size.x / 2 && l.y <= box->size.y / 2 && l.z <= box->size.z / 2;
  };
  const glm::vec3 target(1.2f, 1.8f, 3.1f);
  const glm::vec3 origins[] = {{-6, 2, 3}, {1, 9, 0}, {4, -3, 8}, {1, 2, -5}, {7, 5, 1}};
  for (const glm::vec3& o : origins) {
    const Ray ray(o, target - o);
    float marched = -1.f;
    // The first inside sample overshoots the surface by at most one step of 0.001, apart from
    // rounding, which the tolerance of 0.002 below covers.
    for (float t = 0.f; t < 20.f; t += 1e-3f)
      if (inside(ray.GetPoint(t))) {
        marched = t;
        break;
      }
    ASSERT_GT(marched, 0.f);
    RaycastHit hit;
    ASSERT_TRUE(physics.Raycast(ray, &hit));
    EXPECT_NEAR(hit.distance, marched, 2e-3f);
    // The normal is perpendicular to the face that was hit (found from the
    // local hit point) and points out of the box.
    const glm::vec3 local = box->transform().InverseTransformPoint(hit.point) - box->center;
    int face = 0;
    for (int i = 1; i < 3; ++i)
      if (std::abs(std::abs(local[i]) - box->size[i] / 2) <
          std::abs(std::abs(local[face]) - box->size[face] / 2))
        face = i;
    // Shear does not keep right angles, so the face axis itself, once transformed, need not be the
    // normal. The two edge directions lying in the face do stay in it, and the normal must be
    // perpendicular to both.
    for (int i = 0; i < 3; ++i) {
      if (i == face) continue;
      glm::vec3 edge(0.f);
      edge[i] = 1.f;
      EXPECT_NEAR(glm::dot(hit.normal, glm::normalize(box->transform().TransformVector(edge))), 0.f,
                  1e-4f);
    }
    // Stepping 0.01 each way along the normal must leave the box on one side and enter it on the
    // other, which fixes the normal's sign.
    EXPECT_FALSE(inside(hit.point + hit.normal * 1e-2f));
    EXPECT_TRUE(inside(hit.point - hit.normal * 1e-2f));
    EXPECT_LT(glm::dot(hit.normal, ray.direction), 0.f);
  }
}

TEST_F(PhysicsTest, ScaledSphereUsesTheLargestScaleComponent) {
  struct Case {
    glm::vec3 scale;
    float radius;
    float worldRadius;
  };
  // The magnitude counts, not the sign: scale -4 with radius 0.5 gives 4 * 0.5 = 2. A radius of
  // zero gives a sphere that cannot be hit.
  const Case cases[] = {{{1, 3, 2}, 0.5f, 1.5f}, {{-4, 1, 1}, 0.5f, 2.f}, {{2, 2, 2}, 0.f, 0.f}};
  for (const Case& c : cases) {
    World w;
    GameObject* o = w.CreateObject("s");
    o->transform().SetLocalScale(c.scale);
    o->transform().SetPosition({0, 0, 10});
    auto* s = o->AddComponent<SphereCollider>();
    s->radius = c.radius;
    s->center = {0, 0, 1};  // scaled with the object
    // The offset uses the z scale alone while the radius uses the largest: in the first case the
    // centre is at 12, the radius 1.5 and the distance 10.5.
    const float centreZ = 10.f + c.scale.z;
    EXPECT_NEAR(s->worldRadius(), c.worldRadius, kEps);
    RaycastHit hit;
    const bool got = Physics::Of(w).Raycast(Ray({0, 0, 0}, {0, 0, 1}), &hit);
    if (c.worldRadius == 0.f) {
      EXPECT_FALSE(got);
      continue;
    }
    ASSERT_TRUE(got);
    EXPECT_NEAR(hit.distance, centreZ - c.worldRadius, kEps);
    ExpectNear(hit.normal, {0, 0, -1});
    // Off axis: the normal points from the centre through the hit point.
    ASSERT_TRUE(Physics::Of(w).Raycast(Ray({c.worldRadius * 0.6f, 0, 0}, {0, 0, 1}), &hit));
    // Starting 0.6 radii off axis, the hit lies sqrt(1 - 0.36) = 0.8 radii before the centre.
    ExpectNear(hit.normal, {0.6f, 0, -0.8f});
    ExpectNear(s->bounds().extents, glm::vec3(c.worldRadius));
  }
}

TEST_F(PhysicsTest, MaxDistanceLimitsTheReach) {
  Box("box", {0, 0, 0});  // front face 19.5 from the ray origin
  Sphere("sphere", {0, 0, 5});
  RaycastHit hit;
  EXPECT_FALSE(physics.Raycast(Forward(), &hit, 19.4f));
  EXPECT_TRUE(physics.Raycast(Forward(), &hit, 19.6f));
  EXPECT_EQ(physics.RaycastAll(Forward(), 24.4f).size(), 1u);
  EXPECT_EQ(physics.RaycastAll(Forward(), 24.6f).size(), 2u);
  // Zero, negative and NaN limits mean no reach at all, not an unlimited one.
  EXPECT_FALSE(physics.Raycast(Forward(), &hit, 0.f));
  EXPECT_FALSE(physics.Raycast(Forward(), &hit, -1.f));
  EXPECT_FALSE(physics.Raycast(Forward(), &hit, std::nanf("")));
}

TEST_F(PhysicsTest, RayFromInsideMissesThatColliderButHitsOthers) {
  BoxCollider* box = Box("box", {0, 0, 0}, {2, 2, 2}, {0, 30, 0});
  SphereCollider* sphere = Sphere("sphere", {0, 0, 10}, 2.f);
  BoxCollider* beyond = Box("beyond", {0, 0, 20});

  // An origin inside the shape gives no hit on the way out, whichever way the ray points.
  for (const glm::vec3& dir : {glm::vec3(0, 0, 1), glm::vec3(0, 0, -1), glm::vec3(0, 1, 0)})
    EXPECT_FALSE(box->Raycast(Ray({0.2f, 0.1f, 0}, dir), Physics::kInfinity, nullptr));
  EXPECT_FALSE(sphere->Raycast(Ray({0, 0, 10.5f}, {1, 0, 0}), Physics::kInfinity, nullptr));

  EXPECT_EQ(HitColliders(Ray({0.2f, 0.1f, 0}, {0, 0, 1})),
            (std::vector<Collider*>{sphere, beyond}));
  // The sphere spans z = 8 to 12, so 10.5 is inside it and the cast goes on to the box behind.
  EXPECT_EQ(HitColliders(Ray({0, 0, 10.5f}, {0, 0, 1})), (std::vector<Collider*>{beyond}));
  // A ray leaving the sphere's surface outwards misses it; one entering hits at 0.
  EXPECT_FALSE(sphere->Raycast(Ray({0, 0, 12}, {0, 0, 1}), Physics::kInfinity, nullptr));
  RaycastHit hit;
  ASSERT_TRUE(sphere->Raycast(Ray({0, 0, 8}, {0, 0, 1}), Physics::kInfinity, &hit));
  EXPECT_NEAR(hit.distance, 0.f, kEps);
}

TEST_F(PhysicsTest, UnusableRaysAndDegenerateShapesHitNothing) {
  // Zero height: the ray at y = 0 runs within its plane, and the casts below must pass on to the
  // box at z = 5.
  BoxCollider* flat = Box("flat", {0, 0, 0}, {1, 0, 1});
  Box("box", {0, 0, 5});
  RaycastHit hit;
  EXPECT_FALSE(physics.Raycast(Ray({0, 0, -20}, {0, 0, 0}), &hit));
  Ray handWritten;
  handWritten.origin = {0, 0, -20};
  handWritten.direction = {0, 0, 4};  // not unit length: distances stay in world units
  ASSERT_TRUE(physics.Raycast(handWritten, &hit));
  EXPECT_NEAR(hit.distance, 24.5f, kEps);
  // A NaN in the direction, like the infinite origin below, must give a miss rather than a NaN
  // distance.
  handWritten.direction = {std::nanf(""), 0, 1};
  EXPECT_FALSE(physics.Raycast(handWritten, &hit));
  EXPECT_TRUE(physics.RaycastAll(handWritten).empty());
  EXPECT_FALSE(physics.Raycast(Ray({INFINITY, 0, 0}, {0, 0, 1}), &hit));
  EXPECT_FALSE(flat->Raycast(Forward(), Physics::kInfinity, &hit));
}

TEST_F(PhysicsTest, MovingAColliderMovesWhatTheRayHits) {
  BoxCollider* box = Box("box", {0, 0, 0});
  RaycastHit hit;
  ASSERT_TRUE(physics.Raycast(Forward(), &hit));
  GameObject* parent = world.CreateObject("parent");
  box->transform().SetParent(&parent->transform());
  // Nothing here tells the physics about the move, so a cast has to use the current world
  // transform: front face 5 - 0.5 = 4.5, distance 24.5.
  parent->transform().SetPosition({0, 0, 5});  // only the ancestor moves
  ASSERT_TRUE(physics.Raycast(Forward(), &hit));
  EXPECT_NEAR(hit.distance, 24.5f, kEps);
  box->size = {1, 1, 3};
  ASSERT_TRUE(physics.Raycast(Forward(), &hit));
  EXPECT_NEAR(hit.distance, 23.5f, kEps);
}

TEST(PhysicsWorlds, EachWorldHasItsOwnColliders) {
  World a, b;
  a.CreateObject("box")->AddComponent<BoxCollider>();
  EXPECT_NE(&Physics::Of(a), &Physics::Of(b));
  EXPECT_EQ(a.GetService<Physics>(), &Physics::Of(a));
  // The same ray in both worlds hits only where the box was made.
  EXPECT_TRUE(Physics::Of(a).Raycast(Ray({0, 0, -5}, {0, 0, 1}), nullptr));
  EXPECT_FALSE(Physics::Of(b).Raycast(Ray({0, 0, -5}, {0, 0, 1}), nullptr));
}

}  // namespace
}  // namespace fw
