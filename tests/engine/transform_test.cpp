/*
 * Builds small object trees in a World and checks how transforms combine down the tree, what
 * reparenting keeps or changes, and how lookup, sibling order and activity follow the hierarchy.
 * The references used here point into objects the World created, so each test keeps its World
 * alive throughout.
 */
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "engine/core/world.h"
#include "support/expect_near.h"

namespace fw {
namespace {

using test::ExpectNear;

TEST(TransformTest, WorldPoseComposesParentTranslationRotationAndScale) {
  World w;
  Transform& parent = w.CreateObject("p")->transform();
  Transform& child = w.CreateObject("c", &parent)->transform();
  parent.SetLocalPosition({10, 0, 0});
  parent.SetLocalEulerAngles({0, 90, 0});  // +Z turns to +X
  parent.SetLocalScale({2, 2, 2});
  child.SetLocalPosition({0, 0, 1});
  // Scale, then rotation, then translation: (0, 0, 1) doubles to (0, 0, 2), turns to (2, 0, 0) and
  // moves to (12, 0, 0).
  ExpectNear(child.position(), {12, 0, 0});
  ExpectNear(child.forward(), {1, 0, 0});
  ExpectNear(child.lossyScale(), {2, 2, 2});
  ExpectNear(parent.InverseTransformPoint(child.position()), {0, 0, 1});

  child.SetPosition({10, 4, 0});
  // The way back undoes these in reverse: less the parent's position it is (0, 4, 0), which the
  // turn about Y leaves alone, and halving gives (0, 2, 0).
  ExpectNear(child.localPosition(), {0, 2, 0});
}

TEST(TransformTest, ReparentingKeepsWorldPoseOnlyWhenAsked) {
  World w;
  Transform& a = w.CreateObject("a")->transform();
  Transform& b = w.CreateObject("b")->transform();
  Transform& c = w.CreateObject("c")->transform();
  a.SetLocalPosition({1, 2, 3});
  a.SetLocalEulerAngles({0, 0, 30});
  b.SetLocalPosition({-5, 0, 0});
  b.SetLocalEulerAngles({0, 45, 0});
  b.SetLocalScale({2, 1, 1});
  c.SetLocalPosition({1, 1, 1});

  const glm::vec3 before = c.position();
  c.SetParent(&b, true);
  ExpectNear(c.position(), before);
  const glm::vec3 local = c.localPosition();
  // With false the local numbers stay as they are and the world position changes to suit the new
  // parent.
  c.SetParent(&a, false);
  ExpectNear(c.localPosition(), local);
  ExpectNear(c.position(), a.TransformPoint(local));

  a.SetParent(&c);  // would make a cycle: refused
  EXPECT_EQ(a.parent(), nullptr);
}

TEST(TransformTest, EulerAnglesRoundTripAndHierarchyQueries) {
  for (glm::vec3 e : {glm::vec3{10, 20, 30}, glm::vec3{0, 270, 0}, glm::vec3{350, 5, 180}}) {
    const glm::quat q = EulerToQuat(e);
    const glm::quat back = EulerToQuat(QuatToEuler(q));
    // q and -q are the same rotation, hence the absolute dot product. Angles are not compared
    // directly, since different triples can describe one rotation.
    EXPECT_NEAR(std::abs(glm::dot(q, back)), 1.f, 1e-4f);
  }
  World w;
  Transform& root = w.CreateObject("Bomb")->transform();
  Transform& face = w.CreateObject("Face", &root)->transform();
  Transform& wire = w.CreateObject("Wire", &face)->transform();
  // The path is relative to the object searched from, whose own name is left out.
  EXPECT_EQ(root.Find("Face/Wire"), &wire);
  EXPECT_EQ(root.Find("Face/Nope"), nullptr);
  EXPECT_TRUE(wire.IsChildOf(&root));
  EXPECT_EQ(wire.root(), &root);
  Transform& second = w.CreateObject("Second", &root)->transform();
  second.SetAsFirstSibling();
  EXPECT_EQ(root.GetChild(0), &second);
  EXPECT_EQ(face.GetSiblingIndex(), 1);
}

TEST(TransformTest, ActivityFollowsTheHierarchy) {
  World w;
  GameObject* a = w.CreateObject("a");
  GameObject* b = w.CreateObject("b", &a->transform());
  GameObject* loose = w.CreateObject("loose");
  a->SetActive(false);
  EXPECT_FALSE(b->activeInHierarchy());
  EXPECT_TRUE(b->activeSelf());
  // Nothing touches loose's own flag: it goes inactive through a, two levels up, and is active
  // again once detached.
  loose->transform().SetParent(&b->transform());
  EXPECT_FALSE(loose->activeInHierarchy());
  loose->transform().SetParent(nullptr);
  EXPECT_TRUE(loose->activeInHierarchy());
}

}  // namespace
}  // namespace fw
