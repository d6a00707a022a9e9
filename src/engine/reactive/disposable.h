#pragma once
// Handles that end something: a subscription, a timer, a signal handler.
//
// Lifetime rule, the same as in Rx: a subscription lives until it is disposed.
// Destroying or overwriting a `Disposable` that was never disposed does NOT
// dispose it; it only forgets the handle. Owners that must stop their
// subscriptions (components, presenters) keep them in a `CompositeDisposable`
// and call `Dispose()` when they go away. The sources themselves never call
// back into a dead handle: every source hands out handles that only weakly
// refer to it, so disposing after the source is gone is a harmless no-op.
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace fw {

class IDisposable {
 public:
  virtual ~IDisposable() = default;
  virtual void Dispose() = 0;
};

class CompositeDisposable;

// A move-only handle holding one dispose action. Disposing runs the action once;
// later calls do nothing.
class Disposable final : public IDisposable {
 public:
  Disposable() noexcept = default;
  Disposable(Disposable&& other) noexcept : action_(std::move(other.action_)) {
    other.action_ = nullptr;
  }
  // Forgets the handle held before, without disposing it (see the rule above).
  Disposable& operator=(Disposable&& other) noexcept {
    if (this != &other) {
      action_ = std::move(other.action_);
      other.action_ = nullptr;
    }
    return *this;
  }
  Disposable(const Disposable&) = delete;
  Disposable& operator=(const Disposable&) = delete;
  ~Disposable() override = default;

  static Disposable Create(std::function<void()> action) {
    Disposable d;
    d.action_ = std::move(action);
    return d;
  }
  static Disposable Empty() { return Disposable(); }

  void Dispose() override {
    if (!action_) return;
    // Moved out first: the action may dispose this handle again, or destroy it.
    std::function<void()> action = std::move(action_);
    action_ = nullptr;
    action();
  }

  // True once disposed, and for an empty handle.
  bool IsDisposed() const { return !action_; }

  // `source.Subscribe(...).AddTo(disposables_);`
  void AddTo(CompositeDisposable& composite) &&;

 private:
  std::function<void()> action_;
};

// A collection of handles disposed together. Adding to a disposed collection
// disposes the new handle at once, so late subscriptions cannot leak past their
// owner's end. Destroying the collection does not dispose it (see the rule above).
class CompositeDisposable final : public IDisposable {
 public:
  CompositeDisposable() = default;
  CompositeDisposable(CompositeDisposable&&) noexcept = default;
  CompositeDisposable& operator=(CompositeDisposable&&) noexcept = default;
  CompositeDisposable(const CompositeDisposable&) = delete;
  CompositeDisposable& operator=(const CompositeDisposable&) = delete;
  ~CompositeDisposable() override = default;

  void Add(Disposable d) {
    if (d.IsDisposed()) return;
    if (disposed_) {
      d.Dispose();
      return;
    }
    items_.push_back(std::move(d));
  }

  // Disposes every handle, in the order added; the collection stays disposed.
  void Dispose() override {
    disposed_ = true;
    DisposeItems();
  }

  // Disposes every handle but stays usable for new ones.
  void Clear() { DisposeItems(); }

  std::size_t Count() const { return items_.size(); }
  bool IsDisposed() const { return disposed_; }

 private:
  void DisposeItems() {
    // Taken out first: a dispose action may add to, clear or destroy this collection.
    std::vector<Disposable> items = std::move(items_);
    items_.clear();
    for (Disposable& d : items) d.Dispose();
  }

  std::vector<Disposable> items_;
  bool disposed_ = false;
};

// Holds one handle at a time; setting a new one disposes the previous one.
// Once disposed, every handle set is disposed at once.
class SerialDisposable final : public IDisposable {
 public:
  SerialDisposable() = default;
  SerialDisposable(const SerialDisposable&) = delete;
  SerialDisposable& operator=(const SerialDisposable&) = delete;
  ~SerialDisposable() override = default;

  void Set(Disposable d) {
    if (disposed_) {
      d.Dispose();
      return;
    }
    Disposable previous = std::move(current_);
    current_ = std::move(d);
    previous.Dispose();
  }

  void Dispose() override {
    disposed_ = true;
    Disposable current = std::move(current_);
    current.Dispose();
  }

  bool IsDisposed() const { return disposed_; }

 private:
  Disposable current_;
  bool disposed_ = false;
};

inline void Disposable::AddTo(CompositeDisposable& composite) && {
  composite.Add(std::move(*this));
}

}  // namespace fw
