// The overlay interface drawn in the window: the toast fades in over the game
// and the dimming layer darkens it while a window is open.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/ui/rect_transform.h"
#include "frame/game_app.h"
#include "meta/ui/notification_panel_view.h"
#include "meta/ui/ui_manager.h"
#include "window/window_fixture.h"

namespace fw::test {
namespace {

int Brightness(const sdl_gl::Image& im, glm::vec2 at) {
  const int x = std::clamp(static_cast<int>(at.x), 0, im.width - 1);
  const int y = std::clamp(im.height - 1 - static_cast<int>(at.y), 0, im.height - 1);
  const std::uint8_t* p = im.At(x, y);
  return p[0] + p[1] + p[2];
}

class OverlayTest : public WindowFixture {};

TEST_F(OverlayTest, ToastAndDimmingLayerShowOnScreen) {
  Open(540, 960);
  UntilBomb();
  CloseInstructions();
  UIManager* ui = game->game().uiManager();
  ASSERT_NE(ui, nullptr);
  auto* toast = dynamic_cast<NotificationPanelView*>(ui->FindOpenView("NotificationPanel"));
  ASSERT_NE(toast, nullptr);
  Transform* found = toast->transform().Find("Toast/Background");
  ASSERT_NE(found, nullptr);
  GameObject* background = &found->gameObject();
  auto props = std::make_shared<NotificationPanelProperties>();
  props->Message = "失误 ";
  toast->m_time = 30.f;
  const sdl_gl::Image before = Shot();
  ui->ShowPanel("NotificationPanel", props);
  Frames(30);
  UiRect r;
  ASSERT_TRUE(UiScreenRect(*background, &r));
  const sdl_gl::Image shown = Shot();
  // Left of the text, inside the dark pill: the toast's navy, not the sky behind.
  const glm::vec2 pill{r.min.x + r.size.x * 0.12f, r.center().y};
  const std::uint8_t* p =
      shown.At(static_cast<int>(pill.x), shown.height - 1 - static_cast<int>(pill.y));
  EXPECT_NEAR(p[0], 0x1E, 12);
  EXPECT_NEAR(p[1], 0x2A, 12);
  EXPECT_NEAR(p[2], 0x44, 12);
  // Its white text is there.
  int white = 0;
  for (int x = static_cast<int>(r.min.x); x < static_cast<int>(r.max().x); ++x)
    for (int y = static_cast<int>(r.min.y); y < static_cast<int>(r.max().y); ++y) {
      const std::uint8_t* q = shown.At(x, shown.height - 1 - y);
      white += q[0] > 225 && q[1] > 225 && q[2] > 225;
    }
  EXPECT_GT(white, 50);

  // The game behind is darkened while the shop is open, and lit again once it closes.
  const glm::vec2 corner{20.f, 940.f};  // top left, where the sky is light
  ui->ShowWindow("ShopWindowId");
  Frames(3);
  EXPECT_LT(Brightness(Shot(), corner), Brightness(before, corner) * 7 / 10);
  ui->CloseWindow("ShopWindowId");
  Frames(3);
  EXPECT_NEAR(Brightness(Shot(), corner), Brightness(before, corner), 12);
}

}  // namespace
}  // namespace fw::test
