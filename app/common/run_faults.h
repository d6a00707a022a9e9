#pragma once
// Broken data found once the game runs: a scene the boot or a scene file asks
// for that cannot be built, or an interface template that cannot be read.
// The boot's commands go on past a failed load (the game would run without
// that feature); both executables end the run on these faults instead, as on
// any broken data.
#include <string>
#include <vector>

#include "engine/core/event.h"

namespace fw {

class Component;
class GameApp;
class UIManager;

class RunFaults {
 public:
  // Watches `game` from now on; lives no longer than it.
  explicit RunFaults(GameApp& game);
  ~RunFaults();
  RunFaults(const RunFaults&) = delete;
  RunFaults& operator=(const RunFaults&) = delete;

  bool any() const { return !faults_.empty(); }
  // Each names its file and, where there is one, the entry.
  const std::vector<std::string>& list() const { return faults_; }

 private:
  void CheckViews(const UIManager& ui);
  // Scene data a component found wrong, each fault "field: what".
  void Report(const Component& c, const std::vector<std::string>& faults);

  GameApp& game_;
  std::vector<std::string> faults_;
  Event<const std::string&, const std::string&>::Token failToken_ = 0;
  Event<Component&>::Token awakingToken_ = 0;
};

}  // namespace fw
