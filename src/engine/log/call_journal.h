#pragma once
// Screens and services that are still thin keep a journal of the calls they
// get, so the game flow can be followed and checked headless.
#include <algorithm>
#include <string>
#include <vector>

namespace fw {

class CallJournal {
 public:
  void Record(std::string call) { calls_.push_back(std::move(call)); }
  const std::vector<std::string>& calls() const { return calls_; }
  int Count(const std::string& call) const {
    return static_cast<int>(std::count(calls_.begin(), calls_.end(), call));
  }
  void ClearJournal() { calls_.clear(); }

 private:
  std::vector<std::string> calls_;
};

inline const char* BoolText(bool b) { return b ? "true" : "false"; }

}  // namespace fw
