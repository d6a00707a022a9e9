#pragma once
// The subscriber list behind subjects, reactive properties and the signal bus.
// Subscribers may subscribe, unsubscribe (themselves or others) and emit again
// while an emission is running, so:
// - entries live on the heap and the vector only holds pointers, so a callback
//   that adds a subscriber never moves the callback that is running;
// - removal during an emission only marks the entry; the vector is compacted
//   when the outermost emission ends;
// - an emission visits only the entries that existed when it began, so a
//   subscriber added during an emission does not receive that emission.
// The owner keeps the list alive across ForEach (callers hold a shared_ptr to
// the state that contains it).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

namespace fw::detail {

template <typename E>
class SubscriberList {
 public:
  std::uint64_t Add(E value) {
    const std::uint64_t id = next_id_++;
    entries_.push_back(std::make_unique<Entry>(Entry{id, std::move(value), true}));
    ++alive_;
    return id;
  }

  void Remove(std::uint64_t id) {
    // Ids grow with every Add and compaction keeps the order, so the vector is sorted.
    auto it = std::lower_bound(
        entries_.begin(), entries_.end(), id,
        [](const std::unique_ptr<Entry>& e, std::uint64_t v) { return e->id < v; });
    if (it == entries_.end() || (*it)->id != id || !(*it)->alive) return;
    (*it)->alive = false;
    --alive_;
    if (depth_ == 0) {
      // Destroyed after the erase: a captured object's destructor may touch this list.
      std::unique_ptr<Entry> dead = std::move(*it);
      entries_.erase(it);
    } else {
      dirty_ = true;
    }
  }

  void Clear() {
    for (auto& e : entries_) e->alive = false;
    alive_ = 0;
    if (depth_ == 0) {
      std::vector<std::unique_ptr<Entry>> dead = std::move(entries_);
      entries_.clear();
    } else {
      dirty_ = true;
    }
  }

  // Calls f(value) for each live entry present at the start; f returns false to stop.
  template <typename F>
  void ForEach(F&& f) {
    DepthGuard guard(*this);
    const std::size_t n = entries_.size();
    for (std::size_t i = 0; i < n; ++i) {
      Entry* e = entries_[i].get();
      if (!e->alive) continue;
      if (!f(e->value)) break;
    }
  }

  bool Empty() const { return alive_ == 0; }
  std::size_t Size() const { return alive_; }

 private:
  struct Entry {
    std::uint64_t id;
    E value;
    bool alive;
  };

  struct DepthGuard {
    explicit DepthGuard(SubscriberList& l) : list(l) { ++list.depth_; }
    ~DepthGuard() {
      if (--list.depth_ == 0 && list.dirty_) list.Compact();
    }
    SubscriberList& list;
  };

  void Compact() {
    dirty_ = false;
    auto live_end = std::stable_partition(entries_.begin(), entries_.end(),
                                          [](const std::unique_ptr<Entry>& e) { return e->alive; });
    std::vector<std::unique_ptr<Entry>> dead(std::make_move_iterator(live_end),
                                             std::make_move_iterator(entries_.end()));
    entries_.erase(live_end, entries_.end());
  }

  std::vector<std::unique_ptr<Entry>> entries_;
  std::uint64_t next_id_ = 1;
  std::size_t alive_ = 0;
  int depth_ = 0;
  bool dirty_ = false;
};

}  // namespace fw::detail
