#include "engine/backend/headless/headless_runner.h"

#include <algorithm>
#include <cmath>

namespace fw::headless {

HeadlessRunner::HeadlessRunner(World& world, float dt)
    : world_(world), script_(world.input()), dt_(dt) {
  // Scripted gestures feed the input before the world reads it.
  hook_ = world_.AddFrameHook(FrameSlot::ScriptedInput,
                              [this](float) { script_.Step(world_.time().unscaledDeltaTime); });
}

HeadlessRunner::~HeadlessRunner() { world_.RemoveFrameHook(hook_); }

void HeadlessRunner::Frames(std::int64_t n) {
  for (std::int64_t i = 0; i < n; ++i) Frame();
}

void HeadlessRunner::Seconds(double seconds) {
  if (!(dt_ > 0.f)) return;  // would never advance
  // Counted in frames: summing float steps would drift past a whole frame.
  const double frames = std::ceil(seconds / static_cast<double>(dt_) - 1e-4);
  Frames(static_cast<std::int64_t>(std::max(frames, 0.0)));
}

bool HeadlessRunner::Until(const std::function<bool()>& done, std::int64_t maxFrames) {
  for (std::int64_t i = 0; i < maxFrames; ++i) {
    Frame();
    if (done()) return true;
  }
  return false;
}

bool HeadlessRunner::UntilScriptIdle(std::int64_t maxFrames) {
  if (script_.Idle()) return true;
  return Until([this] { return script_.Idle(); }, maxFrames);
}

}  // namespace fw::headless
