#pragma once
#include <string>

namespace fw {

// The linker's build id of the running program, as hex: it changes with every
// build whose output differs. Empty where the program carries none; caches
// keyed on it are then not kept.
const std::string& BuildIdentity();

}  // namespace fw
