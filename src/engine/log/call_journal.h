#pragma once
// Screens and services that are still thin keep a journal of the calls they
// get, so the game flow can be followed and checked headless.
#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

namespace fw {

// Counts stay exact for the whole session (callers act on them); the list
// of calls keeps at least the latest kJournalKeep, so that a long session
// does not keep every call it ever made.
class CallJournal {
 public:
  static constexpr size_t kJournalKeep = 256;
  void Record(std::string call) {
    ++counts_[call];
    // Dropping the oldest half at twice the bound keeps the cost per call constant.
    if (calls_.size() >= 2 * kJournalKeep)
      calls_.erase(calls_.begin(), calls_.begin() + static_cast<std::ptrdiff_t>(calls_.size() - kJournalKeep));
    calls_.push_back(std::move(call));
  }
  const std::vector<std::string>& calls() const { return calls_; }
  int Count(const std::string& call) const {
    auto it = counts_.find(call);
    return it == counts_.end() ? 0 : it->second;
  }
  void ClearJournal() {
    calls_.clear();
    counts_.clear();
  }

 private:
  std::vector<std::string> calls_;
  std::unordered_map<std::string, int> counts_;
};

inline const char* BoolText(bool b) { return b ? "true" : "false"; }

}  // namespace fw
