#pragma once
// The game in a window: the session (settings, data, world, composition root)
// behind an SDL2 window with the GLES renderer, the sound bank and real input.
// `fuseworks` is a thin main around Run(); tests and the frame benchmark open
// a WindowGame themselves and step it.
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/cli_flags.h"

namespace fw {
class World;
class GameApp;
class GameSession;
class RunFaults;
namespace sdl_gl {
class Renderer;
class SdlAudio;
class SdlRunner;
class SdlWindow;
}  // namespace sdl_gl
}  // namespace fw

namespace fw::window {

struct WindowAppOptions {
  std::string dataDir;  // empty: the user's data folder
  std::string assetsDir;  // empty: found beside the program
  std::string settingsFile;
  std::string scene;  // empty: the settings' start scene
  std::optional<std::uint64_t> seed;
  int width = 720;  // portrait, as on a phone
  int height = 1280;
  int msaa = -1;             // samples wanted; -1 picks for the GL (see sdl_gl::WindowOptions)
  std::int64_t frames = -1;  // -1: until the window closes
  double seconds = -1.0;     // wall-clock seconds to run with measured steps; -1: no limit
  std::string screenshot;    // PNG of the last frame
  // Fixed frame steps instead of measured ones (screenshots default to 1/60).
  float fixedDt = 0.f;
  bool sound = true;
  std::string preview;  // a state to show at once (see preview.h); empty: none
  bool verbose = false;
  PlayerStart start;
  // Presses played into the window for demos and screenshots: a mouse press
  // at window pixel (x, y) (top-left origin) starting at frame `frame`.
  struct Tap {
    int x = 0, y = 0;
    std::int64_t frame = 0;
  };
  std::vector<Tap> taps;
};

// Parses the command line. Returns the exit code to use when the program
// should stop now (help, bad flag), or nullopt to go on.
std::optional<int> ParseArgs(int argc, char** argv, WindowAppOptions* options, std::ostream& out,
                             std::ostream& err);

class WindowGame {
 public:
  // Opens the window and boots the game in it. Null with the reason in
  // `error`; `windowFault` tells a missing window or GL apart from bad data.
  // `notices` hears what a start that changes the player's data does.
  static std::unique_ptr<WindowGame> Open(const WindowAppOptions& options, std::string* error,
                                          bool* windowFault = nullptr, std::ostream* notices = nullptr);
  ~WindowGame();
  WindowGame(const WindowGame&) = delete;
  WindowGame& operator=(const WindowGame&) = delete;

  // The game's world, or once a fault is shown, the message's.
  World& world();
  // Only while the game runs (not after ShowFault).
  GameApp& game();
  // Broken data found while the game runs; null once a fault is shown.
  const RunFaults* faults() const { return faults_.get(); }
  // Ends the game (as closing the window does) and shows `message` in the
  // window instead, as the run's last picture.
  void ShowFault(const std::string& message);
  // A window that shows only `message`: faults found before the game could
  // run. Null with the reason in `error` when no window opens.
  static std::unique_ptr<WindowGame> OpenFault(const WindowAppOptions& options, const std::string& message,
                                               std::string* error);
  sdl_gl::SdlWindow& window() { return *window_; }
  sdl_gl::Renderer& renderer() { return *renderer_; }
  sdl_gl::SdlRunner& runner() { return *runner_; }
  sdl_gl::SdlAudio* audio() { return audio_.get(); }

  // Runs one more frame and writes what it drew as a PNG.
  bool Screenshot(const std::string& path, std::string* error);

 private:
  WindowGame() = default;
  // The window and its renderer; false with the reason in `error`.
  // `dataDir` keeps what the renderer builds once (the glyph atlas).
  bool OpenWindow(const WindowAppOptions& options, const std::string& assetsDir, std::string* error,
                  const std::string& dataDir = {});

  std::unique_ptr<GameSession> session_;
  std::unique_ptr<RunFaults> faults_;
  std::unique_ptr<World> faultWorld_;  // the message's, once the game is gone
  float fixedDt_ = 0.f;
  std::unique_ptr<sdl_gl::SdlWindow> window_;
  std::unique_ptr<sdl_gl::Renderer> renderer_;
  std::unique_ptr<sdl_gl::SdlAudio> audio_;
  std::unique_ptr<sdl_gl::SdlRunner> runner_;
};

// Runs the game; returns the process exit code. Faults are described on `err`.
int Run(const WindowAppOptions& options, std::ostream& out, std::ostream& err);

}  // namespace fw::window
