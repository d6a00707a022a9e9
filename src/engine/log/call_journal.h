#pragma once
// Screens and services that are still thin keep a journal of the calls they
// get, so the game flow can be followed and checked headless.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace fw {

// Counts of a call by its name alone ("Show") stay exact for the whole
// session (callers act on them). A call with arguments ("Show(12,300)") is a
// new key at every level, so those are counted for the latest kCountKeep such
// keys only (the least recently recorded go first). The list of calls keeps
// at least the latest kJournalKeep. A long session keeps neither every call
// it ever made nor a count of each.
class CallJournal {
 public:
  static constexpr size_t kJournalKeep = 32;
  static constexpr size_t kCountKeep = 64;
  void Record(std::string call) {
    auto [it, added] = counts_.try_emplace(call);
    ++it->second.count;
    it->second.last = ++seq_;
    if (added && call.find('(') != std::string::npos && ++withArguments_ >= 2 * kCountKeep) DropOldCounts();
    // Dropping the oldest half at twice the bound keeps the cost per call constant.
    if (calls_.size() >= 2 * kJournalKeep)
      calls_.erase(calls_.begin(), calls_.begin() + static_cast<std::ptrdiff_t>(calls_.size() - kJournalKeep));
    calls_.push_back(std::move(call));
  }
  const std::vector<std::string>& calls() const { return calls_; }
  int Count(const std::string& call) const {
    auto it = counts_.find(call);
    return it == counts_.end() ? 0 : it->second.count;
  }
  void ClearJournal() {
    calls_.clear();
    counts_.clear();
    withArguments_ = 0;
  }

 private:
  struct Tally {
    int count = 0;
    std::uint64_t last = 0;  // when it was last recorded
  };
  // Keeps the kCountKeep keys with arguments recorded most recently.
  void DropOldCounts() {
    std::vector<std::uint64_t> lasts;
    for (const auto& [key, tally] : counts_)
      if (key.find('(') != std::string::npos) lasts.push_back(tally.last);
    std::nth_element(lasts.begin(), lasts.end() - static_cast<std::ptrdiff_t>(kCountKeep), lasts.end());
    const std::uint64_t keepFrom = *(lasts.end() - static_cast<std::ptrdiff_t>(kCountKeep));
    std::erase_if(counts_, [keepFrom](const auto& entry) {
      return entry.first.find('(') != std::string::npos && entry.second.last < keepFrom;
    });
    withArguments_ = kCountKeep;
  }

  std::vector<std::string> calls_;
  std::unordered_map<std::string, Tally> counts_;
  size_t withArguments_ = 0;
  std::uint64_t seq_ = 0;
};

inline const char* BoolText(bool b) { return b ? "true" : "false"; }

}  // namespace fw
