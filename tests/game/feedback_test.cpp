#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/camera/camera.h"
#include "engine/render/particle_system.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "game/bomb_feedback.h"
#include "game/feedback_beats.h"
#include "game/game_screen.h"
#include "screens/result_panels.h"
#include "screens/result_ui_screen.h"
#include "support/game_fixture.h"

namespace fw {
namespace {

using test::GameFixture;

TEST(FeedbackBeatsTest, FlashesRiseAndFadeAndTheLossPanelWaitsForTheBlastsPeak) {
  struct Case {
    float t;
    float flash;  // of a 0.6 s flash
    float reveal;
  } cases[] = {
      {-1.f, 0.f, 0.f}, {0.f, 0.f, 0.f},  {0.1f, 1.f, 0.f},   {0.35f, 0.25f, 0.2653f},
      {FeedbackBeats::kBlastPeak, 0.36f, 0.f},  {0.6f, 0.f, 0.9796f}, {0.65f, 0.f, 1.f}, {5.f, 0.f, 1.f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.t);
    EXPECT_NEAR(FeedbackBeats::Flash(c.t, 0.6f), c.flash, 1e-3f);
    EXPECT_NEAR(FeedbackBeats::PanelReveal(c.t), c.reveal, 1e-3f);
  }
  EXPECT_EQ(FeedbackBeats::Flash(0.1f, 0.f), 0.f);
  EXPECT_EQ(FeedbackBeats::Pop(0.f), 0.f);
  EXPECT_NEAR(FeedbackBeats::Pop(FeedbackBeats::kPop * 2.f / 3.f), 1.15f, 1e-4f);
  EXPECT_EQ(FeedbackBeats::Pop(FeedbackBeats::kPop), 1.f);
}

class FeedbackTest : public GameFixture {
 protected:
  void Start(float seconds) {
    WriteAssets({{.sublevel = 0, .modules = 4, .modulesToSolve = 3}, {.sublevel = 1, .modules = 4, .modulesToSolve = 3}},
                {{0, 1}});
    Boot();
    EnterPlay();
    gm().m_TimeLeft = seconds;
    gm().previousSecond = seconds;
  }
  BombFeedback& fx() { return *gm().feedback; }
  int Played(const std::string& clip) const {
    const auto& played = app->manager()->bombAudioSource->played();
    return static_cast<int>(std::count(played.begin(), played.end(), clip));
  }
  ResultUIScreen& result() { return *gm().m_ResultUIScreen; }
  // A press on an interface element, as the player's finger would make it.
  void Press(GameObject* object) {
    ASSERT_TRUE(object->activeInHierarchy()) << object->name();
    UiRect rect;
    ASSERT_TRUE(UiScreenRect(*object, &rect));
    runner->script().Tap(rect.center());
    runner->UntilScriptIdle();
    Frames(1);
  }
};

TEST_F(FeedbackTest, ARightStepChimesAndAWrongOneFlashesRedTintsTheClockBuzzesAndShowsItsPenalty) {
  Start(20.f);
  ASSERT_NE(gm().feedback, nullptr);
  ASSERT_NE(fx().flash, nullptr);
  ASSERT_NE(fx().clockText, nullptr);
  const glm::vec4 clockColor = fx().clockText->color;

  gm().OnModuleCompleted(Module(0));
  EXPECT_EQ(Played("step_chime"), 1);
  EXPECT_EQ(Played("wrong_buzz"), 0);
  EXPECT_FALSE(fx().flashing());

  gm().OnModuleCompleted(Module(3));  // not among the required
  EXPECT_EQ(Played("wrong_buzz"), 1);
  EXPECT_EQ(Played("step_chime"), 1);
  EXPECT_EQ(fx().Count("WrongStep"), 1);
  EXPECT_TRUE(fx().flash->gameObject().activeInHierarchy());
  EXPECT_EQ(fx().clockText->color, fx().tintColor);
  // The seconds lost, beside the clock, and the clock itself 3 s lower.
  EXPECT_EQ(gm().gameScreen->m_PenaltyText->text, "-3");
  EXPECT_TRUE(gm().gameScreen->m_PenaltyText->gameObject().activeInHierarchy());
  EXPECT_NEAR(gm().m_TimeLeft, 17.f, 1e-4f);
  Frames(6);
  EXPECT_GT(fx().flash->color.a, 0.f);
  EXPECT_FALSE(fx().flash->raycastTarget);  // the flash never swallows a press

  Frames(60);
  EXPECT_FALSE(fx().flashing());
  EXPECT_FALSE(fx().flash->gameObject().activeSelf());
  EXPECT_EQ(fx().clockText->color, clockColor);
  EXPECT_EQ(gm().currentGameState, GameState::Play);
}

TEST_F(FeedbackTest, ADefusedBombGetsItsBannerSparklesAndSoundBeforeItSlidesAway) {
  Start(30.f);
  GameObject* bomb = gm().m_CurrentBombObject.get();
  ASSERT_NE(bomb, nullptr);
  Animator* slide = bomb->AddComponent<Animator>();
  for (int i = 0; i < 3; ++i) gm().OnModuleCompleted(Module(i));
  ASSERT_EQ(gm().currentGameState, GameState::Transition);
  GameObject* banner = gm().defusedPopUpMessage;
  ASSERT_NE(banner, nullptr);
  EXPECT_FALSE(banner->activeSelf());

  Frames(32);  // the half second after the last module
  EXPECT_TRUE(banner->activeInHierarchy());
  EXPECT_EQ(fx().Count("Defused"), 1);
  ASSERT_NE(fx().sparkle, nullptr);
  EXPECT_TRUE(fx().sparkle->isPlaying());
  EXPECT_GT(fx().sparkle->particleCount(), 0);
  EXPECT_EQ(Played("defused"), 1);
  auto slid = [&] {
    const auto& j = slide->journal();
    return std::find(j.begin(), j.end(), "play:animBomb_Defused") != j.end();
  };
  EXPECT_FALSE(slid());
  Frames(30);  // the banner has popped to full size, the bomb still waits
  EXPECT_FLOAT_EQ(banner->transform().localScale().x, 1.f);
  EXPECT_FALSE(slid());

  Frames(40);  // a second after the beat the bomb slides away; the banner follows it out
  EXPECT_TRUE(slid());
  Frames(90);
  EXPECT_FALSE(banner->activeSelf());
  EXPECT_EQ(gm().CurrentLevelProgression(), 1);
}

// The loss keeps its order: everything the loss sets up is in place when the
// call returns, the blast begins in the same call, the panel's buttons work
// while its look is held back, and the bomb still goes half a second later.
TEST_F(FeedbackTest, ALossExplodesAsItBeginsWhileThePanelIsSetUpAtOnceAndOnlyItsLookWaits) {
  for (const bool pressEarly : {false, true}) {
    SCOPED_TRACE(pressEarly ? "replay pressed during the blast" : "blast left to finish");
    Start(30.f);
    Camera* camera = Camera::main(*world);
    ASSERT_NE(camera, nullptr);
    const glm::vec3 cameraAt = camera->transform().localPosition();
    const int fails = app->user().UserModel().FailsCount;
    const int explosions = Played("explosion");

    gm().GameOver();
    EXPECT_EQ(gm().currentGameState, GameState::Transition);
    EXPECT_EQ(app->user().UserModel().FailsCount, fails + 1);
    EXPECT_EQ(result().Count("Setup(0,false,0,0,false,false)"), 1);
    ASSERT_TRUE(result().panel->activeInHierarchy());
    EXPECT_EQ(Played("explosion"), explosions + 1);
    EXPECT_EQ(fx().Count("Explode"), 1);
    EXPECT_TRUE(fx().blast->isPlaying());
    EXPECT_TRUE(fx().smoke->isPlaying());
    EXPECT_TRUE(fx().flashing());
    EXPECT_TRUE(fx().shaking());
    auto* held = result().panel->GetComponent<CanvasGroup>();
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->alpha, 0.f);
    EXPECT_TRUE(held->blocksRaycasts);
    ASSERT_NE(gm().m_CurrentBombObject, nullptr);

    Frames(10);
    EXPECT_NE(camera->transform().localPosition(), cameraAt);  // shaking
    EXPECT_EQ(held->alpha, 0.f);  // the blast has not peaked yet

    if (pressEarly) {
      // The buttons answer before the panel is seen, exactly as without the blast.
      const int starts = EventCount("level_start");
      Press(&result().m_ResultLoseUIManager->m_ToReplayButton->gameObject());
      Frames(60);
      EXPECT_EQ(EventCount("level_start"), starts + 1);
      EXPECT_NE(gm().m_CurrentBombObject, nullptr);
    } else {
      Frames(25);  // past the half second: the bomb is gone
      EXPECT_EQ(gm().m_CurrentBombObject, nullptr);
      Frames(20);
      EXPECT_FLOAT_EQ(held->alpha, 1.f);
    }
    Frames(20);
    EXPECT_FALSE(fx().shaking());
    EXPECT_EQ(camera->transform().localPosition(), cameraAt);  // the shake gives the camera back
    Reset();
  }
}

}  // namespace
}  // namespace fw
