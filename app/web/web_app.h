#pragma once
// The game on a web page: the session (settings, data, world, composition
// root) over the page's WebGL 2 canvas, the browser's loop, touch and sound.
// The player's data lives in /data, a folder the page keeps in the browser's
// IndexedDB (page/pre.js mounts it before the game starts and writes it back
// after every committed write); the assets are packed beside the program
// and appear under /assets.
//
// The page reads the game's state through fw_state() (a JSON text): what a
// test or a tool needs to see without reading pixels.
#include <cstdint>
#include <optional>
#include <string>

#include "common/cli_flags.h"

namespace fw::web {

struct WebAppOptions {
  std::string dataDir = "/data";
  std::string assetsDir = "/assets";
  std::optional<std::uint64_t> seed;
  bool sound = true;
  bool verbose = false;
  std::string preview;
  PlayerStart start;
};

// The page's query (?level=5&skip-tutorial) arrives as flags; false with the
// reason in `error` for a flag the game does not take.
bool ParseArgs(int argc, char** argv, WebAppOptions* options, std::string* error);

// Boots the game and hands it to the browser's loop; false with the reason in
// `error` when it cannot start (the page shows it).
bool Start(const WebAppOptions& options, std::string* error);

}  // namespace fw::web
