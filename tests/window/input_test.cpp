// A tap made as SDL events (the way the window receives a hand on the
// screen) reaches the module under it through SdlInput, Input, tap detection
// and the ray cast.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/audio/audio_source.h"
#include "engine/backend/sdl_gl/sdl_input.h"
#include "engine/backend/sdl_gl/sdl_runner.h"
#include "engine/core/world.h"
#include "root/game_app.h"
#include "game/bomb_game_manager.h"
#include "bomb/bomb_info.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_button.h"
#include "instructions/tutorial.h"
#include "modules/wire_script.h"
#include "window/window_fixture.h"

namespace fw::test {
namespace {

enum class Hand { Mouse, Finger };

class WindowTapTest : public WindowFixture, public ::testing::WithParamInterface<Hand> {
 protected:
  void Tap(glm::vec2 p) {
    if (GetParam() == Hand::Mouse) {
      sdl_gl::PostMouseMove(game->window(), p);
      sdl_gl::PostMouseButton(game->window(), p, 0, true);
      Frames(1);
      sdl_gl::PostMouseButton(game->window(), p, 0, false);
    } else {
      sdl_gl::PostFinger(game->window(), 77, TouchEventKind::Down, p);
      Frames(1);
      sdl_gl::PostFinger(game->window(), 77, TouchEventKind::Up, p);
    }
    Frames(3);
  }
};

TEST_P(WindowTapTest, TapsCloseTheInstructionsStartPlayAndCutTheFirstWireThroughItsHint) {
  Open(360, 640);
  UntilBomb();
  Frames(5);
  BombGameManager* gm = game->game().manager();
  ASSERT_TRUE(gm && gm->currentBomb);
  // A tap on the instruction list closes it (its touch area covers the screen).
  ASSERT_TRUE(gm->instructionsShown);
  Tap({180.f, 40.f});
  EXPECT_FALSE(gm->instructionsShown);
  EXPECT_EQ(gm->currentGameState, GameState::Ready);
  // The first press on the screen starts play.
  // On the left edge, beside the bomb: the corners hold the settings button and the banner.
  for (int i = 0; i < 5 && gm->currentGameState != GameState::Play; ++i) Tap({10.f, 320.f});
  ASSERT_EQ(gm->currentGameState, GameState::Play);
  Frames(1);

  // The tutorial bomb starts with a wire: the first module to solve. On the
  // tutorial level a tap on it does nothing; the first hint's button cuts it.
  auto* module = dynamic_cast<WireScript*>(gm->currentBomb->_modules.at(0));
  ASSERT_TRUE(module);
  auto* other = gm->currentBomb->_modules.at(1);
  Tap(ScreenPoint(module->InteractablePart(0)->transform().position()));
  EXPECT_FALSE(module->IsCompleted());

  Tutorial* hint = nullptr;
  for (int i = 0; i < 300 && !(hint && hint->WaitsForPress()); ++i) {
    Frames(1);
    hint = game->world().FindObjectOfType<Tutorial>();
  }
  ASSERT_TRUE(hint && hint->WaitsForPress());
  UiRect r;
  ASSERT_TRUE(UiScreenRect(hint->m_buttonTutorial->gameObject(), &r));
  const std::size_t soundsBefore = gm->bombAudioSource ? gm->bombAudioSource->played().size() : 0;
  Tap(r.center());

  EXPECT_TRUE(module->IsCompleted());
  EXPECT_FALSE(other->IsCompleted());  // only the module the hint points at
  ASSERT_TRUE(gm->bombAudioSource);
  const auto& played = gm->bombAudioSource->played();
  EXPECT_NE(std::find(played.begin() + static_cast<std::ptrdiff_t>(soundsBefore), played.end(),
                      "cut_wire"),
            played.end());
}

INSTANTIATE_TEST_SUITE_P(Hands, WindowTapTest, ::testing::Values(Hand::Mouse, Hand::Finger),
                         [](const auto& info) {
                           return info.param == Hand::Mouse ? "Mouse" : "Finger";
                         });

}  // namespace
}  // namespace fw::test
