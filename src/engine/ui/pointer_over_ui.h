#pragma once
// Answers whether a screen point is over a user-interface element. The UI
// event system installs a real tester; without one nothing is over the UI.
#include <functional>

#include <glm/glm.hpp>

namespace fw {

class PointerOverUi {
 public:
  std::function<bool(glm::vec2 screenPoint)> tester;
  bool IsOver(glm::vec2 p) const { return tester && tester(p); }
};

}  // namespace fw
