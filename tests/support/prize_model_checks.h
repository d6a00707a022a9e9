#pragma once
// Checks that a prize is shown as its model: on the prize layer, drawn by an
// enabled overlay camera that sees that layer, and landing inside the
// interface rectangle of its card.
#include <gtest/gtest.h>

#include "engine/camera/camera.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/rect_transform.h"
#include "meta/gifts.h"

namespace fw::test {

inline void ExpectPrizeModelInItsCard(World& world, UI3DObject& view) {
  GameObject* model = view.GetTargetTransform();
  ASSERT_NE(model, nullptr) << "no model shown";
  EXPECT_TRUE(model->activeInHierarchy());
  const int layer = Layers::Index(world, Layers::UI3D);
  ASSERT_GE(layer, 0) << "the prize layer is not registered";
  for (MeshRenderer* r : model->GetComponentsInChildren<MeshRenderer>(true))
    EXPECT_EQ(r->gameObject().layer(), layer) << r->gameObject().name();
  ASSERT_NE(view.m_Camera, nullptr);
  EXPECT_TRUE(view.m_Camera->overlay);
  EXPECT_TRUE(view.m_Camera->isActiveAndEnabled());
  EXPECT_NE(view.m_Camera->cullingMask & (1 << layer), 0);
  UiRect frame;
  ASSERT_NE(view.transform().parent(), nullptr);
  ASSERT_TRUE(UiScreenRect(view.transform().parent()->gameObject(), &frame));
  Bounds b;
  ASSERT_TRUE(UI3DObject::GetObjectBounds(*model, &b));
  const glm::vec2 lo(view.m_Camera->WorldToScreenPoint({b.min().x, b.min().y, b.center.z}));
  const glm::vec2 hi(view.m_Camera->WorldToScreenPoint({b.max().x, b.max().y, b.center.z}));
  const float slack = 0.02f * frame.size.y;  // the turn widens the box a little
  EXPECT_GE(lo.x, frame.min.x - slack);
  EXPECT_GE(lo.y, frame.min.y - slack);
  EXPECT_LE(hi.x, frame.max().x + slack);
  EXPECT_LE(hi.y, frame.max().y + slack);
  EXPECT_GT(hi.y - lo.y, 0.5f * frame.size.y) << "the model does not fill its card";
}

}  // namespace fw::test
