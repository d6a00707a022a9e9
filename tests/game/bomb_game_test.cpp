/*
 * Plays whole rounds against generated bomb templates and checks the round's state, counters,
 * saved preferences and logged events. A test writes its assets and preferences first, then boots,
 * enters play and works modules by taps or direct calls; the order matters because booting reads
 * what was written. Time moves only through counted frames, so waits are given as frame numbers. A
 * second fixture boots straight into play and checks which presses count as taps.
 */
#include <gtest/gtest.h>

#include <limits>

#include "instructions/instruction_ui_helper.h"
#include "instructions/instructions_panel.h"

#include "ads/tolmar_ads_analytics.h"
#include "bomb/module_status_led.h"
#include "engine/render/mesh_renderer.h"
#include "engine/animation/animator.h"
#include "engine/log/log.h"
#include "game/game_screen.h"
#include "game/level_selection.h"
#include "instructions/instructions_panel.h"
#include "support/game_fixture.h"

namespace fw {
namespace {

using test::BombSpec;
using test::GameFixture;

class BombGameTest : public GameFixture {};

TEST_F(BombGameTest, FirstReadyFrameAfterARestartIgnoresThePress) {
  WriteAssets({{.sublevel = 0}}, {{0}});
  Boot();
  gm().RestartGame(false);
  gm().OnInstructionsClick();
  // Press and release go into separate frames, so the game sees the button held in one and lifted
  // in the next.
  auto press = [&] {
    world->input().PushPointerButton(0, true, {10, 10});
    Frames(1);
    world->input().PushPointerButton(0, false, {10, 10});
    Frames(1);
  };
  press();  // lands on the first Ready frame: swallowed
  EXPECT_EQ(gm().currentGameState, GameState::Ready);
  press();
  EXPECT_EQ(gm().currentGameState, GameState::Play);
  // Two presses were made after a restart, but only the one that led to Play is counted.
  EXPECT_EQ(EventCount("sublevel_start"), 1);
  EXPECT_EQ(world->FindObjectsOfType<BombInfo>().size(), 1u);  // the restart replaced the bomb
}

TEST_F(BombGameTest, PressOverTheInterfaceDoesNotStartPlayExceptOnTheTutorialLevel) {
  for (bool tutorial : {false, true}) {
    WriteAssets({{.sublevel = 0}}, {{0}});
    // Cleared before booting, so that nothing saved by the first round reaches the second.
    prefs.DeleteAll();
    Boot(tutorial);
    // The stub answers true for each point, so the tap counts as over the interface whatever the
    // layout.
    app->pointerOverUi().tester = [](glm::vec2) { return true; };
    gm().OnInstructionsClick();
    Frames(1);  // the skipped frame
    runner->script().Tap({10, 10});
    runner->UntilScriptIdle();
    EXPECT_EQ(gm().currentGameState == GameState::Play, tutorial) << "tutorial=" << tutorial;
  }
}

TEST_F(BombGameTest, RequiredModulesInAnyOrderDefuseTheBombAndTheNextBombFollows) {
  WriteAssets({{.sublevel = 0, .modules = 4, .modulesToSolve = 3}, {.sublevel = 1}}, {{0, 1}});
  Boot();
  EnterPlay();
  // Modules 0 to 2 are the required ones of four. Being among them is what counts, so 2, 0, 1
  // makes no failed step.
  for (int i : {2, 0, 1}) TapPart(i);
  EXPECT_EQ(gm().currentGameState, GameState::Transition);
  EXPECT_EQ(gm().failedSteps, 0);
  auto* panel = gm().instructionsPanel;
  ASSERT_EQ(panel->Steps().size(), 3u);
  for (InstructionUIHelper* step : panel->Steps()) EXPECT_TRUE(step->checkMark->activeSelf());

  GameObject* first = gm().m_CurrentBombObject.get();
  // The Ref turns false once the object is destroyed; the raw pointer can't tell, and may be used
  // only while the object lives.
  Ref<GameObject> firstRef = first->ref();
  // At 60 frames a second 25 frames are about 0.42 s, short of the half second; the 6 after them
  // bring it to about 0.52 s.
  Frames(25);
  EXPECT_EQ(gm().CurrentLevelProgression(), 0);  // CompleteLevel waits half a second
  Frames(6);
  EXPECT_EQ(gm().CurrentLevelProgression(), 1);
  EXPECT_EQ(prefs.GetInt("currentLevelProgression"), 1);
  Frames(60);  // the removal animation
  EXPECT_EQ(first->GetComponent<Animator>(), nullptr);  // the bomb template has none
  Frames(70);
  EXPECT_FALSE(firstRef);  // destroyed for the next bomb
  EXPECT_EQ(gm().currentGameState, GameState::Ready);
  EXPECT_EQ(gm().currentBomb->SublevelIndex(), 1);
}

TEST_F(BombGameTest, WrongOrRepeatedCompletionIsAFailedStep) {
  WriteAssets({{.sublevel = 0, .modules = 3, .modulesToSolve = 2}}, {{0}});
  Boot();
  EnterPlay();
  TapPart(2);  // not among the first two of the fixed order
  EXPECT_EQ(gm().failedSteps, 1);
  TapPart(0);
  EXPECT_EQ(gm().failedSteps, 1);
  // Module 0 is already in the solved set, so the repeat costs a failed step and the set stays at
  // one.
  gm().OnModuleCompleted(Module(0));  // reported again
  EXPECT_EQ(gm().failedSteps, 2);
  EXPECT_EQ(gm().m_ModulesSolvedHashSet.size(), 1u);
  EXPECT_EQ(gm().currentGameState, GameState::Play);

  // Outside Play completions are ignored (only the vibration is given).
  const size_t pulses = app->vibrator().pulses().size();
  // The state is set by hand, so the ignored completion comes from the handler's own check of the
  // state and not from the modules being inactive.
  gm().currentGameState = GameState::Ready;
  gm().OnModuleCompleted(Module(1));
  EXPECT_EQ(gm().m_ModulesSolvedHashSet.size(), 1u);
  EXPECT_EQ(app->vibrator().pulses().size(), pulses + 1);
}

TEST_F(BombGameTest, EachModulesLightFollowsTheRoundsVerdictOnItsStep) {
  WriteAssets({{.sublevel = 0, .modules = 3, .modulesToSolve = 2}}, {{0}});
  Boot();
  EnterPlay();
  GameObject* bomb = gm().m_CurrentBombObject.get();
  ASSERT_NE(bomb, nullptr);
  std::vector<ModuleStatusLed*> leds;
  for (int i = 0; i < 3; ++i) {
    GameObject* o = world->CreateObject("Status LED", &bomb->transform());
    o->AddComponent<MeshRenderer>();
    auto* led = o->AddComponent<ModuleStatusLed>();
    led->module = Module(i);
    leds.push_back(led);
  }
  // Gives the new lights a frame with their modules assigned before the first completion arrives.
  Frames(1);
  TapPart(2);  // out of the fixed order: a wrong step
  EXPECT_EQ(leds[2]->Colour(), LedColour::Red);
  TapPart(0);
  EXPECT_EQ(leds[0]->Colour(), LedColour::Green);
  // One second later the red light has gone out by itself, while the green one stays lit for the
  // solved module.
  Frames(60);
  EXPECT_EQ(leds[2]->Colour(), LedColour::Off);  // its cut did not count
  EXPECT_EQ(leds[0]->Colour(), LedColour::Green);
  EXPECT_EQ(leds[1]->Colour(), LedColour::Off);
}

TEST_F(BombGameTest, ModulesToSolveIsClampedToTheModuleCount) {
  // The number to solve is held between 1 and the module count: 7 of 3 becomes 3, 0 of 3 becomes
  // 1, and 2 of 4 stays 2.
  struct Case {
    int modules, toSolve;
    bool fixed;
    int expected;
  } cases[] = {{3, 7, true, 3}, {3, 0, true, 1}, {4, 2, false, 2}};
  for (const Case& c : cases) {
    WriteAssets({{.sublevel = 0, .modules = c.modules, .modulesToSolve = c.toSolve, .fixedOrder = c.fixed}}, {{0}});
    Boot();
    EXPECT_EQ(gm().modulesToSolve, c.expected) << c.modules << "/" << c.toSolve;
    // A fixed order lists all the bomb's modules, required or not; without one the list holds just
    // those to solve, here 2 of 4.
    EXPECT_EQ(static_cast<int>(gm().modulesOrder.size()), c.fixed ? c.modules : c.expected);
  }
}

TEST_F(BombGameTest, TimerHighlightTestsOneBasedNumberAtStartAndZeroBasedIndexAfterABomb) {
  // Level index 1 with range 2..6: highlighted at level start (number 2), not
  // after its first bomb (index 1).
  WriteAssets({{.sublevel = 0, .modules = 1, .modulesToSolve = 1}, {.sublevel = 1, .modules = 1, .modulesToSolve = 1}},
              {{0}, {1, 0}});
  prefs.SetInt("PlayerOverallProgress", 1);
  Boot();
  ASSERT_EQ(gm().currentLevel, 1);
  EXPECT_TRUE(gm().gameScreen->timerHighlighted);
  EnterPlay();
  TapPart(0);
  // Long enough for the first bomb to be completed and the next to follow, which is when the
  // highlight is decided again.
  Frames(200);
  EXPECT_EQ(gm().CurrentLevelProgression(), 1);
  EXPECT_FALSE(gm().gameScreen->timerHighlighted);
}

TEST_F(BombGameTest, LevelUpAdvancesProgressSavesItAndStartsTheNextLevel) {
  WriteAssets({{.sublevel = 0, .modules = 1, .modulesToSolve = 1}}, {{0}, {0}});
  Boot();
  EnterPlay();
  TapPart(0);
  Frames(170);
  EXPECT_EQ(gm().currentGameState, GameState::RankUp);
  EXPECT_EQ(gm().playerOverallProgress(), 1);
  EXPECT_EQ(prefs.GetInt("PlayerOverallProgress"), 1);
  // The counter goes back to 0 with the level completed and reaches 1 when the next level starts
  // below.
  EXPECT_EQ(prefs.GetInt("attemptsCounter"), 0);
  ASSERT_EQ(EventCount("level_completed"), 1);
  // LevelNumber counts from one: a progress of 1 is shown as 2.
  EXPECT_EQ(hub().LevelNumber, 2);
  LeaveVictoryScreen();
  EXPECT_EQ(gm().currentLevel, 1);
  EXPECT_EQ(gm().currentGameState, GameState::Ready);
  EXPECT_EQ(prefs.GetInt("attemptsCounter"), 1);
}

TEST_F(BombGameTest, TheFirstLevelPastTheConfiguredOnesIsAMaxRankDrawFromItsStart) {
  // Two levels are configured, indexes 0 and 1, so the level up from index 1 leads to index 2, the
  // first without a configuration.
  WriteAssets({{.sublevel = 0, .modules = 1, .modulesToSolve = 1},
               {.sublevel = 1, .modules = 1, .modulesToSolve = 1},
               {.sublevel = 2, .modules = 1, .modulesToSolve = 1}},
              {{0}, {1}});
  prefs.SetInt("PlayerOverallProgress", 1);  // the last configured level
  Boot();
  ASSERT_EQ(gm().currentLevel, 1);
  EXPECT_FALSE(gm().isMaxRank);
  EnterPlay();
  TapPart(0);
  Frames(170);  // defused, level up
  LeaveVictoryScreen();
  ASSERT_EQ(gm().currentLevel, 2);
  EXPECT_TRUE(gm().isMaxRank);
  // The seeded max-rank draw of three, not one configured level's single bomb.
  EXPECT_EQ(gm().bombs, DrawMaxRankBombs(gm().maxRankBombPackage.GetBombsArray(), 3, 2));
  // The last configured level has a single bomb, so a size of three also rules out that level
  // being played again.
  EXPECT_EQ(gm().bombs.size(), 3u);
}

TEST_F(BombGameTest, ABombStartsWithTheHintHiddenItsRoutineRunningAndTheClockReset) {
  WriteAssets({{.sublevel = 0, .modules = 1, .modulesToSolve = 1}}, {{0}});
  Boot();  // level 0, not the tutorial
  ASSERT_EQ(gm().currentLevel, 0);
  ASSERT_FALSE(gm().tutorialUiHints.empty());
  EXPECT_FALSE(gm().IsHintEnabled);
  Frames(6 * 60);  // idle over the instructions for longer than the hint delay
  EXPECT_TRUE(gm().IsHintEnabled);

  Animator* clock = gm().clockPanel->GetComponentInChildren<Animator>(true);
  ASSERT_NE(clock, nullptr);
  const std::vector<std::string>& journal = clock->journal();
  // Must be fatal: with fewer than two entries the unsigned size() - 2 below would wrap round.
  // Only the last two entries are compared, so what the clock did earlier does not matter; the
  // flash is reset before the Reset trigger.
  ASSERT_GE(journal.size(), 2u);
  EXPECT_EQ(journal[journal.size() - 2], "reset:Flash");
  EXPECT_EQ(journal.back(), "trigger:Reset");
}

TEST_F(BombGameTest, StoredCountersAtTheirLimitsAreHeldInRangeAndCountOnWithoutOverflow) {
  // Progress is clamped on loading: the int limit becomes kMaxProgress and -5 becomes 0, while a
  // value one short of the cap is kept and still has room for one level up.
  struct Case {
    const char* what;
    int progress, counters;
    int expectedProgress;
  } cases[] = {
      {"at the int limit", std::numeric_limits<int>::max(), std::numeric_limits<int>::max(),
       BombGameManager::kMaxProgress},
      {"negative", -5, -7, 0},
      {"one short of the caps", BombGameManager::kMaxProgress - 1, PrefCounter::kMax - 1,
       BombGameManager::kMaxProgress - 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteAssets({{.sublevel = 0, .modules = 1, .modulesToSolve = 1}}, {{0}});
    prefs.DeleteAll();
    prefs.SetInt("PlayerOverallProgress", c.progress);
    for (const char* key : {"attemptsCounter", "reviveCounter", "reviveSessionCounter", "levelStartSessionCounter"})
      prefs.SetInt(key, c.counters);
    // Opened before booting, since the warning about a corrected value is logged while the game
    // starts.
    LogCapture capture;
    Boot();
    EXPECT_EQ(gm().playerOverallProgress(), c.expectedProgress);
    EXPECT_EQ(gm().currentLevel, c.expectedProgress);
    if (c.progress != c.expectedProgress) {
      EXPECT_TRUE(capture.Contains(LogLevel::Warning, "PlayerOverallProgress"));
    }
    // The shown number is one above the progress, so a sum that ran past the int limit would turn
    // up here as a negative.
    EXPECT_GE(hub().LevelNumber, 1);
    EnterPlay();
    TapPart(0);
    Frames(240);  // defused, level up, the next level
    const int saved = prefs.GetInt("PlayerOverallProgress");
    // Winning a level never lowers the progress; at the cap it stays where it is.
    EXPECT_GE(saved, c.expectedProgress);
    EXPECT_LE(saved, BombGameManager::kMaxProgress);
    for (const char* key : {"attemptsCounter", "reviveCounter", "levelStartSessionCounter"}) {
      // The lower bound catches a counter that wrapped round when it was raised from its limit.
      EXPECT_GE(prefs.GetInt(key), 0) << key;
      EXPECT_LE(prefs.GetInt(key), PrefCounter::kMax) << key;
    }
  }
}

class TapRulesTest : public GameFixture {
 protected:
  void SetUp() override {
    WriteAssets({{.sublevel = 0, .modules = 3, .modulesToSolve = 3, .duplicatePart = true}}, {{0}});
    Boot();
    gm().rotationSensitivity = 0.f;  // finger travel must not turn the bomb away from the part
    EnterPlay();
  }
  // The cast is unchecked: each module of these bombs has to be a TapModule.
  int taps(int module) { return static_cast<TapModule*>(Module(module))->taps; }
};

TEST_F(TapRulesTest, ShortStillPressesAreTapsLongOrTravellingOnesAreNot) {
  auto& script = runner->script();
  const glm::vec2 p = ScreenPointOf(Part(1));
  // For a touch the travel limit lies between 20 and 30 px, while a pointer may travel 30 px and
  // still tap. Being held for 0.3 s rules out both. The drags run evenly to both sides of the
  // part's centre, 15 px each way for 30.
  struct Case {
    const char* what;
    std::function<void()> gesture;
    int tapped;
  } cases[] = {
      {"touch held 0.3 s", [&] { script.Hold(p, 0.3f); }, 0},
      {"pointer held 0.3 s", [&] { script.Hold(p, 0.3f, false); }, 0},
      {"touch travelling 30 px", [&] { script.Drag(p - glm::vec2(15, 0), p + glm::vec2(15, 0), 2); }, 0},
      {"pointer travelling 30 px", [&] { script.Drag(p - glm::vec2(15, 0), p + glm::vec2(15, 0), 2, false); }, 1},
      {"touch travelling 20 px", [&] { script.Drag(p - glm::vec2(10, 0), p + glm::vec2(10, 0), 2); }, 1},
  };
  for (const Case& c : cases) {
    Module(1)->ResetModule();
    // Far more than the gestures can give, so the module never completes and goes on counting.
    static_cast<TapModule*>(Module(1))->tapsNeeded = 100;
    // Counted as a difference, so the result does not depend on what earlier gestures left.
    const int before = taps(1);
    c.gesture();
    runner->UntilScriptIdle();
    Frames(1);
    EXPECT_EQ(taps(1) - before, c.tapped) << c.what;
  }
}

// A slow frame between a finger's landing and lifting: the press is judged by
// its events' own times where the device gives them, not by the frame's length.
TEST_F(TapRulesTest, APressAcrossASlowFrameIsJudgedByItsEventTimes) {
  const glm::vec2 p = ScreenPointOf(Part(1));
  Input& input = world->input();
  // By their own times 10.0 to 10.05 is a press of 0.05 s and counts, 30.0 to 30.3 is one of 0.3 s
  // and does not. Without times only the frames are left to measure by, and the slow one makes the
  // press too long. The times rise from case to case, so no event is older than one before it.
  struct Case {
    const char* what;
    bool touch;
    double down, up;  // event times (seconds); kUntimed: the device gave none
    int tapped;
  } cases[] = {
      {"timed touch of 50 ms", true, 10.0, 10.05, 1},
      {"timed pointer press of 50 ms", false, 20.0, 20.05, 1},
      {"timed touch of 0.3 s", true, 30.0, 30.3, 0},
      {"timed pointer press of 0.3 s", false, 40.0, 40.3, 0},
      {"untimed touch, frame-timed", true, Input::kUntimed, Input::kUntimed, 0},
  };
  for (const Case& c : cases) {
    Module(1)->ResetModule();
    static_cast<TapModule*>(Module(1))->tapsNeeded = 100;
    const int before = taps(1);
    if (c.touch)
      input.PushTouch(7, TouchEventKind::Down, p, c.down);
    else
      input.PushPointerButton(0, true, p, c.down);
    Frames(1);
    // Falls between press and release, so measured by frames each case lasts at least 0.3 s.
    runner->SetDt(0.3f);  // the slow frame, longer than a tap may last
    Frames(1);
    runner->SetDt(1.f / 60.f);
    if (c.touch)
      input.PushTouch(7, TouchEventKind::Up, p, c.up);
    else
      input.PushPointerButton(0, false, p, c.up);
    Frames(2);
    EXPECT_EQ(taps(1) - before, c.tapped) << c.what;
  }
}

TEST_F(TapRulesTest, OnlyListedPartsInteractAndAPartListedTwiceInteractsTwice) {
  // Keeps the first of the two interactions from completing the module, so that the second one is
  // counted too.
  static_cast<TapModule*>(Module(0))->tapsNeeded = 100;
  TapPart(0);
  EXPECT_EQ(taps(0), 2);
  EXPECT_EQ(taps(1), 0);
  EXPECT_EQ(taps(2), 0);
  // A tap on the bomb's body reaches no module.
  runner->script().Tap(ScreenPointOf(gm().m_CurrentBombObject.get()) + glm::vec2(0, -120));
  runner->UntilScriptIdle();
  EXPECT_EQ(taps(0) + taps(1) + taps(2), 2);
}

TEST_F(TapRulesTest, APartDestroyedUnderItsModuleReadsAsGoneAndTakesNoTap) {
  GameObject* part = Part(1);
  ASSERT_NE(part, nullptr);
  // Taken while the part still exists, as the tap below aims at the place where it was.
  const glm::vec2 at = ScreenPointOf(part);
  ASSERT_EQ(Module(1)->InteractableParts(), std::vector<GameObject*>{part});  // the clone's own part
  world->Destroy(part);
  Frames(1);
  // Index 0 is a listed part that is gone and 5 lies past the list; both read as null, so callers
  // need one check.
  EXPECT_EQ(Module(1)->InteractablePart(0), nullptr);
  EXPECT_EQ(Module(1)->InteractablePart(5), nullptr);
  // The result does not matter: the call has to get through with the destroyed part still listed.
  Module(1)->GetColliderBounds();
  runner->script().Tap(at);
  runner->UntilScriptIdle();
  EXPECT_EQ(taps(1), 0);
}

TEST_F(BombGameTest, SpecialEventModulesOpenTheCrateAndDoNotCount) {
  // The crate module comes after the three ordinary ones, as index 3. The group of 0 and 2 mixes a
  // required module with one that is not.
  WriteAssets({{.sublevel = 0, .modules = 3, .modulesToSolve = 2, .crateModules = 1, .crateGroup = {0, 2}}}, {{0}});
  Boot();
  EnterPlay();
  auto* crate = gm().m_CurrentBombObject->transform().Find("Crate")->gameObject().GetComponent<Animator>();
  ASSERT_NE(crate, nullptr);
  int opened = 0;
  gm().currentBomb->specialEvent->completionEvent.Add([&] { ++opened; });

  TapPart(3);  // the special-event module: opens the crate, reports nothing
  EXPECT_EQ(crate->TriggerCount("Crate_Open"), 1);
  EXPECT_TRUE(gm().m_ModulesSolvedHashSet.empty());
  EXPECT_EQ(gm().failedSteps, 0);

  // The group fires once its last module completes, in any order; its
  // listener runs before the controller's.
  TapPart(2);
  EXPECT_EQ(opened, 0);
  // The same completion counts for the group and against the player, as the two are judged apart.
  EXPECT_EQ(gm().failedSteps, 1);  // module 2 is not required
  TapPart(0);
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(gm().m_ModulesSolvedHashSet.size(), 1u);
  // One of the two required modules is solved, so the round goes on.
  EXPECT_EQ(gm().currentGameState, GameState::Play);
}

TEST_F(BombGameTest, ModulesActOnlyInPlayAndStayInactiveWhileInstructionsAreReopened) {
  WriteAssets({{.sublevel = 0, .modules = 3, .modulesToSolve = 3}}, {{0}});
  Boot();
  EXPECT_FALSE(Module(0)->moduleActive);
  EnterPlay();
  EXPECT_TRUE(Module(0)->moduleActive);
  // Switched off by hand before the panel is reopened, to show that reopening does not switch each
  // module on again.
  Module(1)->DeactivateModule();
  gm().OnInstructionsButtonClick();
  EXPECT_TRUE(gm().inGameInstructions);
  Frames(2);
  EXPECT_FALSE(Module(1)->moduleActive);  // an inactive one stays inactive
  EXPECT_TRUE(Module(0)->moduleActive);   // an active one keeps taking taps
  // The reopened panel covers the bomb (a press on it closes the panel), so
  // the module is worked directly.
  Module(0)->Interact(Part(0));
  EXPECT_TRUE(Module(0)->completed);
  gm().OnInstructionsButtonClick();  // only one reopen per bomb
  EXPECT_EQ(gm().currentInstructionsChecksAvailable, 0);
}

TEST_F(BombGameTest, MissingListenersAreWarnedNotFatal) {
  // A module in a bare world, with no game to subscribe to it, so both of its events have no
  // listener.
  World w;
  auto* m = w.CreateObject("loose")->AddComponent<TapModule>();
  LogCapture capture;
  m->CompletedModule();
  m->FailedModule();
  EXPECT_TRUE(capture.Contains(LogLevel::Warning, "[ModuleClass] OnCompleted event is null"));
  EXPECT_TRUE(capture.Contains(LogLevel::Warning, "[ModuleClass] OnFailed event is null"));
}

}  // namespace
}  // namespace fw
