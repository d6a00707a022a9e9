#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_image.h"
#include "instructions/tutorial.h"
#include "screens/menu_screen.h"
#include "support/game_fixture.h"
#include "workshop/workshop.h"

namespace fw {
namespace {

using test::GameFixture;

class TutorialTest : public GameFixture {
 protected:
  void SetUp() override { WriteAssets({{.sublevel = 0, .modules = 2, .modulesToSolve = 1}}, {{0}, {0}, {0}, {0}, {0}, {0}}); }

  int Key() const { return prefs.GetInt("tutorial", 0); }
  Tutorial* WireHint() {
    GameObject* o = world->Find("Tutorial Hint 1");
    return o && !o->DestroyRequested() ? o->GetComponent<Tutorial>() : nullptr;
  }
  bool Shown(GameObject* o) const { return o && o->activeSelf(); }

  // A hint of `step` built as a screen asset would be: woken only once its
  // fields are set.
  Tutorial* MakeHint(int step, bool withUpgrade = false, bool active = true) {
    GameObject* root = world->CreateObject("Hint " + std::to_string(step));
    root->SetActive(false);
    root->AddComponent<RectTransform>();
    auto* hint = root->AddComponent<Tutorial>();
    hint->m_currentStep = step;
    GameObject* backdrop = world->CreateObject("Backdrop", &root->transform());
    backdrop->AddComponent<RectTransform>();
    hint->m_backgroung = backdrop->AddComponent<UiImage>();
    GameObject* pointer = world->CreateObject("Pointer", &root->transform());
    pointer->AddComponent<RectTransform>();
    hint->m_tutorialObj = pointer;
    GameObject* button = world->CreateObject("Button", &pointer->transform());
    button->AddComponent<RectTransform>();
    hint->m_buttonTutorial = button->AddComponent<UiButton>();
    if (withUpgrade) {
      GameObject* upgrade = world->CreateObject("Upgrade");
      upgrade->AddComponent<RectTransform>();
      hint->m_upgradeWorkshop = upgrade->AddComponent<UiButton>();
    }
    if (active) root->SetActive(true);
    return hint;
  }
};

TEST_F(TutorialTest, TheKeyJumpsOnlyForPlayersPastAHintAndStoredNonsenseIsHeldToItsRange) {
  struct Case {
    int key, level, step, want;
  } cases[] = {
      {0, 1, 1, 1}, {0, 0, 1, 0}, {2, 5, 1, 2},  // step 1: past the first level with the key at 0
      {0, 2, 3, 3}, {2, 2, 3, 3}, {1, 1, 3, 1}, {4, 9, 3, 4},  // step 3: a workshop above level 1, key at most 2
      {0, 9, 2, 0}, {0, 9, 4, 0}, {0, 9, 0, 0},  // other steps change nothing
  };
  Boot();
  for (const Case& c : cases) {
    prefs.SetInt("tutorial", c.key);
    Tutorial::CheckTutorial(prefs, c.level, c.step);
    EXPECT_EQ(Key(), c.want) << "key " << c.key << " level " << c.level << " step " << c.step;
  }
  prefs.SetInt("tutorial", 77);
  EXPECT_EQ(Tutorial::TutorialStep(prefs), 4);
  prefs.SetInt("tutorial", -3);
  EXPECT_EQ(Tutorial::TutorialStep(prefs), 0);
}

TEST_F(TutorialTest, AReturningPlayerWithTheKeyAtZeroGetsOneAndNeverSeesTheFirstHint) {
  prefs.SetInt("PlayerOverallProgress", 2);
  Boot(/*tutorial=*/true);
  EXPECT_EQ(Key(), 1);
  Frames(240);
  EXPECT_EQ(EventCount("tut_1_wire_dimmed"), 0);
  EXPECT_EQ(WireHint(), nullptr);  // removed itself
}

TEST_F(TutorialTest, TheFirstHintFadesInOneSecondAfterTheScreenOpensAndItsButtonCutsTheWireOnce) {
  Boot(/*tutorial=*/true);
  Tutorial* hint = WireHint();
  ASSERT_NE(hint, nullptr);
  ASSERT_TRUE(gm().CheckIsTutorialLevel());
  EnterPlay();  // a few frames, well under a second
  int frames = 0;
  while (!Shown(hint->m_tutorialObj) && frames < 200) Frames(1), ++frames;
  // The wait started when the screen opened (the boot frame): one second in all.
  EXPECT_NEAR(static_cast<float>(world->time().time), 1.f, 0.1f);
  EXPECT_EQ(EventCount("tut_1_wire_dimmed"), 1);
  EXPECT_FALSE(Shown(&hint->m_buttonTutorial->gameObject()));
  // The pointer sits on the module's projected centre.
  auto* pointer = hint->m_tutorialObj->GetComponent<RectTransform>();
  const glm::vec3 v = Camera::main(*world)->WorldToViewportPoint(Module(0)->GetColliderBounds().center);
  EXPECT_NEAR(pointer->anchorMin.x, v.x, 1e-4f);
  EXPECT_NEAR(pointer->anchorMin.y, v.y, 1e-4f);
  // Half way through the two-second fade the backdrop is half dark.
  Frames(60);
  EXPECT_NEAR(hint->m_backgroung->color.a, hint->m_colorBackground.a * 0.5f, 0.03f);
  EXPECT_FALSE(Shown(&hint->m_buttonTutorial->gameObject()));
  Frames(62);
  ASSERT_TRUE(hint->WaitsForPress());
  EXPECT_EQ(hint->m_backgroung->color, hint->m_colorBackground);

  // The press on the hint's button is what cuts the wire.
  UiRect r;
  ASSERT_TRUE(UiScreenRect(hint->m_buttonTutorial->gameObject(), &r));
  runner->script().Tap(r.center());
  runner->UntilScriptIdle();
  Frames(1);
  EXPECT_TRUE(Module(0)->completed);
  EXPECT_EQ(Key(), 1);
  EXPECT_EQ(EventCount("tut_2_wire_snipped"), 1);
  hint->OnDemineClick();  // again: nothing more is sent
  EXPECT_EQ(EventCount("tut_2_wire_snipped"), 1);
  Frames(2);
  EXPECT_EQ(WireHint(), nullptr);
  Frames(60);
  EXPECT_EQ(gm().bombsDefusedThisRun, 1);
}

// A cut counts only in play: a button pressed before it would cut the wire for
// nothing and leave the bomb unsolvable. The hint waits for play instead.
TEST_F(TutorialTest, TheFirstHintWaitsForPlayToBegin) {
  Boot(/*tutorial=*/true);
  Tutorial* hint = WireHint();
  ASSERT_NE(hint, nullptr);
  Frames(240);  // the instructions are still up
  EXPECT_FALSE(Shown(hint->m_tutorialObj));
  EXPECT_FALSE(hint->WaitsForPress());
  EXPECT_EQ(EventCount("tut_1_wire_dimmed"), 0);
  EnterPlay();
  Frames(2);
  EXPECT_TRUE(Shown(hint->m_tutorialObj));  // its second has long passed
  EXPECT_EQ(EventCount("tut_1_wire_dimmed"), 1);
}

TEST_F(TutorialTest, OnTheTutorialLevelATapOnTheFirstModuleDoesNothing) {
  Boot(/*tutorial=*/true);
  EnterPlay();
  // Every object of the module is out of ray casts, its child's collider too.
  std::vector<Transform*> stack{&Module(0)->transform()};
  while (!stack.empty()) {
    Transform* t = stack.back();
    stack.pop_back();
    EXPECT_EQ(t->gameObject().layer(), Layers::IgnoreRaycast) << t->gameObject().name();
    for (Transform* c : t->children()) stack.push_back(c);
  }
  TapPart(0);
  Frames(5);
  EXPECT_FALSE(Module(0)->completed);
  EXPECT_TRUE(gm().m_ModulesSolvedHashSet.empty());
  // The other module still takes taps.
  TapPart(1);
  EXPECT_TRUE(Module(1)->completed);
}

TEST_F(TutorialTest, WithoutFadeTimeTheButtonShowsAtOnceAndClosingHidesTheBackdropAtOnce) {
  Boot();
  Tutorial* hint = MakeHint(3);
  const Ref<GameObject> object = hint->gameObject().ref();
  Frames(1);
  hint->StartTutorial(0.f);
  Frames(61);  // the one-second wait
  EXPECT_TRUE(hint->WaitsForPress());
  EXPECT_EQ(hint->m_backgroung->color, hint->m_colorBackground);
  hint->FinishTutorial(0.f);
  EXPECT_FALSE(Shown(&hint->m_backgroung->gameObject()));
  EXPECT_FALSE(Shown(hint->m_tutorialObj));
  EXPECT_EQ(Key(), 3);
  Frames(1);
  EXPECT_EQ(object.get(), nullptr);  // removed
}

// A screen that goes away while its hint fades out must not come back half dark.
TEST_F(TutorialTest, AHintClosingWhenItsScreenHidesClosesAtOnce) {
  Boot();
  Tutorial* hint = MakeHint(3);
  const Ref<GameObject> object = hint->gameObject().ref();
  hint->StartTutorial(2.f);
  Frames(200);
  ASSERT_TRUE(hint->WaitsForPress());
  hint->HideTutorial();
  Frames(30);
  ASSERT_TRUE(hint->IsFinishing());
  hint->gameObject().SetActive(false);
  EXPECT_EQ(Key(), 3);
  EXPECT_FALSE(Shown(&hint->m_backgroung->gameObject()));
  Frames(1);
  EXPECT_EQ(object.get(), nullptr);
}

TEST_F(TutorialTest, AClosingEventIsSentOncePerShowingAndNoneOutsideTheSteps) {
  Boot();
  for (int step : {3, 0, 7}) {
    Tutorial* hint = MakeHint(step == 3 ? 3 : 4);
    hint->m_currentStep = step;
    hint->m_ActiveHint = true;
    hint->AnalyticsTutorialHide();
    hint->AnalyticsTutorialHide();
  }
  EXPECT_EQ(EventCount("tut_6_location_upgrade_tapped"), 1);
  int tutEvents = 0;
  for (const auto& e : events) tutEvents += e.name.rfind("tut_", 0) == 0;
  EXPECT_EQ(tutEvents, 1);
}

TEST_F(TutorialTest, AfterTheLastStepEveryHintRemovesItselfWhenCreated) {
  prefs.SetInt("tutorial", 4);
  Boot(/*tutorial=*/true);
  EXPECT_EQ(WireHint(), nullptr);  // the game screen's own
  for (int step = 1; step <= 4; ++step) {
    Tutorial* hint = MakeHint(step, step == 3);
    EXPECT_TRUE(hint->gameObject().DestroyRequested()) << "step " << step;
  }
  Frames(200);
  for (const char* e : {"tut_1_wire_dimmed", "tut_3_workshop_button_dimmed", "tut_5_location_upgrade_dimmed",
                        "tut_7_cashbox_dimmed"})
    EXPECT_EQ(EventCount(e), 0) << e;
}

TEST_F(TutorialTest, AFirstRunShowsTheWireTheUpgradeAndTheCashboxButNotTheMenuHint) {
  Boot();  // past the wire: the key is 1
  gm().currentLevel = 4;
  // The menu's workshop-button hint, offered while the key is still at 1.
  MenuScreen* menu = gm().menuScreen;
  ASSERT_NE(menu, nullptr);
  Tutorial* menuHint = MakeHint(2);
  menu->tutorial = menuHint->gameObject().ref();
  // The workshop's hints start themselves each time the workshop shows.
  Tutorial* upgrade = MakeHint(3, /*withUpgrade=*/true, /*active=*/false);
  Tutorial* cashbox = MakeHint(4, false, /*active=*/false);
  int upgradePresses = 0;
  upgrade->m_upgradeWorkshop->onClick.Add([&] { ++upgradePresses; });
  // The hints remove themselves once done: held by reference.
  const Ref<GameObject> upgradeObject = upgrade->gameObject().ref(), cashboxObject = cashbox->gameObject().ref();
  auto showWorkshop = [&](bool shown) {
    for (const Ref<GameObject>& o : {upgradeObject, cashboxObject})
      if (GameObject* g = o.get()) g->SetActive(shown);
  };

  // First visit: the workshop is at its first levels, the upgrade hint starts.
  showWorkshop(true);
  Frames(1);
  EXPECT_TRUE(upgrade->IsStarting());
  EXPECT_FALSE(cashbox->IsStarting());  // the key is below 3
  Frames(200);
  ASSERT_TRUE(upgrade->WaitsForPress());
  upgrade->OnTutorialButton();
  EXPECT_EQ(upgradePresses, 1);  // the press went through to the upgrade
  EXPECT_EQ(Key(), 3);
  EXPECT_EQ(EventCount("tut_6_location_upgrade_tapped"), 1);
  // The menu shows now: the key has moved to 3, its hint stays away.
  menu->ToggleStartStartScreen(true, false);
  EXPECT_FALSE(menuHint->IsStarting());
  Frames(150);
  EXPECT_EQ(upgradeObject.get(), nullptr);  // removed once faded out
  showWorkshop(false);
  Frames(1);

  // A later visit: the cash machine's hint.
  gm().currentLevel = 5;
  showWorkshop(true);
  Frames(1);
  EXPECT_TRUE(cashbox->IsStarting());
  Frames(200);
  ASSERT_TRUE(cashbox->WaitsForPress());
  cashbox->OnTutorialButton();
  EXPECT_EQ(Key(), 4);
  EXPECT_EQ(EventCount("tut_8_cashbox_tapped"), 1);
  EXPECT_EQ(EventCount("tut_3_workshop_button_dimmed"), 0);
}

TEST_F(TutorialTest, TheMenuHintStartsOnlyWithTheWorkshopOpenAndTheKeyAtMostOne) {
  struct Case {
    int key;
    bool canGoToWorkshop, starts;
  } cases[] = {{1, true, true}, {0, true, true}, {1, false, false}, {2, true, false}, {3, true, false}};
  for (const Case& c : cases) {
    Boot();
    prefs.SetInt("tutorial", c.key);
    Tutorial* hint = MakeHint(2);
    MenuScreen* menu = gm().menuScreen;
    ASSERT_NE(menu, nullptr);
    menu->tutorial = hint->gameObject().ref();
    menu->ToggleStartStartScreen(c.canGoToWorkshop, false);
    EXPECT_EQ(hint->IsStarting(), c.starts) << "key " << c.key << " open " << c.canGoToWorkshop;
  }
}

TEST_F(TutorialTest, TheUpgradeHintWaitsForAWorkshopAtItsFirstLevels) {
  Boot();
  app->workshop().Data().Level().SetValue(2);
  Tutorial* upgrade = MakeHint(3, /*withUpgrade=*/true);
  Frames(1);
  EXPECT_FALSE(upgrade->IsStarting());
}

}  // namespace
}  // namespace fw
