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

TEST_P(WindowTapTest, TapsCloseTheInstructionsAndReachTheModuleUnderThem) {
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

  // The tutorial bomb starts with a wire: the first module to solve.
  auto* module = dynamic_cast<WireScript*>(gm->currentBomb->_modules.at(0));
  ASSERT_TRUE(module);
  auto* other = gm->currentBomb->_modules.at(1);
  const std::size_t soundsBefore = gm->bombAudioSource ? gm->bombAudioSource->played().size() : 0;
  Tap(ScreenPoint(module->InteractablePart(0)->transform().position()));

  EXPECT_TRUE(module->IsCompleted());
  EXPECT_FALSE(other->IsCompleted());  // only the module under the finger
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
