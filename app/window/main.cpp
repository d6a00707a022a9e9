/*
 * Runs the windowed game, unless parsing the flags already gave an exit code.
 */
#include <iostream>

#include "window/window_app.h"

int main(int argc, char** argv) {
  fw::window::WindowAppOptions options;
  if (auto code = fw::window::ParseArgs(argc, argv, &options, std::cout, std::cerr)) return *code;
  return fw::window::Run(options, std::cout, std::cerr);
}
