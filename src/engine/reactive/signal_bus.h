#pragma once
// Typed messages between loosely coupled parts: handlers subscribe to a signal
// struct type and receive every signal of exactly that type fired on this bus,
// in subscription order. Firing a type nobody listens to does nothing.
//
// Reentrancy matches the subjects: a handler may subscribe, dispose (itself or
// others) or fire again during Fire. A disposed handler is not called again,
// even later in the same Fire; a handler subscribed during a Fire only receives
// later signals. Handles refer weakly to the bus, so disposing after the bus is
// gone is a no-op.
#include <functional>
#include <memory>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <utility>

#include "engine/log/log.h"
#include "engine/reactive/disposable.h"
#include "engine/reactive/subscriber_list.h"

namespace fw {

class SignalBus {
 public:
  SignalBus() = default;
  SignalBus(const SignalBus&) = delete;
  SignalBus& operator=(const SignalBus&) = delete;

  // The signal type is the key; `Subscribe<const S>` and `Subscribe<S>` are the same.
  template <typename TSignal>
  Disposable Subscribe(std::function<void(const std::remove_cvref_t<TSignal>&)> handler) {
    using S = std::remove_cvref_t<TSignal>;
    if (!handler) {
      Log::Errorf("SignalBus: empty handler for {}; not subscribed", typeid(S).name());
      return Disposable();
    }
    std::shared_ptr<Channel<S>> channel = ChannelFor<S>();
    const auto id = channel->handlers.Add(std::move(handler));
    return Disposable::Create([weak = std::weak_ptr<Channel<S>>(channel), id] {
      if (auto live = weak.lock()) live->handlers.Remove(id);
    });
  }

  template <typename TSignal>
  void Fire(const TSignal& signal) {
    using S = std::remove_cvref_t<TSignal>;
    auto it = channels_.find(std::type_index(typeid(S)));
    if (it == channels_.end()) return;
    // Held here: a handler may destroy the bus.
    std::shared_ptr<Channel<S>> channel = std::static_pointer_cast<Channel<S>>(it->second);
    channel->handlers.ForEach([&](std::function<void(const S&)>& handler) {
      handler(signal);
      return true;
    });
  }

  template <typename TSignal>
  void Fire() {
    Fire(std::remove_cvref_t<TSignal>{});
  }

  template <typename TSignal>
  bool HasSubscribers() const {
    auto it = channels_.find(std::type_index(typeid(std::remove_cvref_t<TSignal>)));
    return it != channels_.end() && !it->second->Empty();
  }

 private:
  struct ChannelBase {
    virtual ~ChannelBase() = default;
    virtual bool Empty() const = 0;
  };
  template <typename TSignal>
  struct Channel final : ChannelBase {
    bool Empty() const override { return handlers.Empty(); }
    detail::SubscriberList<std::function<void(const TSignal&)>> handlers;
  };

  template <typename TSignal>
  std::shared_ptr<Channel<TSignal>> ChannelFor() {
    std::shared_ptr<ChannelBase>& slot = channels_[std::type_index(typeid(TSignal))];
    if (!slot) slot = std::make_shared<Channel<TSignal>>();
    return std::static_pointer_cast<Channel<TSignal>>(slot);
  }

  std::unordered_map<std::type_index, std::shared_ptr<ChannelBase>> channels_;
};

}  // namespace fw
