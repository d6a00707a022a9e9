/*
 * Boots the game in a test world and checks how the player handles the bomb: turning it by drag,
 * fitting it to the workshop box, starting play with a tap, and getting a hint after idling. The
 * scene tests write assets and boot, then send touches or component calls and run frames so the
 * game can react before its state is read back. The camera zoom test needs no game and uses a bare
 * world of its own.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/camera/camera_blender.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_elements.h"
#include "engine/ui/ui_image.h"
#include "frame/modules_controller.h"
#include "game/camera_zoom.h"
#include "support/game_fixture.h"
#include "workshop/workshop_view.h"

namespace fw {
namespace {

using test::GameFixture;

class BombHandlingTest : public GameFixture {
 protected:
  void Play(bool tutorial = false) {
    WriteAssets({{.sublevel = 0}}, {{0}});
    Boot(tutorial);
    EnterPlay();
  }
  // One finger moved by `delta` in a single frame.
  glm::vec3 DragEuler(glm::vec2 delta) {
    GameObject* bomb = gm().m_CurrentBombObject.get();
    // Starting from no rotation makes the returned angles the effect of this drag alone, even when
    // several drags share one bomb.
    bomb->transform().SetRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
    const glm::vec2 start{300.f, 300.f};
    world->input().PushTouch(0, TouchEventKind::Down, start);
    Frames(1);
    world->input().PushTouch(0, TouchEventKind::Move, start + delta);
    Frames(1);
    world->input().PushTouch(0, TouchEventKind::Up, start + delta);
    Frames(1);
    return glm::degrees(glm::eulerAngles(bomb->transform().rotation()));
  }
};

// The cases amount to half a degree per unit of drag: 30 across gives 15 degrees about y, negative
// unless inverted, and 20 along y gives 10 degrees about x. In {30, 10} the smaller component is
// dropped, but the tie {10, 10} turns about both axes.
TEST_F(BombHandlingTest, ADragTurnsTheBombAboutTheAxisOfItsLargerComponent) {
  Play();
  struct Case {
    glm::vec2 drag;
    bool inverted;
    glm::vec3 euler;  // degrees about x, y, z
  } cases[] = {
      {{30.f, 10.f}, false, {0.f, -15.f, 0.f}},
      {{10.f, 10.f}, false, {5.f, -5.f, 0.f}},
      {{0.f, 20.f}, false, {10.f, 0.f, 0.f}},
      {{30.f, 10.f}, true, {0.f, 15.f, 0.f}},
  };
  for (const Case& c : cases) {
    gm().invertedRotation = c.inverted;
    const glm::vec3 e = DragEuler(c.drag);
    for (int k = 0; k < 3; ++k)
      EXPECT_NEAR(e[k], c.euler[k], 0.05f) << "drag " << c.drag.x << "," << c.drag.y << " axis " << k;
  }
  // No turning while a module is held.
  gm().invertedRotation = false;
  gm().holdingModule = true;
  EXPECT_NEAR(glm::length(DragEuler({40.f, 0.f})), 0.f, 1e-3f);
}

TEST_F(BombHandlingTest, NoRotationOnTheTutorialLevel) {
  Play(/*tutorial=*/true);
  EXPECT_NEAR(glm::length(DragEuler({40.f, 0.f})), 0.f, 1e-3f);
}

TEST_F(BombHandlingTest, InTheWorkshopTheBombFitsItsBoxFollowingTheCameraBlend) {
  Play();
  // The bomb's body (the test bombs are bare): twice as wide as it is tall.
  GameObject* body = world->CreateObject("Body", &gm().m_CurrentBombObject->transform());
  body->AddComponent<MeshRenderer>()->mesh = "box";
  body->transform().SetLocalScale({2.f, 1.f, 1.f});
  // A box as wide as the bomb but half as tall: the height limits the scale.
  GameObject* box = world->CreateObject("Workshop Bomb Box");
  auto* boxRenderer = box->AddComponent<MeshRenderer>();
  boxRenderer->mesh = "box";
  // The union grows from the first renderer's bounds, so the bomb needs at least one renderer; the
  // body added above provides it.
  const Bounds bomb = [&] {
    auto renderers = gm().m_CurrentBombObject->GetComponentsInChildren<MeshRenderer>();
    Bounds b = renderers.front()->bounds();
    for (auto* r : renderers) b.Encapsulate(r->bounds());
    return b;
  }();
  // The box is 4 times the bomb in x and z but 0.5 times in y. A uniform fit has to take the
  // smallest ratio, hence a target scale of 0.5.
  box->transform().SetLocalScale({bomb.size().x * 4.f, bomb.size().y * 0.5f, bomb.size().z * 4.f});
  gm().m_targetShopBombSize = boxRenderer;
  EXPECT_NEAR(gm().GetTargetScale().x, 0.5f, 1e-3f);
  EXPECT_EQ(gm().GetTargetScale().x, gm().GetTargetScale().y);

  // The game's camera rig glides; the view follows the scene's blender.
  auto* blender = Camera::main(*world)->gameObject().GetComponent<CameraBlender>();
  ASSERT_NE(blender, nullptr);
  GameObject* rig = world->CreateObject("Workshop");
  auto* view = rig->AddComponent<WorkshopView>();
  auto workshop = std::make_shared<ModuleInstance>("Workshop", nullptr, nullptr, nullptr);
  app->modulesController().AddModule(workshop);
  app->modulesController().ShowModule("Workshop");
  Frames(30);  // no blend yet: the bomb keeps its scale
  EXPECT_FLOAT_EQ(gm().m_CurrentBombObject->transform().localScale().x, 1.f);
  // The one second blend takes about 60 frames from scale 1 to 0.5, so its middle is 0.75, with a
  // tolerance for the extra frame. The 40 frames after that run past its end, where the target
  // must be met exactly.
  blender->Blend(1.f);
  Frames(31);  // half way
  EXPECT_NEAR(gm().m_CurrentBombObject->transform().localScale().x, 0.75f, 0.03f);
  Frames(40);
  EXPECT_FLOAT_EQ(gm().m_CurrentBombObject->transform().localScale().x, 0.5f);

  // Leaving: back to the bomb's own scale with the next blend.
  view->OnStartHideAnim();
  blender->Blend(0.5f);
  Frames(40);
  EXPECT_FLOAT_EQ(gm().m_CurrentBombObject->transform().localScale().x, 1.f);
  EXPECT_FALSE(gm().m_isShopShowed);
  app->modulesController().RemoveModule(workshop.get());
}

TEST_F(BombHandlingTest, APressOnAnInterfaceElementDoesNotStartPlayAndOneBesideItDoes) {
  WriteAssets({{.sublevel = 0}}, {{0}});
  Boot();
  GameObject* canvas = world->CreateObject("Test Canvas");
  canvas->AddComponent<Canvas>();
  GameObject* button = world->CreateObject("Button", &canvas->transform());
  auto* rect = button->AddComponent<RectTransform>();
  rect->sizeDelta = {300.f, 300.f};
  button->AddComponent<UiImage>();
  const glm::vec2 centre{world->screen().width * 0.5f, world->screen().height * 0.5f};
  ASSERT_NE(UiRaycast(*world, centre), nullptr);
  gm().OnInstructionsClick();
  Frames(1);  // the skipped frame
  // The tap on the button has to come first, because the one near the corner moves the game out of
  // Ready.
  runner->script().Tap(centre);
  runner->UntilScriptIdle();
  EXPECT_EQ(gm().currentGameState, GameState::Ready);
  runner->script().Tap({10.f, 10.f});
  runner->UntilScriptIdle();
  EXPECT_EQ(gm().currentGameState, GameState::Play);
}

// After 6 s of holding, 4 s without a touch still show nothing, so the idle time counts from the
// release; 2 s more make 6 s and pass the limit of 5. Which of the two hints appears is random, so
// the test counts them.
TEST_F(BombHandlingTest, AnIdlePlayerGetsOneRandomHintAfterFiveSecondsButNotWhilePressing) {
  for (bool tutorial : {false, true}) {
    prefs.DeleteAll();
    Play(tutorial);
    std::vector<GameObject*> hints;
    for (const char* name : {"Hint A", "Hint B"}) {
      hints.push_back(world->CreateObject(name));
      hints.back()->SetActive(false);
    }
    gm().tutorialUiHints = hints;
    auto shown = [&] {
      int n = 0;
      for (GameObject* h : hints) n += h->activeSelf() ? 1 : 0;
      return n;
    };
    // Pressing and holding for 6 s: no hint.
    world->input().PushTouch(0, TouchEventKind::Down, {20.f, 20.f});
    Frames(6 * 60);
    EXPECT_EQ(shown(), 0);
    world->input().PushTouch(0, TouchEventKind::Up, {20.f, 20.f});
    Frames(4 * 60);
    EXPECT_EQ(shown(), 0);
    Frames(2 * 60);  // more than 5 s without a press
    EXPECT_EQ(shown(), tutorial ? 0 : 1) << "tutorial=" << tutorial;
    EXPECT_EQ(gm().IsHintEnabled, !tutorial);
    // A new touch hides it again.
    world->input().PushTouch(0, TouchEventKind::Down, {20.f, 20.f});
    Frames(1);
    EXPECT_EQ(shown(), 0);
    world->input().PushTouch(0, TouchEventKind::Up, {20.f, 20.f});
    Frames(1);
  }
}

TEST(CameraZoomTest, KeepsItsObjectOnTheDiagonal) {
  World world;
  auto* zoom = world.CreateObject("Zoom")->AddComponent<CameraZoom>();
  // A frame runs before each check so the component can update. A distance d puts the object at
  // (-d, d, d).
  world.Frame(0.1f);
  EXPECT_EQ(zoom->transform().localPosition(), glm::vec3(-1.f, 1.f, 1.f));
  zoom->AdjustPosition(2.5f);
  world.Frame(0.1f);
  EXPECT_EQ(zoom->transform().localPosition(), glm::vec3(-2.5f, 2.5f, 2.5f));
}

}  // namespace
}  // namespace fw
