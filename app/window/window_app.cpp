/*
 * Turns the command line into options, opens the session, window, sound and loop, and plays until
 * the window closes, the requested length is reached or the game data proves broken. ParseArgs
 * fills the options that Run hands to WindowGame::Open, which reads the configuration on another
 * thread while OpenWindow makes the window and renderer. RunFrames then steps the game frame by
 * frame and looks for faults between frames. Broken data ends in EndOnFault, which swaps the
 * game's world for the fault screen's. The order of creation and teardown matters, since the
 * runner works on the world, window, renderer and sound made before it.
 */
#include "window/window_app.h"

#include <SDL2/SDL.h>

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <future>
#include <ostream>

#include "common/asset_lookup.h"
#include "common/cli_flags.h"
#include "common/game_session.h"
#include "common/run_faults.h"
#include "engine/audio/audio_output.h"
#include "engine/backend/sdl_gl/image_io.h"
#include "engine/backend/sdl_gl/renderer.h"
#include "engine/backend/sdl_gl/sdl_audio.h"
#include "engine/backend/sdl_gl/sdl_runner.h"
#include "engine/backend/sdl_gl/sdl_window.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "meta/localization.h"
#include "root/game_app.h"
#include "window/fault_screen.h"
#include "window/preview.h"
#include "window/sound_bank.h"

namespace fw::window {
namespace {

// Exit codes a script can tell apart: 2 for bad flags or an endless run nobody could see, 3 for
// broken data or a failed screenshot, 4 for a window or renderer that did not open.
constexpr int kExitUsage = 2;
constexpr int kExitData = 3;
constexpr int kExitWindow = 4;

// SDL allocates the path, so it is copied and then released with SDL_free. An empty result means
// SDL gave no folder.
std::string UserDataDir() {
  char* p = SDL_GetPrefPath("Fuseworks", "fuseworks");
  if (!p) return {};
  std::string dir = p;
  SDL_free(p);
  return dir;
}

}  // namespace

// An empty result means go on and play; a value is the exit code to end with, 0 after --help. The
// flags are written straight into `o`, so after an error it may be half filled.
std::optional<int> ParseArgs(int argc, char** argv, WindowAppOptions* o, std::ostream& out,
                             std::ostream& err) {
  CLI::App app{"fuseworks: the game in a window"};
  app.add_option("--data-dir", o->dataDir,
                 "folder of the player's data (default: the user's data folder)");
  app.add_option("--assets", o->assetsDir, "assets folder (default: found beside the program)")
      ->check(CLI::ExistingDirectory);
  app.add_option("--settings", o->settingsFile, "settings file overriding assets/settings.json")
      ->check(CLI::ExistingFile);
  app.add_option("--scene", o->scene, "scene to start (default: the settings' start scene)");
  std::uint64_t seed = 0;
  // Parsed into a local and copied to the optional only if the flag was given, so --seed 0 stays
  // different from no seed.
  auto* seedOpt = app.add_option("--seed", seed, "random seed (default: from the clock)");
  app.add_option("--width", o->width, "window width")->check(CLI::Range(64, 8192));
  app.add_option("--height", o->height, "window height")->check(CLI::Range(64, 8192));
  app.add_option("--msaa", o->msaa,
                 "multisampling: 0, 2, 4 or 8 samples (default: 4 on a GPU, none in software)")
      ->check(CLI::IsMember({0, 2, 4, 8}));
  auto* framesOpt = app.add_option("--frames", o->frames, "frames to run, then exit")->check(ZeroOrMore());
  double seconds = -1.0;
  auto* secondsOpt =
      app.add_option("--seconds", seconds, "seconds to run, then exit (of game time with fixed steps)")
          ->check(ZeroOrMore());
  // Giving both is a parse error, so the frame count worked out from --seconds below cannot
  // replace one the user gave.
  framesOpt->excludes(secondsOpt);
  auto* shot = app.add_option("--screenshot", o->screenshot,
                              "save the last frame as a PNG (needs --frames or --seconds)");
  app.add_option("--dt", o->fixedDt,
                 "fixed frame step in seconds (default: measured; 1/60 for screenshots)")
      ->check(CLI::Range(0.0001, 0.25));
  app.add_option("--preview", o->preview,
                 "show a state at once: offer, result, victory, rewarded, interstitial, banner, workshop, cashbox, "
                 "characters, menu, settings, wrong (a wrong step), defused (the bomb defused) or album (the album, "
                 "opened from the room)")
      ->check(CLI::IsMember(PreviewNames()));
  bool mute = false;
  app.add_flag("--mute", mute, "no sound");
  AddPlayerStartFlags(app, &o->start);
  app.add_flag("--verbose", o->verbose, "print debug lines as well as warnings and errors");
  std::vector<std::string> taps;
  app.add_option("--tap", taps, "press the mouse at window pixel X,Y on frame F (X,Y@F); repeatable");
  // CallForHelp derives from ParseError, so it must be caught first, or --help would end as a
  // usage error.
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    out << app.help();
    return 0;
  } catch (const CLI::ParseError& e) {
    err << "fuseworks: " << e.what() << "\n(run with --help for the flags)\n";
    return kExitUsage;
  }
  if (secondsOpt->count() > 0) {
    // Fixed steps (screenshots use 1/60 s) make it a number of frames.
    const float step = o->fixedDt > 0.f ? o->fixedDt : (shot->count() > 0 ? 1.f / 60.f : 0.f);
    // The small subtraction keeps rounding from adding a frame. With --seconds 1 --dt 0.01 the
    // float step is slightly under 0.01, the division gives about 100.000002, and a bare ceil
    // would make that 101 frames.
    if (step > 0.f) o->frames = static_cast<std::int64_t>(std::ceil(seconds / step - 1e-4));
    else o->seconds = seconds;
  }
  // A negative count means no frame limit. --seconds passes this test, because a screenshot always
  // has a fixed step and so got its frame count above.
  if (shot->count() > 0 && o->frames < 0) {
    err << "fuseworks: --screenshot needs --frames N or --seconds S (for example --frames 240)\n";
    return kExitUsage;
  }
  for (const std::string& t : taps) {
    WindowAppOptions::Tap tap;
    long long frame = 0;
    char end = 0;
    // The last %c catches trailing text: "10,20@5" fills three fields and passes, "10,20@5x" fills
    // four and is refused.
    if (std::sscanf(t.c_str(), "%d,%d@%lld%c", &tap.x, &tap.y, &frame, &end) != 3 || frame < 0) {
      err << "fuseworks: --tap wants X,Y@FRAME, got \"" << t << "\"\n";
      return kExitUsage;
    }
    tap.frame = frame;
    o->taps.push_back(tap);
  }
  if (seedOpt->count() > 0) o->seed = seed;
  o->sound = !mute;
  return std::nullopt;
}

// Returns null with the reason in `error`. `windowFault` tells a window or renderer failure from a
// data failure, which decides whether Run can still show the message in a window. Both pointers
// may be null.
std::unique_ptr<WindowGame> WindowGame::Open(const WindowAppOptions& o, std::string* error,
                                             bool* windowFault, std::ostream* notices) {
  std::unique_ptr<WindowGame> g(new WindowGame());
  if (windowFault) *windowFault = false;
  std::string why;
  const std::string dataDir = o.dataDir.empty() ? UserDataDir() : o.dataDir;
  g->session_ = GameSession::Open({.dataDir = dataDir,
                                   .assetsDir = o.assetsDir,
                                   .settingsFile = o.settingsFile,
                                   .seed = o.seed,
                                   .start = o.start,
                                   .notices = notices},
                                  &why);
  if (!g->session_) {
    if (error) *error = why;
    return nullptr;
  }

  // The window comes before the scene so that the first frame already has
  // the real screen size. The configuration is read meanwhile: making the
  // window and its context is the longest wait of a start.
  const std::string& assetsDir = g->session_->assetsDir();
  std::vector<std::string> faults;
  GameApp& game = g->session_->game();
  std::future<bool> config = std::async(std::launch::async, [&game, &faults] { return game.LoadConfiguration(&faults); });
  const bool windowOpened = g->OpenWindow(o, assetsDir, error, dataDir);
  // Waited for even when the window failed: the task writes to `faults` and the session's game,
  // which the return below destroys.
  const bool configRead = config.get();
  if (!windowOpened) {
    if (windowFault) *windowFault = true;
    return nullptr;
  }
  World& world = g->session_->world();
  if (o.sound) {
    g->audio_ = std::make_unique<sdl_gl::SdlAudio>();
    if (g->audio_->available()) {
      LoadSoundBank(*g->audio_, assetsDir);
      world.SetService<AudioOutput>(g->audio_.get());
    }
  }
  // With sound off the audio pointer is null. The runner is only lent these objects; the
  // WindowGame owns them.
  g->runner_ =
      std::make_unique<sdl_gl::SdlRunner>(world, *g->window_, *g->renderer_, g->audio_.get());
  if (g->fixedDt_ > 0.f) {
    g->runner_->UseFixedStep(g->fixedDt_);
    // Raises the world's limit to at least the fixed step and never lowers it, so a long --dt does
    // not exceed it.
    world.time().maximumDeltaTime = std::max(world.time().maximumDeltaTime, g->fixedDt_);
  }

  g->faults_ = std::make_unique<RunFaults>(g->session_->game());
  const std::string scene =
      o.scene.empty() ? g->session_->settings().GetString("start_scene", GameApp::kStartScene)
                      : o.scene;
  // The boot is skipped when the configuration could not be read. Both steps report into the same
  // list, which becomes one message with a line for each fault.
  if (!configRead || !game.BootLoaded(&faults, scene)) {
    std::string all;
    for (const auto& f : faults) all += (all.empty() ? "" : "\n") + f;
    if (error) *error = all;
    return nullptr;
  }
  if (!o.preview.empty()) InstallPreview(g->session_->game(), o.preview);
  return g;
}

// Shared by Open and OpenFault. Besides the window and renderer it settles fixedDt_, which both
// read afterwards to set up their runner.
bool WindowGame::OpenWindow(const WindowAppOptions& o, const std::string& assetsDir, std::string* error,
                            const std::string& dataDir) {
  std::string why;
  sdl_gl::WindowOptions wo;
  wo.width = o.width;
  wo.height = o.height;
  wo.samples = o.msaa;
  renderer_ = std::make_unique<sdl_gl::Renderer>();
  renderer_->SetAssetsDir(assetsDir);
  renderer_->SetCacheDir(dataDir);
  // The fonts and the glyph atlas need no GL: they load while the window and
  // its context are made, which is the longest wait of a start.
  std::future<void> fonts = std::async(std::launch::async, [renderer = renderer_.get(), assetsDir] {
    renderer->SetTextGlyphs(Localization::CharactersOfFile(assetsDir + "/" + Localization::kFile));
    renderer->PrepareFonts();
  });
  window_ = sdl_gl::SdlWindow::Open(wo, &why);
  if (!window_) {
    // The task still works on the renderer, so it must end before the caller tears the game down.
    fonts.get();
    if (error) *error = why;
    return false;
  }
  Log::Debug("Window: " + window_->description());
  // The game's own background colour on screen at once; the frames drawn
  // after the loading cover it.
  window_->ShowBlank(0.1f, 0.1f, 0.12f);
  // Init must not touch the renderer while the other thread is still preparing its fonts.
  fonts.get();
  if (!renderer_->Init(window_->gles(), &why)) {
    if (error) *error = why;
    return false;
  }
  // --dt wins, a screenshot without it gets 1/60 s, and 0 means measured time. ParseArgs uses the
  // same rule to turn --seconds into frames, so the two must change together.
  fixedDt_ = o.fixedDt > 0.f ? o.fixedDt : (!o.screenshot.empty() ? 1.f / 60.f : 0.f);
  return true;
}

// `message` is read after the session is gone, so it must not refer to text the session owns. The
// window and renderer are kept for the new runner. After OpenFault the members reset here are
// still null, which does no harm.
void WindowGame::ShowFault(const std::string& message) {
  // The game goes as at the end of a run (its data is kept), then the window
  // shows the message from a world of its own.
  runner_.reset();
  faults_.reset();
  session_.reset();
  audio_.reset();
  faultWorld_ = std::make_unique<World>();
  BuildFaultScreen(*faultWorld_, message);
  runner_ = std::make_unique<sdl_gl::SdlRunner>(*faultWorld_, *window_, *renderer_, nullptr);
  if (fixedDt_ > 0.f) runner_->UseFixedStep(fixedDt_);
}

// Makes a window without a session, so broken data cannot stop it; null means the window or
// renderer failed.
std::unique_ptr<WindowGame> WindowGame::OpenFault(const WindowAppOptions& o, const std::string& message,
                                                  std::string* error) {
  std::unique_ptr<WindowGame> g(new WindowGame());
  // The message is drawn with the game's font when its assets can be found.
  const std::string assetsDir = o.assetsDir.empty() ? FindAssetsDir(nullptr) : o.assetsDir;
  if (!g->OpenWindow(o, assetsDir, error)) return nullptr;
  g->ShowFault(message);
  return g;
}

WindowGame::~WindowGame() {
  // The loop goes first (it hooks into the world), then the world's objects
  // (their sources still reach the sound device as they go), then sound,
  // renderer and window, which holds the GL context the renderer needs.
  runner_.reset();
  faults_.reset();
  session_.reset();
  faultWorld_.reset();
  audio_.reset();
  renderer_.reset();
  window_.reset();
}

// Once ShowFault has dropped the session, the fault screen's world takes its place.
World& WindowGame::world() {
  return session_ ? session_->world() : *faultWorld_;
}
// Valid only while the session is open; after ShowFault there is none to dereference.
GameApp& WindowGame::game() {
  return session_->game();
}

// The capture is requested first and filled by the Step that follows, so a screenshot plays one
// frame of its own.
bool WindowGame::Screenshot(const std::string& path, std::string* error) {
  runner_->CaptureNextFrame();
  if (!runner_->Step()) {
    if (error) *error = "the window was closed";
    return false;
  }
  return sdl_gl::WritePng(path, runner_->captured(), error);
}

namespace {

// The press goes through SDL's event queue, the same way a real mouse's events arrive.
void PushMouse(Uint32 type, int x, int y) {
  SDL_Event e{};
  e.type = type;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
  e.button.clicks = 1;
  e.button.x = x;
  e.button.y = y;
  SDL_PushEvent(&e);
}

bool Faulted(const WindowGame& game) { return game.faults() && game.faults()->any(); }

// Runs `frames` frames (-1: until closed or, with `seconds` >= 0, until that
// much wall-clock time has passed), playing the scripted presses; a press
// lasts two frames, as a quick tap. Stops early on broken data.
void RunFrames(WindowGame& game, std::int64_t frames, const std::vector<WindowAppOptions::Tap>& taps,
               double seconds = -1.0) {
  const std::uint64_t until =
      seconds >= 0.0 ? SDL_GetTicks64() + static_cast<std::uint64_t>(std::llround(seconds * 1000.0)) : 0;
  for (std::int64_t f = 0; (frames < 0 || f < frames) && !Faulted(game); ++f) {
    // Checked before the frame, so --seconds 0 without a fixed step plays none.
    if (seconds >= 0.0 && SDL_GetTicks64() >= until) return;
    for (const auto& t : taps) {
      if (t.frame == f) {
        // The pointer is moved first, so that it is already in place when the press arrives.
        SDL_Event m{};
        m.type = SDL_MOUSEMOTION;
        m.motion.x = t.x;
        m.motion.y = t.y;
        SDL_PushEvent(&m);
        PushMouse(SDL_MOUSEBUTTONDOWN, t.x, t.y);
      }
      // A press on frame 10 is released at the start of frame 12. One on the last frame or the one
      // before it is never released, as the loop ends first.
      if (t.frame + 2 == f) PushMouse(SDL_MOUSEBUTTONUP, t.x, t.y);
    }
    if (game.runner().Run(1) < 1) return;
  }
}

// Broken data ends the run: the message is printed once and stays on screen
// for a moment (a few seconds, or one frame with fixed steps, which are for
// tests and screenshots); with --screenshot the shot is of the message.
int EndOnFault(std::unique_ptr<WindowGame> game, const WindowAppOptions& o, const std::string& message,
               std::ostream& out, std::ostream& err) {
  err << "fuseworks: " << message << "\n";
  std::string error;
  // Without a game, opening failed on its data, so a window is made just for the message.
  if (game) game->ShowFault(message);
  else game = WindowGame::OpenFault(o, message, &error);
  if (game) {
    if (!o.screenshot.empty()) {
      if (game->Screenshot(o.screenshot, &error))
        out << "fuseworks: saved " << o.screenshot << "\n";
      else
        err << "fuseworks: " << error << "\n";
    } else if (o.fixedDt > 0.f) {
      game->runner().Step();
    } else {
      const std::uint64_t until = SDL_GetTicks64() + 4000;
      while (SDL_GetTicks64() < until && game->runner().Step()) {
      }
    }
  } else {
    err << "fuseworks: cannot show the fault in a window: " << error << "\n";
  }
  // The window and its GL context must go before SDL_Quit shuts down the library they belong to.
  game.reset();
  SDL_Quit();
  return kExitData;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string all;
  for (const auto& l : lines) all += (all.empty() ? "" : "\n") + l;
  return all;
}

// What the run found broken, as it is printed and shown.
std::string BrokenData(const WindowGame& game) {
  return "the game data is broken: " + Joined(game.faults()->list());
}

}  // namespace

int Run(const WindowAppOptions& o, std::ostream& out, std::ostream& err) {
  Log::SetConsoleLevel(o.verbose ? LogLevel::Debug : LogLevel::Warning);
  std::string error;
  // Checked before the window opens, so a wrong scene name ends at once as a usage error. The
  // check is skipped when no assets folder is found.
  if (!o.scene.empty()) {
    const std::string assets = o.assetsDir.empty() ? FindAssetsDir(nullptr) : o.assetsDir;
    if (!assets.empty() && !CheckSceneFlag(assets, o.scene, &error)) {
      err << "fuseworks: " << error << "\n";
      return kExitUsage;
    }
  }
  bool windowFault = false;
  auto game = WindowGame::Open(o, &error, &windowFault, &out);
  if (!game) {
    if (!windowFault) return EndOnFault(nullptr, o, error, out, err);
    err << "fuseworks: " << error << "\n";
    SDL_Quit();
    return kExitWindow;
  }
  if (o.frames < 0 && o.seconds < 0.0) {
    // A driver that shows nothing would make an endless run nobody can see.
    const char* driver = SDL_GetCurrentVideoDriver();
    // A std::string cannot be made from null; the empty name matches neither driver below.
    const std::string name = driver ? driver : "";
    if (name == "offscreen" || name == "dummy") {
      err << "fuseworks: the '" << name
          << "' video driver shows nothing, so nobody could see this window and the run would never end; "
             "give --frames 240 --screenshot shot.png for a picture after 4 s of play, or --seconds S to "
             "play S seconds\n";
      game.reset();
      SDL_Quit();
      return kExitUsage;
    }
  }
  int code = 0;
  if (!o.screenshot.empty()) {
    // Screenshot plays the last frame itself: --frames 240 runs 239 here and captures the 240th.
    // For --frames 0 the max matters, since -1 would mean an endless run.
    RunFrames(*game, std::max<std::int64_t>(o.frames - 1, 0), o.taps);
    if (Faulted(*game)) {
      // The message is copied out of the game before the move, because ending on a fault destroys
      // the session and its fault list.
      const std::string message = BrokenData(*game);
      return EndOnFault(std::move(game), o, message, out, err);
    }
    if (!game->Screenshot(o.screenshot, &error)) {
      err << "fuseworks: " << error << "\n";
      code = kExitData;
    } else {
      out << "fuseworks: saved " << o.screenshot << "\n";
    }
  } else {
    RunFrames(*game, o.frames, o.taps, o.seconds);
  }
  // Also catches a fault raised by the captured frame itself; EndOnFault then replaces the saved
  // picture with one of the message.
  if (Faulted(*game)) {
    const std::string message = BrokenData(*game);
    return EndOnFault(std::move(game), o, message, out, err);
  }
  game.reset();
  SDL_Quit();
  return code;
}

}  // namespace fw::window
