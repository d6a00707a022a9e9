// The overlay interface: views by id from the shipped view templates, the
// panel and window layers, the dimming layer, the toast and its timer, the
// shop button and close buttons pressed through the pointer.
#include <gtest/gtest.h>

#include "engine/animation/animator.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_elements.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "root/game_app.h"
#include "meta/ui/buttons_panel_view.h"
#include "meta/ui/notification_panel_view.h"
#include "meta/ui/shop_view.h"
#include "meta/ui/ui_manager.h"

namespace fw {
namespace {

// The fixed step for every simulated frame, so tests count time in whole frames and never depend
// on the real clock.
constexpr float kDt = 1.f / 60.f;

// Fixture that builds a small interface by hand: a canvas root holding the dimming object, the
// windows layer and the panels layer, with a UIManager on the root pointed at all three. Tests ask
// the manager for views by id, then advance the world with Frames or Seconds, since starts,
// timers, animation and pointer input move on only when a frame runs.
class UiManagerTest : public ::testing::Test {
 protected:
  UiManagerTest() {
    GameObject* root = world.CreateObject("UI");
    root->AddComponent<Canvas>();
    fade = world.CreateObject("Fade", &root->transform());
    fade->AddComponent<UiImage>();
    // Starts inactive, because the tests read its active flag as "some window is open".
    fade->SetActive(false);
    windows = &world.CreateObject("Windows", &root->transform())->transform();
    panels = &world.CreateObject("Panels", &root->transform())->transform();
    ui = root->AddComponent<UIManager>();
    // These are template paths, while the tests ask for views by the id the view itself carries:
    // "ui/shop_window" is opened as "ShopWindowId".
    ui->views = {"ui/notification_panel", "ui/buttons_panel", "ui/shop_window"};
    ui->panelsLayer = panels;
    ui->windowsLayer = windows;
    ui->fade = fade;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Frame(kDt);
  }
  // Adding 0.5 rounds to the nearest frame: 0.6 s gives 36 frames. Plain truncation could lose a
  // frame when the float quotient lands just under a whole number.
  void Seconds(float s) { Frames(static_cast<int>(s / kDt + 0.5f)); }
  // A press and release at the centre of `object`, through the input layer.
  void Press(GameObject& object) {
    UiRect r;
    // A failed ASSERT leaves only this helper, not the calling test, which carries on without the
    // press.
    ASSERT_TRUE(UiScreenRect(object, &r));
    // Press and release each get a frame of their own, so the button sees them as two separate
    // steps.
    world.input().PushPointerButton(0, true, r.center());
    Frames(1);
    world.input().PushPointerButton(0, false, r.center());
    Frames(1);
  }
  std::shared_ptr<NotificationPanelProperties> Message(std::string text) {
    auto p = std::make_shared<NotificationPanelProperties>();
    p->Message = std::move(text);
    return p;
  }
  NotificationPanelView* Toast() {
    // Null both when no such view is open and when the open one is of another class, so callers
    // check it before use.
    return dynamic_cast<NotificationPanelView*>(ui->FindOpenView("NotificationPanel"));
  }
  int Count(const std::string& id) {
    int n = 0;
    // Adds one for each open view whose id matches, which makes windows sharing an id countable.
    for (AbstractView* v : ui->OpenViews()) n += v->ViewId() == id;
    return n;
  }

  // Must stay declared before app, which takes it by reference in its initialiser and, being
  // declared later, is also destroyed first.
  World world;
  GameApp app{world, FW_SOURCE_DIR "/assets"};
  UIManager* ui = nullptr;
  GameObject* fade = nullptr;
  Transform* windows = nullptr;
  Transform* panels = nullptr;
};

TEST_F(UiManagerTest, ShowingTheToastTwiceKeepsOneToastWithTheNewMessageAndRestartsItsTimer) {
  // Twice in one frame, before the first one has even started.
  ui->ShowPanel("NotificationPanel", Message("first"));
  ui->ShowPanel("NotificationPanel", Message("second"));
  Frames(1);
  ASSERT_EQ(world.FindObjectsOfType<NotificationPanelView>().size(), 1u);
  NotificationPanelView* toast = Toast();
  ASSERT_NE(toast, nullptr);
  EXPECT_EQ(toast->transform().parent(), panels);
  EXPECT_EQ(toast->text->text, "second");
  EXPECT_EQ(toast->outlineText->text, "second");
  // The first message was replaced before any frame ran, so it never reached the list of shown
  // texts.
  EXPECT_EQ(toast->shown, std::vector<std::string>{"second"});

  // Again while it is on screen: the text changes and the toast stays m_time from now.
  Seconds(0.6f);
  ASSERT_TRUE(toast->IsShowing());
  ui->ShowPanel("NotificationPanel", Message("third"));
  EXPECT_EQ(world.FindObjectsOfType<NotificationPanelView>().size(), 1u);
  EXPECT_EQ(toast->text->text, "third");
  // No frame has run since the third message, so the full time is back exactly, without a step
  // taken off.
  EXPECT_FLOAT_EQ(toast->remainingTime(), toast->m_time);
  Animator* animator = toast->animator;
  // Still one: a new message on a visible toast changes the text without playing the show
  // animation again.
  EXPECT_EQ(animator->TriggerCount("show"), 1);
  // The two waits bracket the end of the timer: 0.1 s before it the toast still shows, and 0.2 s
  // later, 0.1 s past it, it is hidden.
  Seconds(toast->m_time - 0.1f);
  EXPECT_TRUE(toast->IsShowing());
  EXPECT_EQ(animator->TriggerCount("hide"), 0);
  Seconds(0.2f);
  EXPECT_FALSE(toast->IsShowing());
  EXPECT_EQ(animator->TriggerCount("hide"), 1);
  EXPECT_EQ(animator->currentState(), "Hide");
}

TEST_F(UiManagerTest, ToastShowsTheTemplateTextForAnEmptyMessageAndFadesInAndOut) {
  ui->ShowPanel("NotificationPanel", Message(""));
  Frames(1);
  NotificationPanelView* toast = Toast();
  ASSERT_NE(toast, nullptr);
  EXPECT_EQ(toast->text->text, "错误!请稍后重试 ");
  auto* group = toast->animator->gameObject().GetComponent<CanvasGroup>();
  ASSERT_NE(group, nullptr);
  EXPECT_TRUE(toast->animator->gameObject().activeSelf());
  Seconds(0.5f);
  EXPECT_FLOAT_EQ(group->alpha, 1.f);
  Seconds(toast->m_time + 0.5f);
  EXPECT_FLOAT_EQ(group->alpha, 0.f);

  // Shown and hidden with no frame between: the object goes inactive at once and the pending show
  // trigger is cleared, so it cannot fire later.
  toast->ShowNotification("again");
  toast->HideNotification();
  EXPECT_FALSE(toast->IsShowing());
  EXPECT_FALSE(toast->animator->gameObject().activeSelf());
  EXPECT_FALSE(toast->animator->IsTriggerSet("show"));
}

TEST_F(UiManagerTest, ToastTakesTheAskedShowTimeOnlyWhenNotAlreadyShowing) {
  // Made straight from the template, without the manager, as a toast already placed in a scene
  // would be.
  auto* toast = app.assets()
                    .Instantiate(world, "ui/notification_panel", panels, nullptr)
                    ->GetComponent<NotificationPanelView>();
  Frames(1);
  // A toast placed in the scene is the open notification panel once it starts.
  EXPECT_EQ(Toast(), toast);
  EXPECT_EQ(toast->transform().parent(), panels);
  toast->ShowNotification("long", 3.f);
  // Past 2.5 s of the 3 s asked for, the toast is still up, so the next call meets one already
  // showing.
  Seconds(2.5f);
  EXPECT_TRUE(toast->IsShowing());
  toast->ShowNotification("other", 10.f);
  // The 10 s are ignored here: a visible toast restarts with its own m_time.
  EXPECT_FLOAT_EQ(toast->remainingTime(), toast->m_time);
  Seconds(toast->m_time + 0.1f);
  EXPECT_FALSE(toast->IsShowing());

  ui->ShowPanel("NotificationPanel", Message("via the manager"));
  EXPECT_EQ(world.FindObjectsOfType<NotificationPanelView>().size(), 1u);
  EXPECT_EQ(toast->text->text, "via the manager");
  // Going inactive stops it.
  toast->gameObject().SetActive(false);
  EXPECT_FALSE(toast->IsShowing());
}

TEST_F(UiManagerTest, DimmingLayerStaysWhileAnyWindowIsOpen) {
  AbstractView* first = ui->ShowWindow("ShopWindowId");
  // Unlike the toast, a window shown twice under one id opens a second instance.
  AbstractView* second = ui->ShowWindow("ShopWindowId");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_TRUE(fade->activeSelf());
  EXPECT_EQ(ui->GetOpenWindowsCount(), 2);
  Frames(1);
  EXPECT_EQ(first->transform().parent(), windows);

  // The second one's close button closes the second one, not the first with the same id.
  Press(second->closeButton->gameObject());
  EXPECT_EQ(ui->GetOpenWindowsCount(), 1);
  EXPECT_EQ(ui->OpenViews(), std::vector<AbstractView*>{first});
  EXPECT_TRUE(fade->activeSelf());

  ui->CloseWindow("NoSuchWindow");
  EXPECT_EQ(ui->GetOpenWindowsCount(), 1);
  EXPECT_TRUE(fade->activeSelf());

  ui->CloseWindow("ShopWindowId");
  EXPECT_EQ(ui->GetOpenWindowsCount(), 0);
  EXPECT_FALSE(fade->activeSelf());
  // The open count drops at once, but the view objects are looked for only after a frame has
  // passed.
  Frames(1);
  EXPECT_TRUE(world.FindObjectsOfType<ShopView>(true).empty());
  ui->CloseWindow("ShopWindowId");  // already closed: nothing
  EXPECT_FALSE(fade->activeSelf());
}

TEST_F(UiManagerTest, PanelsDoNotCountAsWindowsAndAnUnknownIdIsAnError) {
  // A template in the list that builds no view is reported and passed over.
  ui->views.insert(ui->views.begin(), "ui/shop_item");
  {
    // The inner scope ends this capture before the next one below is made.
    LogCapture log;
    ui->ShowPanel("NotificationPanel", Message("hi"));
    EXPECT_TRUE(
        log.Contains(LogLevel::Error, "template 'ui/shop_item' has no view on its root object"));
  }
  ui->ShowPanel("ButtonsPanel");
  Frames(1);
  EXPECT_EQ(ui->GetOpenWindowsCount(), 0);
  EXPECT_FALSE(fade->activeSelf());

  LogCapture log;
  EXPECT_EQ(ui->ShowWindow("NoSuchWindow"), nullptr);
  EXPECT_EQ(ui->ShowPanel("NoSuchPanel"), nullptr);
  EXPECT_TRUE(
      log.Contains(LogLevel::Error, "[UIManager] No view template with id \"NoSuchWindow\""));
  EXPECT_TRUE(
      log.Contains(LogLevel::Error, "[UIManager] No view template with id \"NoSuchPanel\""));
  EXPECT_FALSE(fade->activeSelf());  // no window opened, nothing dimmed
  // The two are the toast and the buttons panel; the failed requests added nothing.
  EXPECT_EQ(ui->OpenViews().size(), 2u);
}

TEST_F(UiManagerTest, ShopButtonOpensOneShopWindowPerPressEvenAfterThePanelIsRefreshed) {
  auto* panel = dynamic_cast<ButtonsPanelView*>(ui->ShowPanel("ButtonsPanel"));
  ASSERT_NE(panel, nullptr);
  Frames(1);
  // If this second initialisation added another click handler beside the first, the single press
  // below would open two windows.
  ui->ShowPanel("ButtonsPanel");  // refreshed: initialised again
  Frames(1);
  ASSERT_NE(panel->ShopButton, nullptr);
  Press(panel->ShopButton->gameObject());
  Frames(1);
  EXPECT_EQ(Count("ShopWindowId"), 1);
  EXPECT_TRUE(fade->activeSelf());

  // A press that ends off the button is no click.
  UiRect r;
  ASSERT_TRUE(UiScreenRect(panel->ShopButton->gameObject(), &r));
  world.input().PushPointerButton(0, true, r.center());
  Frames(1);
  // Released 300 units beyond the button's far corner on both axes, well outside its rectangle.
  world.input().PushPointerButton(0, false, {r.max().x + 300.f, r.max().y + 300.f});
  Frames(2);
  EXPECT_EQ(Count("ShopWindowId"), 1);

  auto* shop = dynamic_cast<ShopView*>(ui->FindOpenView("ShopWindowId"));
  ASSERT_NE(shop, nullptr);
  GameObject* item = shop->ShowItems();
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->transform().parent(), shop->itemsContainer);
  EXPECT_NE(item->GetComponent<ShopItemView>(), nullptr);
}

TEST_F(UiManagerTest, ClosingAViewDropsThePresentersSubscription) {
  auto* panel = dynamic_cast<ButtonsPanelView*>(ui->ShowPanel("ButtonsPanel"));
  ASSERT_NE(panel, nullptr);
  Frames(1);
  // Taken before the panel is destroyed, to look at the button's subscribers afterwards. No frame
  // runs in between, so Destroy itself has to drop the subscription.
  UiButton* shopButton = panel->ShopButton;
  ASSERT_FALSE(shopButton->onClick.Empty());
  panel->Destroy();
  EXPECT_TRUE(shopButton->onClick.Empty());
}

}  // namespace
}  // namespace fw
