#pragma once
// Weak references to engine objects. Objects are destroyed at the end of a
// frame; code that keeps a pointer across frames holds a Ref and asks it
// whether the object still lives instead of dereferencing a dangling pointer.
#include <memory>

namespace fw {

struct AliveToken {
  bool alive = true;
};

template <typename T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object, const std::shared_ptr<AliveToken>& token) : object_(object), alive_(token.get()), token_(token) {}
  Ref(T* object, std::weak_ptr<AliveToken> token)
      : object_(object), alive_(token.lock().get()), token_(std::move(token)) {}

  // Asked many times a frame: the token outlives its object only as long as
  // a reference is held, so an unexpired one can be read through the plain
  // pointer without taking a share of it (objects live on the main thread).
  T* get() const {
    if (!object_ || token_.expired()) return nullptr;
    return alive_->alive ? object_ : nullptr;
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  void reset() {
    object_ = nullptr;
    alive_ = nullptr;
    token_.reset();
  }

 private:
  T* object_ = nullptr;
  AliveToken* alive_ = nullptr;  // read only while token_ has not expired
  std::weak_ptr<AliveToken> token_;
};

// Base of everything that can be destroyed while others still point at it.
class Object {
 public:
  Object() : token_(std::make_shared<AliveToken>()) {}
  virtual ~Object() { token_->alive = false; }
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  // False from the moment destruction is requested (not only once it happened),
  // so that nothing acts on an object that is on its way out.
  bool IsAlive() const { return token_->alive && !destroyRequested_; }
  bool DestroyRequested() const { return destroyRequested_; }

 protected:
  const std::shared_ptr<AliveToken>& token() const { return token_; }
  void MarkDestroyRequested() { destroyRequested_ = true; }
  void MarkDead() { token_->alive = false; }

 private:
  friend class World;
  std::shared_ptr<AliveToken> token_;
  bool destroyRequested_ = false;
};

}  // namespace fw
