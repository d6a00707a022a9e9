#pragma once
#include <string>

#include "engine/core/component.h"
#include "engine/log/call_journal.h"

namespace fw {

// The rank bar: one segment per bomb of the level.
class ProgressionBarUIHelper : public Component, public CallJournal {
  FW_COMPONENT(ProgressionBarUIHelper)
 public:
  int segments = 0;
  int rank = 0;
  int filled = 0;
  float value = 0.f;
  void SetupRankBar(int nSegments, int pRank) {
    segments = nSegments;
    rank = pRank;
    filled = 0;
    Record("SetupRankBar(" + std::to_string(nSegments) + "," + std::to_string(pRank) + ")");
  }
  void SetSegmentColor(int currentProgression) {
    filled = currentProgression;
    Record("SetSegmentColor(" + std::to_string(currentProgression) + ")");
  }
};

}  // namespace fw
