/*
 * Logs the order in which one World frame runs its hooks and an object's own steps, then compares
 * that log with the expected list. Hooks and the Stepper component append to the same vector, so
 * one sequence shows both. The second test changes the hook list while a frame is running and
 * checks which changes count at once and which wait for the next frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/world.h"

namespace fw {
namespace {

constexpr float kDt = 1.f / 60.f;

// Marks where the objects' own steps fall among the slots, and whether the
// input already holds what the scripted-input slot pushed.
class Stepper : public Component {
  FW_COMPONENT(Stepper)
 public:
  explicit Stepper(std::vector<std::string>* log) : log_(log) {}

 protected:
  void Update() override {
    // The pressed form shows that a button pushed by a hook earlier in the frame is already
    // visible to Update.
    log_->push_back(world().input().GetMouseButtonDown(0) ? "Update(pressed)" : "Update");
  }
  void LateUpdate() override { log_->push_back("LateUpdate"); }

 private:
  std::vector<std::string>* log_;
};

TEST(FrameSlotTest, SlotsRunInTheirFixedPlacesWhateverTheOrderTheyWereAddedIn) {
  std::vector<std::string> log;
  World world;
  world.CreateObject("o")->AddComponent<Stepper>(&log);
  world.Frame(kDt);
  // Dropping the entries of the frame before the hooks leaves exactly one frame to compare.
  log.clear();
  world.AddFrameHook(FrameSlot::EndOfFrame, [&](float) { log.push_back("EndOfFrame"); });
  world.AddFrameHook(FrameSlot::Render, [&](float) { log.push_back("Render"); });
  world.AddFrameHook(FrameSlot::Animation, [&](float) { log.push_back("Animation"); });
  world.AddFrameHook(FrameSlot::Tools, [&](float) { log.push_back("Tools"); });
  world.AddFrameHook(FrameSlot::PlatformCallbacks, [&](float) { log.push_back("PlatformCallbacks"); });
  world.AddFrameHook(FrameSlot::ScriptedInput, [&](float) {
    log.push_back("ScriptedInput");
    // The button is up at this point, so the toggle pushes a press.
    world.input().PushPointerButton(0, !world.input().GetMouseButton(0), {1, 1});
  });
  world.Frame(kDt);
  EXPECT_EQ(log, (std::vector<std::string>{"ScriptedInput", "PlatformCallbacks", "Update(pressed)", "Tools",
                                           "LateUpdate", "Animation", "Render", "EndOfFrame"}));
}

TEST(FrameSlotTest, HooksInOneSlotKeepTheirOrderAndMayBeRemovedMidFrame) {
  std::vector<std::string> log;
  World world;
  // Both ids are captured by reference, because each is assigned only after the first lambda has
  // been built.
  World::HookId first = 0, third = 0;
  first = world.AddFrameHook(FrameSlot::Tools, [&](float) {
    log.push_back("first");
    world.RemoveFrameHook(first);  // itself, while running
    world.RemoveFrameHook(third);  // one not yet run this frame
  });
  world.AddFrameHook(FrameSlot::Tools, [&](float) {
    // The size is 2 only in the first frame, after "first" and "second". Later the log holds just
    // "second" here, so "late" is added once.
    log.push_back("second");
    // Added mid-frame to a slot that is running: from the next frame on.
    if (log.size() == 2) world.AddFrameHook(FrameSlot::Tools, [&](float) { log.push_back("late"); });
  });
  third = world.AddFrameHook(FrameSlot::Tools, [&](float) { log.push_back("third"); });
  world.AddFrameHook(FrameSlot::Animation, [&](float) { log.push_back("animation"); });
  world.Frame(kDt);
  EXPECT_EQ(log, (std::vector<std::string>{"first", "second", "animation"}));
  log.clear();
  world.Frame(kDt);
  EXPECT_EQ(log, (std::vector<std::string>{"second", "late", "animation"}));
  log.clear();
  world.RemoveFrameHook(first);  // removing twice is harmless
  world.Frame(kDt);
  EXPECT_EQ(log, (std::vector<std::string>{"second", "late", "animation"}));
}

}  // namespace
}  // namespace fw
