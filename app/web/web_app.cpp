/*
 * Runs the game on a browser page and gives the page its state as JSON. Start builds one WebGame
 * piece by piece, boots the game and only then publishes it through g_game, so a failed start
 * leaves that pointer null. From then on the runner's frame callback leads to AfterFrame, which
 * turns captured log lines, the manager's state and faults into plain fields. fw_state reads those
 * fields when the page asks and adds the places where a tap would reach something.
 */
#include "web/web_app.h"

#include <emscripten.h>

#include <CLI/CLI.hpp>

#include <memory>
#include <vector>

#include "common/game_session.h"
#include "common/run_faults.h"
#include "engine/audio/audio_output.h"
#include "engine/backend/sdl_gl/renderer.h"
#include "engine/backend/web/web_audio.h"
#include "engine/backend/web/web_runner.h"
#include "engine/camera/camera.h"
#include "engine/physics/physics.h"
#include "engine/ui/pointer_handler.h"
#include "engine/ui/rect_transform.h"
#include "bomb/module_class.h"
#include "instructions/instructions_panel.h"
#include "instructions/tutorial.h"
#include "screens/in_game_dialog.h"
#include "screens/privacy_policy.h"
#include "engine/ui/ui_button.h"
#include "workshop/character_view.h"
#include "engine/core/world.h"
#include "engine/json/json.h"
#include "engine/log/log.h"
#include "game/bomb_game_manager.h"
#include "root/game_app.h"
#include "window/preview.h"
#include "window/sound_bank.h"

// Writes /data back to IndexedDB (page/pre.js; writes that come while one is
// under way are gathered into the next).
EM_JS(void, fw_sync_storage, (), { Module.fwSyncStorage(); });
// UTF8ToString copies the text out of the program's memory, so the C++ string only has to live
// until the call returns.
EM_JS(void, fw_show_fault_message, (const char* message), { Module.fwShowFault(UTF8ToString(message)); });
EM_JS(void, fw_console_log, (const char* line), { console.log(UTF8ToString(line)); });

namespace fw::web {
namespace {

// Members are destroyed in reverse order, so when Start fails the fault watch and runner go before
// the audio, renderer, canvas and session they were built on.
struct WebGame {
  std::unique_ptr<GameSession> session;
  std::unique_ptr<WebCanvas> canvas;
  std::unique_ptr<sdl_gl::Renderer> renderer;
  std::unique_ptr<WebAudio> audio;
  std::unique_ptr<WebRunner> runner;
  std::unique_ptr<RunFaults> faults;
  // Captures from debug level up whatever the console shows, because AfterFrame reads interactions
  // out of the log.
  LogCapture capture{LogLevel::Debug};
  bool faulted = false;
  // What the page can read.
  std::int64_t interactions = 0;
  std::string lastInteracted;
  std::int64_t syncs = 0;
  // Negative until the first bomb is ready; AfterFrame then sets it once.
  double firstBombMs = -1.0;
  std::string state = "None";
  int level = -1;
};

WebGame* g_game = nullptr;  // the page's one game, alive until the page goes

void AfterFrame(WebGame& g) {
  constexpr std::string_view kInteracted = "Interacted with: ";
  for (const LogLine& line : g.capture.Lines()) {
    // rfind from position 0 is a prefix test: "Interacted with: Wire" adds one interaction and
    // stores "Wire".
    if (line.text.rfind(kInteracted, 0) == 0) {
      ++g.interactions;
      g.lastInteracted = line.text.substr(kInteracted.size());
    }
  }
  // Without this, the next frame would count the same lines again and the capture would keep
  // growing.
  g.capture.Clear();
  if (BombGameManager* gm = g.session->game().manager()) {
    g.state = std::string(GameStateName(gm->currentGameState));
    g.level = gm->currentLevel;
    if (g.firstBombMs < 0.0 && gm->currentGameState == GameState::Ready) {
      g.firstBombMs = emscripten_get_now();
      fw_console_log(("fuseworks: first bomb on screen " + std::to_string(static_cast<long long>(g.firstBombMs)) +
                      " ms after the page started")
                         .c_str());
    }
  }
  // The flag makes this happen once, although the faults stay listed on later frames. Pausing
  // stops play, while fw_state can still be asked and reports faulted.
  if (!g.faulted && g.faults->any()) {
    g.faulted = true;
    std::string all = "the game data is broken:";
    for (const auto& f : g.faults->list()) all += "\n" + f;
    Log::Error(all);
    g.runner->SetPaused(true);
    fw_show_fault_message(all.c_str());
  }
}

// Page coordinates (CSS pixels from the canvas's top-left) of a screen point.
Json PagePoint(const WebCanvas& canvas, glm::vec2 p) {
  // Screen points count y from the bottom and the page from the top, so y is flipped before
  // scaling: on a canvas 1200 pixels high with a ratio of 2, y = 200 becomes (1200 - 200) / 2 =
  // 500.
  const double k = canvas.devicePixelRatio();
  return {{"x", p.x / k}, {"y", (canvas.pixels().y - p.y) / k}};
}

// Where a finger would reach what the player sees: the unsolved modules'
// parts in clear sight and the instructions' touch area while it shows.
void AddTargets(WebGame& g, Json* j) {
  // The manager and camera can be missing; the keys are still written, as an empty array or null,
  // so the page finds the same shape each time.
  Json modules = Json::array();
  BombGameManager* gm = g.session->game().manager();
  World& world = g.session->world();
  Camera* camera = Camera::main(world);
  if (gm && camera) {
    for (const Ref<ModuleClass>& ref : gm->m_ModulesToSolve) {
      ModuleClass* m = ref.get();
      if (!m || m->IsCompleted()) continue;
      for (GameObject* part : m->InteractableParts()) {
        if (!part || !part->activeInHierarchy()) continue;
        const glm::vec3 sp = camera->WorldToScreenPoint(part->transform().position());
        const Screen& s = world.screen();
        // A depth of zero or less is not in front of the camera, yet its x and y can still fall
        // inside the screen.
        if (sp.z <= 0.f || sp.x < 0 || sp.y < 0 || sp.x >= s.width || sp.y >= s.height) continue;
        RaycastHit hit;
        // The module takes a tap whose ray hits the part itself.
        if (!Physics::Of(world).Raycast(camera->ScreenPointToRay(sp), &hit) || &hit.transform->gameObject() != part)
          continue;
        Json t = PagePoint(*g.canvas, {sp.x, sp.y});
        t["module"] = m->gameObject().name();
        t["part"] = part->name();
        modules.push_back(std::move(t));
        // One reachable part is enough, so each module gives at most one target.
        break;
      }
    }
  }
  (*j)["modules"] = std::move(modules);
  PointerHandler* area = gm && gm->instructionsPanel ? gm->instructionsPanel->instructionsTouchScreen : nullptr;
  UiRect r;
  // r is filled by the last test, so it is read only when that succeeds. The point lies 16% up
  // from the lower edge: an area from y = 100 with a height of 500 gives 180.
  if (gm && gm->instructionsShown && area && area->isActiveAndEnabled() && UiScreenRect(area->gameObject(), &r))
    (*j)["instructions"] = PagePoint(*g.canvas, {r.center().x, r.min.y + r.size.y * 0.16f});
  else
    (*j)["instructions"] = nullptr;

  // The two-button dialog (the privacy consent) while it asks: where its
  // yes button is.
  InGameDialog* dialog = world.FindObjectOfType<InGameDialog>();
  UiRect yes;
  if (dialog && dialog->IsShowing() && dialog->yesButton && UiScreenRect(dialog->yesButton->gameObject(), &yes))
    (*j)["dialogYes"] = PagePoint(*g.canvas, yes.center());
  else
    (*j)["dialogYes"] = nullptr;
  // Without a PrivacyPolicy in the world, consent reads as false.
  const PrivacyPolicy* consent = PrivacyPolicy::Of(world);
  (*j)["consent"] = consent && consent->IsGdprAccepted;
  (*j)["tutorialStep"] = Tutorial::TutorialStep(g.session->preferences());

  // The workshop's figures in sight, where they stand in the room.
  Json figures = Json::array();
  for (CharacterView* c : world.FindObjectsOfType<CharacterView>()) {
    if (!c->IsShown() || !c->gameObject().activeInHierarchy()) continue;
    // These are world positions, not page coordinates like the targets above.
    const glm::vec3 p = c->transform().position();
    figures.push_back({{"name", c->gameObject().name()}, {"x", p.x}, {"y", p.y}, {"z", p.z}});
  }
  (*j)["characters"] = std::move(figures);
}

}  // namespace

bool ParseArgs(int argc, char** argv, WebAppOptions* o, std::string* error) {
  CLI::App app{"fuseworks on a page"};
  std::uint64_t seed = 0;
  auto* seedOpt = app.add_option("--seed", seed, "random seed (default: from the clock)");
  bool mute = false;
  app.add_flag("--mute", mute, "no sound");
  app.add_flag("--verbose", o->verbose, "print debug lines as well as warnings and errors");
  app.add_option("--preview", o->preview, "show a state at once (see fuseworks --help)")
      ->check(CLI::IsMember(window::PreviewNames()));
  AddPlayerStartFlags(app, &o->start);
  // Whatever stops the parse, --help included, becomes one error text for the page.
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    if (error) *error = std::string("the page's address asks for something the game does not take: ") + e.what();
    return false;
  }
  // The count tells --seed 0 from no seed, which leaves o->seed unset.
  if (seedOpt->count() > 0) o->seed = seed;
  o->sound = !mute;
  return true;
}

bool Start(const WebAppOptions& o, std::string* error) {
  Log::SetConsoleLevel(o.verbose ? LogLevel::Debug : LogLevel::Warning);
  // Owned here until the release at the end, so each early return frees what was built so far.
  auto g = std::make_unique<WebGame>();
  std::string why;
  g->session = GameSession::Open(
      {.dataDir = o.dataDir, .assetsDir = o.assetsDir, .seed = o.seed, .start = o.start}, &why);
  if (!g->session) {
    if (error) *error = why;
    return false;
  }
  // Whatever the start wrote (a new player, --level) is kept at once; every
  // later committed write is followed the same way.
  fw_sync_storage();
  // The callback keeps a plain pointer to the WebGame that owns these preferences; release later
  // hands on the same object, so the pointer stays valid.
  g->session->preferences().SetOnCommitted([game = g.get()] {
    ++game->syncs;
    fw_sync_storage();
  });

  g->canvas = WebCanvas::Open("#canvas", &why);
  if (!g->canvas) {
    if (error) *error = why;
    return false;
  }
  Log::Debug("Page: " + g->canvas->description());
  g->renderer = std::make_unique<sdl_gl::Renderer>();
  g->renderer->SetAssetsDir(g->session->assetsDir());
  if (!g->renderer->Init(true, &why)) {
    if (error) *error = why;
    return false;
  }
  World& world = g->session->world();
  // With sound off audio stays null: the runner is given a null pointer and fw_state answers
  // "muted".
  if (o.sound) {
    g->audio = std::make_unique<WebAudio>();
    LoadSoundBank(*g->audio, g->session->assetsDir());
    world.SetService<AudioOutput>(g->audio.get());
  }
  g->runner = std::make_unique<WebRunner>(world, *g->canvas, *g->renderer, g->audio.get());
  g->faults = std::make_unique<RunFaults>(g->session->game());
  std::vector<std::string> faults;
  const std::string scene = g->session->settings().GetString("start_scene", GameApp::kStartScene);
  // The faults are joined into one text because the caller takes a single message.
  if (!g->session->game().Boot(&faults, scene)) {
    std::string all;
    for (const auto& f : faults) all += (all.empty() ? "" : "\n") + f;
    if (error) *error = "the game data is broken: " + all;
    return false;
  }
  if (!o.preview.empty()) window::InstallPreview(g->session->game(), o.preview);
  g->runner->OnFrame([game = g.get()] { AfterFrame(*game); });
  // Past the last possible failure, ownership moves to the global; otherwise the game would be
  // destroyed on return, while the browser's loop still needs it.
  g_game = g.release();
  g_game->runner->Start();
  return true;
}

}  // namespace fw::web

extern "C" {

// The game's state as JSON text, valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* fw_state() {
  // Static so that the returned pointer outlives the call; the next call overwrites the text.
  static std::string text;
  fw::Json j = fw::Json::object();
  fw::web::WebGame* g = fw::web::g_game;
  // The page can ask before the start is done or after it failed, and gets an empty object.
  if (!g) {
    text = "{}";
    return text.c_str();
  }
  const fw::web::FrameStats& s = g->runner->stats();
  j["frames"] = s.frames;
  j["state"] = g->state;
  j["level"] = g->level;
  j["interactions"] = g->interactions;
  j["lastInteracted"] = g->lastInteracted;
  j["firstBombMs"] = g->firstBombMs;
  j["paused"] = g->runner->paused();
  j["audio"] = g->audio ? g->audio->stateName() : "muted";
  j["syncs"] = g->syncs;
  j["faulted"] = g->faulted;
  j["canvas"] = {{"width", g->canvas->pixels().x},
                 {"height", g->canvas->pixels().y},
                 {"dpr", g->canvas->devicePixelRatio()},
                 {"samples", g->canvas->samples()}};
  j["renderer"] = g->canvas->description();
  // No frame may have been measured yet, for instance right after a reset; the average is then 0
  // instead of a division by zero.
  j["workMsAvg"] = s.measured > 0 ? s.totalWorkMs / static_cast<double>(s.measured) : 0.0;
  j["workMsMax"] = s.maxWorkMs;
  j["measuredFrames"] = s.measured;
  // What the last frame drew: whether the still room came from its copy.
  const fw::sdl_gl::RenderStats& r = g->renderer->stats();
  j["draw"] = {{"calls", r.drawCalls},
               {"backdropReused", r.backdropReused},
               {"backdropDrawn", r.backdropDrawn},
               {"shadowMapsDrawn", r.shadowMapsDrawn}};
  // Worked out on request and not every frame, so the ray casts cost nothing until the page asks.
  if (g->session) fw::web::AddTargets(*g, &j);
  text = j.dump();
  return text.c_str();
}

// Starts a new measurement of the frame times.
EMSCRIPTEN_KEEPALIVE void fw_reset_stats() {
  // Does nothing until the game has started.
  if (fw::web::g_game) fw::web::g_game->runner->ResetStats();
}

}  // extern "C"
