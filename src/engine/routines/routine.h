#pragma once
// Resumable routines written as C++20 coroutines:
//
//   Routine Blink(GameObject* light) {
//     while (true) {
//       light->SetActive(!light->activeSelf());
//       co_await Wait::Seconds(0.5f);
//     }
//   }
//
// A routine runs at once up to its first wait when started, and is then
// resumed by the world's routine scheduler. Awaiting another Routine runs it
// to completion first, as one routine (stopping the outer one stops both).
#include <coroutine>
#include <functional>
#include <utility>

namespace fw {

enum class WaitKind { None, Seconds, RealSeconds, NextFrame, EndOfFrame, Until, Child };

class Routine {
 public:
  struct promise_type {
    WaitKind wait = WaitKind::None;
    double waitValue = 0.0;           // seconds to wait, or resume time once armed
    std::function<bool()> condition;  // for Until
    std::coroutine_handle<promise_type> child;
    bool failed = false;

    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      Destroy();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Destroy(); }

  bool valid() const { return static_cast<bool>(handle_); }
  Handle Release() { return std::exchange(handle_, {}); }

  // co_await on a routine runs it as a nested step of the awaiting routine.
  struct ChildAwaiter {
    Handle child;
    bool await_ready() const noexcept { return !child; }
    void await_suspend(Handle parent) noexcept {
      parent.promise().wait = WaitKind::Child;
      parent.promise().child = child;
    }
    void await_resume() const noexcept {}
  };
  ChildAwaiter operator co_await() && { return ChildAwaiter{Release()}; }

 private:
  void Destroy() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

namespace Wait {

struct WaitAwaiter {
  WaitKind kind;
  double value = 0.0;
  std::function<bool()> condition;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) noexcept {
    auto& p = h.promise();
    p.wait = kind;
    p.waitValue = value;
    p.condition = std::move(condition);
  }
  void await_resume() const noexcept {}
};

// Scaled game time (stops while the time scale is zero).
inline WaitAwaiter Seconds(float s) { return {WaitKind::Seconds, s, {}}; }
// Real time, unaffected by the time scale.
inline WaitAwaiter RealSeconds(float s) { return {WaitKind::RealSeconds, s, {}}; }
inline WaitAwaiter NextFrame() { return {WaitKind::NextFrame, 0.0, {}}; }
// After this frame has been rendered.
inline WaitAwaiter EndOfFrame() { return {WaitKind::EndOfFrame, 0.0, {}}; }
// Checked once a frame from the next frame on.
inline WaitAwaiter Until(std::function<bool()> condition) {
  return {WaitKind::Until, 0.0, std::move(condition)};
}
inline WaitAwaiter While(std::function<bool()> condition) {
  return {WaitKind::Until, 0.0, [c = std::move(condition)] { return !c(); }};
}

}  // namespace Wait

}  // namespace fw
