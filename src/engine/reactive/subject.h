#pragma once
// A hot source: values pushed with OnNext reach every current observer, in
// subscription order. It is an `Observable<T>` itself, so operators chain on it.
//
// Reentrancy: an observer may dispose itself or others, subscribe new
// observers, or push again while OnNext runs. A disposed observer gets nothing
// more, even later in the same emission. An observer subscribed during an
// emission does not receive that emission, only the next ones.
//
// After OnCompleted, further values are ignored and new observers complete at
// once. Destroying a subject drops its observers without calling them.
#include <memory>
#include <utility>

#include "engine/reactive/disposable.h"
#include "engine/reactive/observable.h"
#include "engine/reactive/observer.h"
#include "engine/reactive/subscriber_list.h"

namespace fw {

template <typename T>
class Subject : public Observable<T> {
 public:
  Subject() : Subject(std::make_shared<State>()) {}
  Subject(const Subject&) = delete;
  Subject& operator=(const Subject&) = delete;

  void OnNext(const T& value) {
    std::shared_ptr<State> s = state_;  // an observer may destroy the subject
    if (s->completed) return;
    s->observers.ForEach([&](Observer<T>& o) {
      o.OnNext(value);
      return !s->completed;
    });
  }

  void OnCompleted() {
    std::shared_ptr<State> s = state_;
    if (s->completed) return;
    s->completed = true;
    s->observers.ForEach([](Observer<T>& o) {
      o.OnCompleted();
      return true;
    });
    s->observers.Clear();
  }

  bool HasObservers() const { return !state_->observers.Empty(); }
  bool IsCompleted() const { return state_->completed; }

  Observable<T> AsObservable() const { return *this; }

 private:
  struct State {
    detail::SubscriberList<Observer<T>> observers;
    bool completed = false;
  };

  explicit Subject(std::shared_ptr<State> state)
      : Observable<T>(SubscribeTo(state)), state_(std::move(state)) {}

  // Weak: observables copied out of the subject must not keep it alive.
  static typename Observable<T>::SubscribeFn SubscribeTo(const std::shared_ptr<State>& state) {
    return [weak = std::weak_ptr<State>(state)](const Observer<T>& o) {
      std::shared_ptr<State> s = weak.lock();
      if (!s) return Disposable();
      if (s->completed) {
        o.OnCompleted();
        return Disposable();
      }
      const auto id = s->observers.Add(o);
      return Disposable::Create([weak, id] {
        if (auto live = weak.lock()) live->observers.Remove(id);
      });
    };
  }

  std::shared_ptr<State> state_;
};

}  // namespace fw
