#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/tolmar_ads_manager.h"
#include "engine/animation/animator.h"
#include "engine/core/world.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "game/game_screen.h"
#include "meta/ui/notification_panel_view.h"
#include "screens/extra_life_window.h"
#include "screens/result_panels.h"
#include "screens/result_ui_screen.h"
#include "sdk/ads/mediation_overlay.h"
#include "sdk/ads/simulated_mediation.h"
#include "support/game_fixture.h"

namespace fw {
namespace {

using test::GameFixture;

TEST(ExtraLifeTextTest, TheExtraTimeIsAPlusTheWholeSecondsAndAnS) {
  struct Case {
    float seconds;
    const char* text;
  } cases[] = {{15.f, "+15s"}, {19.5f, "+20s"}, {30.f, "+30s"}, {0.4f, "+0s"}};
  for (const Case& c : cases)
    EXPECT_EQ(ExtraLifeWindow::TimeToAddText(c.seconds), c.text) << c.seconds;
}

// The window alone, on exact frame steps.
struct LoneWindow : ::testing::Test {
  static constexpr float kDt = 0.25f;
  void SetUp() override {
    toast = world.CreateObject("Toast")->AddComponent<NotificationPanelView>();
    window = world.CreateObject("Window")->AddComponent<ExtraLifeWindow>();
  }
  World world;
  NotificationPanelView* toast = nullptr;
  ExtraLifeWindow* window = nullptr;
};

TEST_F(LoneWindow, AnOfferOfFiveSecondsRefusesItselfInTheFirstFrameAfterFiveSeconds) {
  window->Show(5.f, 15.f, 2.f, "revive");
  for (int i = 0; i < 21; ++i)
    world.Frame(kDt);  // 5.25 s: the 22nd frame is the first to start past 5 s
  EXPECT_TRUE(window->offering());
  EXPECT_EQ(window->Count("Refuse"), 0);
  world.Frame(kDt);
  EXPECT_FALSE(window->offering());
  EXPECT_EQ(window->Count("Refuse"), 1);
  EXPECT_FALSE(window->gameObject().activeSelf());
  world.Frame(kDt);
  EXPECT_EQ(window->Count("Refuse"), 1);
}

TEST_F(LoneWindow, WithoutAVideoTheReviveToastsAndTheOfferRunsOn) {
  window->Show(5.f, 15.f, 2.f, "revive");
  world.Frame(kDt);
  window->Use();  // no ad network in this world: no video
  EXPECT_EQ(toast->shown, std::vector<std::string>{"错误!请稍后重试 "});
  EXPECT_TRUE(window->offering());
  EXPECT_FALSE(window->videoRunning());
  world.Frame(kDt);
  EXPECT_FLOAT_EQ(window->m_offerTime, 2 * kDt);
}

class ExtraLifeTest : public GameFixture {
 protected:
  // Plays a bomb until its clock runs out and the offer stands.
  void TimeOut() {
    WriteAssets({{.sublevel = 0, .modules = 4, .modulesToSolve = 3}}, {{0}});
    Boot();
    EnterPlay();
    Frames(70);  // the network's first rewarded video loads in a second
    gm().m_TimeLeft = 0.1f;
    Frames(10);
    ASSERT_EQ(gm().currentGameState, GameState::ExtraEventTimeOut);
    ASSERT_TRUE(window().offering());
  }
  ExtraLifeWindow& window() { return *gm().gameScreen->extraLifeWindow; }
  ResultUIScreen& result() { return *gm().m_ResultUIScreen; }
  sdk::MediationOverlay& overlay() { return *world->FindObjectOfType<sdk::MediationOverlay>(); }
  // A press on an interface element, as the player's finger would make it.
  void Press(GameObject* object) {
    ASSERT_NE(object, nullptr);
    ASSERT_TRUE(object->activeInHierarchy()) << object->name();
    UiRect rect;
    ASSERT_TRUE(UiScreenRect(*object, &rect));
    runner->script().Tap(rect.center());
    runner->UntilScriptIdle();
    Frames(1);
  }
  void Press(UiButton* button) { Press(&button->gameObject()); }
};

TEST_F(ExtraLifeTest,
       TheOfferShowsItsExtraTimeShrinksItsRingAndShowsTheDeclineButtonAfterItsDelay) {
  TimeOut();
  ExtraLifeWindow& w = window();
  ASSERT_NE(w.timeText, nullptr);
  ASSERT_NE(w.timerImage, nullptr);
  ASSERT_NE(w.m_ReviveNoThanksButton, nullptr);
  EXPECT_TRUE(w.gameObject().activeInHierarchy());
  EXPECT_EQ(w.timeText->text, "+15s");
  EXPECT_EQ(w.m_placement, "revive");
  EXPECT_TRUE(w.m_ReviveAdButtonAnimator->GetBool("active"));
  EXPECT_TRUE(w.m_ReviveAdButtonAnimator->GetBool("can_idle"));
  EXPECT_FALSE(w.m_ReviveNoThanksButton->gameObject().activeSelf());

  Frames(60);  // a second of the five
  EXPECT_NEAR(w.timerImage->fillAmount, 1.f - w.m_offerTime / 5.f, 1e-5f);
  EXPECT_NEAR(w.timerImage->fillAmount, 0.8f, 0.03f);
  EXPECT_FALSE(w.m_ReviveNoThanksButton->gameObject().activeSelf());
  Frames(66);  // past the two seconds of the decline button's delay
  EXPECT_TRUE(w.m_ReviveNoThanksButton->gameObject().activeInHierarchy());
  EXPECT_NEAR(w.timerImage->fillAmount, 0.58f, 0.03f);
  EXPECT_TRUE(w.offering());
}

TEST_F(ExtraLifeTest, AVideoHoldsTheOfferItsOverlayComesAndGoesAndClosingItEarlyPaysNothing) {
  TimeOut();
  ExtraLifeWindow& w = window();
  EXPECT_FALSE(overlay().fullScreen()->activeInHierarchy());
  Press(w.m_ReviveAdButton);
  ASSERT_TRUE(w.videoRunning());
  EXPECT_EQ(EventCount("rewarded_start"), 1);
  EXPECT_TRUE(overlay().fullScreen()->activeInHierarchy());
  EXPECT_EQ(overlay().titleText(), "VIDEO");
  EXPECT_EQ(overlay().countdownText(), "Ad ends in 15");

  // The player watches for eight seconds: the offer waits for the video.
  const float stood = w.m_offerTime;
  Frames(8 * 60);
  EXPECT_EQ(overlay().countdownText(), "Ad ends in 7");
  EXPECT_FLOAT_EQ(w.m_offerTime, stood);
  EXPECT_TRUE(w.offering());

  Press(overlay().closeButton());
  EXPECT_FALSE(overlay().fullScreen()->activeInHierarchy());
  EXPECT_FALSE(w.videoRunning());
  Frames(2);
  EXPECT_EQ(EventCount("rewarded_closed"), 1);
  EXPECT_EQ(EventCount("rewarded_show"), 0);
  EXPECT_EQ(EventCount("revive_use"), 0);
  EXPECT_FALSE(gm().secondChanceUsed);
  EXPECT_EQ(gm().currentGameState, GameState::ExtraEventTimeOut);

  // The offer runs on to its end and the attempt is lost.
  EXPECT_FALSE(result().panel->activeSelf());
  Frames(5 * 60);
  EXPECT_FALSE(w.offering());
  EXPECT_EQ(gm().currentGameState, GameState::Transition);
  EXPECT_TRUE(result().panel->activeInHierarchy());
  EXPECT_TRUE(result().m_ResultLoseUIManager->gameObject().activeInHierarchy());
  EXPECT_FALSE(result().m_ResultVictoryUIManager->gameObject().activeInHierarchy());
}

TEST_F(ExtraLifeTest, WithoutAVideoTheRevivePressToastsAndTheOfferRunsOn) {
  TimeOut();
  // Another video takes the network's only one: none is available now.
  TolmarAdsManagerProxy::TryShowRewardedVideo(*world, nullptr, nullptr, nullptr, nullptr, "gift");
  Frames(1);
  ASSERT_FALSE(TolmarAdsManager::Instance(*world)->IsRewardedVideoAvailable());
  auto* toast = world->FindObjectOfType<NotificationPanelView>();
  ASSERT_NE(toast, nullptr);
  const size_t toasts = toast->shown.size();
  const float stood = window().m_offerTime;
  window().Use();
  EXPECT_FALSE(window().videoRunning());
  ASSERT_EQ(toast->shown.size(), toasts + 1);
  EXPECT_EQ(toast->shown.back(), "错误!请稍后重试 ");
  EXPECT_TRUE(toast->IsShowing());
  Frames(1);
  EXPECT_GT(window().m_offerTime, stood);
  EXPECT_EQ(EventCount("rewarded_start"), 1);  // the other video's only
}

TEST_F(ExtraLifeTest, AVideoWatchedToTheEndRevivesOnceAndTheOverlayGoes) {
  TimeOut();
  Press(window().m_ReviveAdButton);
  Frames(16 * 60);
  EXPECT_FALSE(overlay().fullScreen()->activeInHierarchy());
  EXPECT_EQ(EventCount("revive_use"), 1);
  EXPECT_EQ(EventCount("rewarded_show"), 1);
  EXPECT_EQ(gm().currentGameState, GameState::Ready);
  EXPECT_FLOAT_EQ(gm().m_TimeLeft, 15.f);
  EXPECT_FALSE(window().gameObject().activeSelf());
  EXPECT_TRUE(window().used);
  EXPECT_FLOAT_EQ(world->time().timeScale, 1.f);
}

// Declining loses the attempt; the loss screen's buttons then replay the
// level or return to the lobby, even when pressed before the lost bomb's
// half-second explosion is due: the bomb that follows stays.
TEST_F(ExtraLifeTest, DecliningShowsTheLossScreenWhoseButtonsReplayOrGoToTheMenu) {
  for (const bool replay : {true, false}) {
    SCOPED_TRACE(replay ? "replay" : "menu");
    TimeOut();
    Frames(2 * 60 + 5);
    const int fails = app->user().UserModel().FailsCount;
    Press(window().m_ReviveNoThanksButton);
    EXPECT_EQ(gm().currentGameState, GameState::Transition);
    EXPECT_EQ(app->user().UserModel().FailsCount, fails + 1);
    EXPECT_FALSE(window().gameObject().activeSelf());
    EXPECT_EQ(result().Count("Setup(0,false,0,0,false,false)"), 1);
    ASSERT_TRUE(result().panel->activeInHierarchy());

    const int starts = EventCount("level_start");
    ResultLoseUIManager& lose = *result().m_ResultLoseUIManager;
    Press(replay ? lose.m_ToReplayButton : lose.m_ToMenuButton);
    Frames(2);  // the way to the menu starts on the next frame
    EXPECT_FALSE(result().panel->activeSelf());
    EXPECT_GE(result().Count("Hide"), 1);
    Frames(60);
    EXPECT_EQ(EventCount("level_start"), starts + 1);
    ASSERT_NE(gm().m_CurrentBombObject, nullptr);
    EXPECT_TRUE(gm().m_CurrentBombObject->IsAlive());
    EXPECT_NE(gm().currentBomb, nullptr);
  }
}

}  // namespace
}  // namespace fw
