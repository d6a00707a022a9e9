#pragma once
// A push sequence in the Rx shape: values, then at most one completion. An
// `Observable<T>` is a cheap copyable value around a subscribe function; each
// Subscribe runs that function for a new observer (sources are cold unless
// they are subjects or properties). There is no error channel.
//
// Everything runs on the main thread and is delivered synchronously: a source
// that already has its value (a property, `Return`) delivers it inside the
// Subscribe call.
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/reactive/disposable.h"
#include "engine/reactive/observer.h"
#include "engine/reactive/unit.h"

namespace fw {

namespace detail {
// WhenAll of plain "done" sequences has nothing to gather.
template <typename T>
struct WhenAllResult {
  using type = std::vector<T>;
};
template <>
struct WhenAllResult<Unit> {
  using type = Unit;
};
}  // namespace detail

template <typename T>
class Observable {
 public:
  using value_type = T;
  using SubscribeFn = std::function<Disposable(const Observer<T>&)>;
  using WhenAllType = typename detail::WhenAllResult<T>::type;

  // A default-constructed observable never emits and never completes.
  Observable() = default;
  explicit Observable(SubscribeFn subscribe)
      : subscribe_(std::make_shared<const SubscribeFn>(std::move(subscribe))) {}

  // `subscribe` receives the observer and returns what ends the subscription.
  static Observable Create(SubscribeFn subscribe) { return Observable(std::move(subscribe)); }

  // One value, then completion, delivered inside Subscribe.
  static Observable Return(T value) {
    return Create([value = std::move(value)](const Observer<T>& o) {
      o.OnNext(value);
      o.OnCompleted();
      return Disposable();
    });
  }
  static Observable Empty() {
    return Create([](const Observer<T>& o) {
      o.OnCompleted();
      return Disposable();
    });
  }
  static Observable Never() { return Observable(); }

  Disposable Subscribe(std::function<void(const T&)> on_next) const {
    return Subscribe(std::move(on_next), nullptr);
  }

  // The returned handle ends the subscription; after Dispose returns, neither
  // callback runs again. Completion ends the subscription by itself.
  Disposable Subscribe(std::function<void(const T&)> on_next,
                       std::function<void()> on_completed) const {
    Observer<T> observer(std::move(on_next), std::move(on_completed));
    std::shared_ptr<const SubscribeFn> subscribe = subscribe_;  // `*this` may die in a callback
    if (!subscribe) return Disposable();
    Disposable upstream = (*subscribe)(observer);
    if (observer.IsStopped()) {
      upstream.Dispose();  // completed during the subscribe call
      return Disposable();
    }
    observer.state_->upstream = std::move(upstream);
    // Weak: the source owns the observer. Once the source has let it go there
    // is nothing left to end, and the handle must not keep the chain alive.
    std::weak_ptr<typename Observer<T>::State> weak = observer.state_;
    return Disposable::Create([weak] {
      if (auto s = weak.lock()) {
        s->stopped = true;
        Disposable up = std::move(s->upstream);
        up.Dispose();
      }
    });
  }

  template <typename F>
  auto Select(F selector) const {
    using U = std::decay_t<std::invoke_result_t<F&, const T&>>;
    Observable src = *this;
    return Observable<U>::Create([src, selector](const Observer<U>& down) {
      return src.Subscribe([down, selector](const T& v) mutable { down.OnNext(selector(v)); },
                           [down] { down.OnCompleted(); });
    });
  }

  template <typename F>
  Observable Where(F predicate) const {
    Observable src = *this;
    return Create([src, predicate](const Observer<T>& down) {
      return src.Subscribe(
          [down, predicate](const T& v) mutable {
            if (predicate(v)) down.OnNext(v);
          },
          [down] { down.OnCompleted(); });
    });
  }

  // The first `count` values, then completion; `count` <= 0 completes at once.
  Observable Take(int count) const {
    Observable src = *this;
    return Create([src, count](const Observer<T>& down) {
      if (count <= 0) {
        down.OnCompleted();
        return Disposable();
      }
      auto left = std::make_shared<int>(count);
      return src.Subscribe(
          [down, left](const T& v) {
            if (*left <= 0) return;
            --*left;
            down.OnNext(v);
            if (*left == 0) down.OnCompleted();
          },
          [down] { down.OnCompleted(); });
    });
  }

  // The first value, then completion. A source that completes empty completes
  // this one empty too (there is no error channel to report it on).
  Observable First() const { return Take(1); }

  Observable Skip(int count) const {
    Observable src = *this;
    return Create([src, count](const Observer<T>& down) {
      auto skip = std::make_shared<int>(count);
      return src.Subscribe(
          [down, skip](const T& v) {
            if (*skip > 0) {
              --*skip;
              return;
            }
            down.OnNext(v);
          },
          [down] { down.OnCompleted(); });
    });
  }

  // Drops a value equal (==) to the one before it.
  Observable DistinctUntilChanged() const {
    Observable src = *this;
    return Create([src](const Observer<T>& down) {
      auto last = std::make_shared<std::optional<T>>();
      return src.Subscribe(
          [down, last](const T& v) {
            if (*last && **last == v) return;
            *last = v;
            down.OnNext(v);
          },
          [down] { down.OnCompleted(); });
    });
  }

  Observable<Unit> AsUnitObservable() const {
    return Select([](const T&) { return Unit{}; });
  }

  Observable Merge(Observable other) const { return Merge(std::vector<Observable>{*this, other}); }

  // Values of all sources as they come; completes when every source has.
  static Observable Merge(std::vector<Observable> sources) {
    return Create([sources = std::move(sources)](const Observer<T>& down) {
      if (sources.empty()) {
        down.OnCompleted();
        return Disposable();
      }
      auto remaining = std::make_shared<std::size_t>(sources.size());
      auto subscriptions = std::make_shared<CompositeDisposable>();
      for (const Observable& source : sources) {
        if (down.IsStopped()) break;
        subscriptions->Add(source.Subscribe([down](const T& v) { down.OnNext(v); },
                                            [down, remaining] {
                                              if (--*remaining == 0) down.OnCompleted();
                                            }));
      }
      return Disposable::Create([subscriptions] { subscriptions->Dispose(); });
    });
  }

  // Emits once, when every source has completed, then completes. For `Unit`
  // sources the value is `Unit`; otherwise it is each source's last value in
  // source order (a source that completed without a value gives `T{}`). An
  // empty list emits and completes at once.
  static Observable<WhenAllType> WhenAll(std::vector<Observable> sources) {
    return Observable<WhenAllType>::Create(
        [sources = std::move(sources)](const Observer<WhenAllType>& down) {
          struct Gather {
            std::size_t remaining;
            std::vector<std::optional<T>> last;
          };
          auto gather = std::make_shared<Gather>();
          gather->remaining = sources.size();
          if constexpr (!std::is_same_v<T, Unit>) gather->last.resize(sources.size());
          auto finish = [down, gather] {
            if constexpr (std::is_same_v<T, Unit>) {
              down.OnNext(Unit{});
            } else {
              std::vector<T> values;
              values.reserve(gather->last.size());
              for (auto& v : gather->last) values.push_back(v ? std::move(*v) : T{});
              down.OnNext(values);
            }
            down.OnCompleted();
          };
          if (sources.empty()) {
            finish();
            return Disposable();
          }
          auto subscriptions = std::make_shared<CompositeDisposable>();
          for (std::size_t i = 0; i < sources.size(); ++i) {
            if (down.IsStopped()) break;
            subscriptions->Add(sources[i].Subscribe(
                [gather, i]([[maybe_unused]] const T& v) {
                  if constexpr (!std::is_same_v<T, Unit>)
                    gather->last[i] = v;
                  else
                    static_cast<void>(i);
                },
                [gather, finish] {
                  if (--gather->remaining == 0) finish();
                }));
          }
          return Disposable::Create([subscriptions] { subscriptions->Dispose(); });
        });
  }

 private:
  std::shared_ptr<const SubscribeFn> subscribe_;
};

}  // namespace fw
