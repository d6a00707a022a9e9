#pragma once
// A multicast callback list. Handlers are addressed by the token returned on
// Add; Set(token, fn) replaces a handler in place, which gives the
// remove-then-add convention (a handler is never attached twice) for free.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace fw {

template <typename... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;
  using Token = std::uint64_t;

  Token Add(Handler h) {
    Token t = ++next_;
    handlers_.push_back({t, std::move(h)});
    return t;
  }
  // Removes the handler held by `token` (if any) and adds `h` under a new token.
  void Replace(Token& token, Handler h) {
    Remove(token);
    token = Add(std::move(h));
  }
  // Outside an emission the entry goes at once: an event whose handlers are
  // replaced again and again but seldom raised would otherwise keep them all.
  void Remove(Token& token) {
    for (auto& e : handlers_)
      if (e.token == token) e.fn = nullptr;
    token = 0;
    if (depth_ == 0) Compact();
  }
  void Clear() {
    for (auto& e : handlers_) e.fn = nullptr;
    if (depth_ == 0) handlers_.clear();
  }
  // Entries held, removed ones included while an emission still walks them.
  size_t EntryCount() const { return handlers_.size(); }
  bool Empty() const {
    for (auto& e : handlers_)
      if (e.fn) return false;
    return true;
  }

  // Handlers added during the call are not called for this emission; handlers
  // removed during the call are not called after their removal.
  void operator()(Args... args) {
    ++depth_;
    const size_t n = handlers_.size();
    for (size_t i = 0; i < n; ++i) {
      if (handlers_[i].fn) {
        Handler fn = handlers_[i].fn;  // the handler may remove itself
        fn(args...);
      }
    }
    if (--depth_ == 0) Compact();
  }

 private:
  struct Entry {
    Token token;
    Handler fn;
  };
  void Compact() {
    std::erase_if(handlers_, [](const Entry& e) { return !e.fn; });
  }
  std::vector<Entry> handlers_;
  Token next_ = 0;
  int depth_ = 0;
};

}  // namespace fw
