#pragma once
// The receiving end of a subscription. An observer gets values until it
// completes or its subscription is disposed; after that every call is ignored,
// so a source may keep calling a stopped observer without harm.
#include <functional>
#include <memory>
#include <utility>

#include "engine/reactive/disposable.h"

namespace fw {

template <typename T>
class Observable;

template <typename T>
class Observer {
 public:
  using NextFn = std::function<void(const T&)>;
  using CompletedFn = std::function<void()>;

  Observer(NextFn on_next, CompletedFn on_completed)
      : state_(std::make_shared<State>(std::move(on_next), std::move(on_completed))) {}

  void OnNext(const T& value) const {
    const State& s = *state_;
    if (!s.stopped && s.on_next) s.on_next(value);
  }

  // Completes once: later values are ignored and the upstream subscription ends.
  void OnCompleted() const {
    std::shared_ptr<State> s = state_;  // the last other owner may drop it inside the callback
    if (s->stopped) return;
    s->stopped = true;
    CompletedFn on_completed = std::move(s->on_completed);
    s->on_completed = nullptr;
    if (on_completed) on_completed();
    Disposable upstream = std::move(s->upstream);
    upstream.Dispose();
  }

  bool IsStopped() const { return state_->stopped; }

 private:
  template <typename>
  friend class Observable;

  struct State {
    State(NextFn n, CompletedFn c) : on_next(std::move(n)), on_completed(std::move(c)) {}
    NextFn on_next;
    CompletedFn on_completed;
    bool stopped = false;
    Disposable upstream;  // what this observer is subscribed to
  };

  explicit Observer(std::shared_ptr<State> state) : state_(std::move(state)) {}

  std::shared_ptr<State> state_;
};

}  // namespace fw
