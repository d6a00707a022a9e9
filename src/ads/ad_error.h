#pragma once
// An ad error as callbacks receive it. The game's own errors carry code -1.
#include <string>

namespace fw {

struct AdError {
  int code = -1;
  std::string description;
};

}  // namespace fw
