#pragma once
// A value that notifies on change. Subscribing delivers the current value first
// (inside the Subscribe call), then every change. A change is `new != old`
// (for doubles plain `!=`, so NaN always counts as a change).
//
// Setting the value from inside a notification starts a new notification at
// once; the older one then stops, so that every observer's last value is the
// current one (without this, observers later in the list would receive the
// stale value after the new one).
#include <concepts>
#include <cstdint>
#include <memory>
#include <utility>

#include "engine/reactive/disposable.h"
#include "engine/reactive/observable.h"
#include "engine/reactive/observer.h"
#include "engine/reactive/subscriber_list.h"

namespace fw {

// The read side, for handing out a property that only its owner may set.
template <typename T>
class IReadOnlyReactiveProperty : public Observable<T> {
 public:
  virtual ~IReadOnlyReactiveProperty() = default;

  virtual const T& Value() const = 0;
  // Only the changes, without the current value first.
  virtual Observable<T> SkipLatestValueOnSubscribe() const = 0;

  Observable<T> AsObservable() const { return *this; }

 protected:
  explicit IReadOnlyReactiveProperty(Observable<T> source) : Observable<T>(std::move(source)) {}
};

template <typename T>
class ReactiveProperty final : public IReadOnlyReactiveProperty<T> {
 public:
  ReactiveProperty() requires std::default_initializable<T> : ReactiveProperty(T{}) {}
  explicit ReactiveProperty(T initial)
      : ReactiveProperty(std::make_shared<State>(std::move(initial))) {}
  ReactiveProperty(const ReactiveProperty&) = delete;
  ReactiveProperty& operator=(const ReactiveProperty&) = delete;

  const T& Value() const override { return state_->value; }

  // Notifies only when the value changes.
  void SetValue(T value) {
    if (!(state_->value != value)) return;
    state_->value = std::move(value);
    Notify();
  }
  ReactiveProperty& operator=(T value) {
    SetValue(std::move(value));
    return *this;
  }

  void SetValueAndForceNotify(T value) {
    state_->value = std::move(value);
    Notify();
  }

  Observable<T> SkipLatestValueOnSubscribe() const override {
    return Observable<T>(SubscribeTo(state_, /*deliver_current=*/false));
  }

  bool HasObservers() const { return !state_->observers.Empty(); }

 private:
  struct State {
    explicit State(T v) : value(std::move(v)) {}
    T value;
    std::uint64_t version = 0;  // bumped by every notification
    detail::SubscriberList<Observer<T>> observers;
  };

  explicit ReactiveProperty(std::shared_ptr<State> state)
      : IReadOnlyReactiveProperty<T>(Observable<T>(SubscribeTo(state, /*deliver_current=*/true))),
        state_(std::move(state)) {}

  void Notify() {
    std::shared_ptr<State> s = state_;  // an observer may destroy the property
    const std::uint64_t version = ++s->version;
    const T value = s->value;  // observers may change the value while this one is delivered
    s->observers.ForEach([&](Observer<T>& o) {
      o.OnNext(value);
      return s->version == version;
    });
  }

  static typename Observable<T>::SubscribeFn SubscribeTo(const std::shared_ptr<State>& state,
                                                         bool deliver_current) {
    return [weak = std::weak_ptr<State>(state), deliver_current](const Observer<T>& o) {
      std::shared_ptr<State> s = weak.lock();
      if (!s) return Disposable();
      // Added before the current value goes out, so a change made by the
      // observer while it receives that value reaches it too.
      const auto id = s->observers.Add(o);
      Disposable subscription = Disposable::Create([weak, id] {
        if (auto live = weak.lock()) live->observers.Remove(id);
      });
      if (deliver_current) {
        const T current = s->value;
        o.OnNext(current);
      }
      return subscription;
    };
  }

  std::shared_ptr<State> state_;
};

}  // namespace fw
