#pragma once
// Drives a world without a window: fixed frame steps, scripted input, no
// rendering. Used by tests, the simulator and benchmarks.
#include <cstdint>
#include <functional>

#include "engine/core/world.h"
#include "engine/input/scripted_input.h"

namespace fw::headless {

class HeadlessRunner {
 public:
  explicit HeadlessRunner(World& world, float dt = 1.f / 60.f);
  ~HeadlessRunner();
  HeadlessRunner(const HeadlessRunner&) = delete;
  HeadlessRunner& operator=(const HeadlessRunner&) = delete;

  World& world() { return world_; }
  ScriptedInput& script() { return script_; }
  float dt() const { return dt_; }
  void SetDt(float dt) { dt_ = dt > 0.f ? dt : dt_; }

  void Frame() { world_.Frame(dt_); }
  void Frames(std::int64_t n);
  // Whole frames of `dt` until at least `seconds` have run.
  void Seconds(double seconds);
  // Frames until `done` holds (checked after each frame) or `maxFrames` ran.
  // Returns whether `done` held.
  bool Until(const std::function<bool()>& done, std::int64_t maxFrames);
  // Frames until the scripted input has played everything queued.
  bool UntilScriptIdle(std::int64_t maxFrames = 100000);

 private:
  World& world_;
  ScriptedInput script_;
  float dt_;
  World::HookId hook_;
};

}  // namespace fw::headless
