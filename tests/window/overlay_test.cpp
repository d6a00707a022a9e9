// The overlay interface drawn in the window: the toast fades in over the game
// and the dimming layer darkens it while a window is open.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "ads/ad_manager.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_image.h"
#include "root/game_app.h"
#include "game/bomb_game_manager.h"
#include "game/game_screen.h"
#include "screens/extra_life_window.h"
#include "sdk/ads/mediation_overlay.h"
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

int Near(const sdl_gl::Image& im, glm::vec2 at, unsigned rgb) {
  const int x = std::clamp(static_cast<int>(at.x), 0, im.width - 1);
  const int y = std::clamp(im.height - 1 - static_cast<int>(at.y), 0, im.height - 1);
  const std::uint8_t* p = im.At(x, y);
  return std::abs(p[0] - static_cast<int>(rgb >> 16 & 0xFF)) + std::abs(p[1] - static_cast<int>(rgb >> 8 & 0xFF)) +
         std::abs(p[2] - static_cast<int>(rgb & 0xFF));
}

glm::vec2 CenterOf(GameObject& object) {
  UiRect r;
  EXPECT_TRUE(UiScreenRect(object, &r)) << object.name();
  return r.center();
}

// The second-chance offer over the game: the revive button, the ring, then
// the decline button; the video it buys covers the whole screen.
TEST_F(OverlayTest, TheSecondChanceWindowAndItsVideoShowOnScreen) {
  Open(540, 960);
  UntilBomb();
  BombGameManager* gm = game->game().manager();
  ASSERT_NE(gm, nullptr);
  for (int i = 0; i < 120 && !(AdManager::Instance(game->world()) &&
                               AdManager::Instance(game->world())->isRewardedVideoAvailable());
       ++i)
    Frames(1);
  gm->TimeOver();
  Frames(150);
  ExtraLifeWindow& offer = *gm->gameScreen->extraLifeWindow;
  const sdl_gl::Image shown = Shot();
  EXPECT_LT(Near(shown, CenterOf(offer.m_ReviveAdButton->gameObject()) + glm::vec2(60.f, 26.f), 0x2FA862), 40);
  // The ring's top is still filled; the decline button has come.
  GameObject& ring = offer.timerImage->gameObject();
  UiRect r;
  ASSERT_TRUE(UiScreenRect(ring, &r));
  EXPECT_LT(Near(shown, {r.center().x + 3.f, r.max().y - 8.f}, 0xFF7A2F), 40);
  EXPECT_TRUE(offer.m_ReviveNoThanksButton->gameObject().activeInHierarchy());

  offer.Use();
  Frames(2);
  auto* ad = game->world().FindObjectOfType<sdk::MediationOverlay>();
  ASSERT_NE(ad, nullptr);
  const sdl_gl::Image video = Shot();
  EXPECT_LT(Near(video, {20.f, 480.f}, 0x101624), 30);  // the whole screen is the ad's
  Transform* art = ad->fullScreen()->transform().Find("Art/Inner");
  ASSERT_NE(art, nullptr);
  UiRect a;
  ASSERT_TRUE(UiScreenRect(art->gameObject(), &a));
  EXPECT_LT(Near(video, {a.min.x + 12.f, a.center().y}, 0x5CA3F5), 30);
}

}  // namespace
}  // namespace fw::test
