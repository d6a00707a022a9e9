#include <emscripten.h>

#include <string>

#include "web/web_app.h"

// The page shows what stopped the game (page/pre.js).
EM_JS(void, fw_show_fault, (const char* message), { Module.fwShowFault(UTF8ToString(message)); });

int main(int argc, char** argv) {
  fw::web::WebAppOptions options;
  std::string error;
  if (!fw::web::ParseArgs(argc, argv, &options, &error) || !fw::web::Start(options, &error)) {
    fw_show_fault(error.c_str());
    return 3;
  }
  return 0;  // the browser's loop runs the game from here
}
