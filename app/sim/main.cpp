/*
 * Passes parsed options to Run unless ParseArgs already returned an exit code.
 */
#include <iostream>

#include "sim/sim_app.h"

int main(int argc, char** argv) {
  fw::sim::SimOptions options;
  if (auto code = fw::sim::ParseArgs(argc, argv, &options, std::cout, std::cerr)) return *code;
  return fw::sim::Run(options, std::cout, std::cerr);
}
