#include "engine/input/input_mapper.h"

#include <gtest/gtest.h>

#include <optional>

namespace fw {
namespace {

class InputMapperTest : public ::testing::Test {
 protected:
  void Frame() { input.BeginFrame(1.f / 60.f); }

  std::optional<Touch> TouchOf(int fingerId) const {
    for (const Touch& t : input.touches())
      if (t.fingerId == fingerId) return t;
    return std::nullopt;
  }

  Input input;
  InputMapper map{input};
};

TEST_F(InputMapperTest, FingersTakeTheLowestFreeNumberAndKeepItUntilLifted) {
  // Device ids are whatever the device makes up; the engine numbers 0, 1, ...
  map.Finger(9001, TouchEventKind::Down, {10, 10});
  map.Finger(-7, TouchEventKind::Down, {50, 60});
  Frame();
  ASSERT_EQ(input.touchCount(), 2);
  EXPECT_EQ(TouchOf(0)->phase, TouchPhase::Began);
  EXPECT_EQ(TouchOf(1)->position, glm::vec2(50, 60));
  EXPECT_EQ(map.fingersDown(), 2);

  map.Finger(9001, TouchEventKind::Move, {14, 7});
  map.Finger(9001, TouchEventKind::Move, {16, 4});  // two moves in a frame: one Moved
  Frame();
  EXPECT_EQ(TouchOf(0)->phase, TouchPhase::Moved);
  EXPECT_EQ(TouchOf(0)->deltaPosition, glm::vec2(6, -6));
  EXPECT_EQ(TouchOf(1)->phase, TouchPhase::Stationary);

  // The first finger lifts; a new one lands in its number, the second keeps 1.
  map.Finger(9001, TouchEventKind::Up, {16, 4});
  Frame();
  EXPECT_EQ(TouchOf(0)->phase, TouchPhase::Ended);
  map.Finger(42, TouchEventKind::Down, {200, 300});
  map.Finger(-7, TouchEventKind::Move, {52, 61});
  Frame();
  ASSERT_TRUE(TouchOf(0));
  EXPECT_EQ(TouchOf(0)->phase, TouchPhase::Began);
  EXPECT_EQ(TouchOf(0)->position, glm::vec2(200, 300));
  EXPECT_EQ(TouchOf(1)->phase, TouchPhase::Moved);
  EXPECT_EQ(TouchOf(1)->deltaPosition, glm::vec2(2, 1));

  // A third finger while 0 and 1 are down is 2; a browser's cancel ends it.
  map.Finger(5, TouchEventKind::Down, {1, 1});
  Frame();
  EXPECT_TRUE(TouchOf(2));
  map.Finger(5, TouchEventKind::Cancel, {1, 1});
  Frame();
  EXPECT_EQ(TouchOf(2)->phase, TouchPhase::Cancelled);
  Frame();
  EXPECT_FALSE(TouchOf(2));
  EXPECT_EQ(map.fingersDown(), 2);
}

TEST_F(InputMapperTest, FingersNeverSeenLandingAreDropped) {
  map.Finger(3, TouchEventKind::Move, {5, 5});
  map.Finger(4, TouchEventKind::Up, {5, 5});
  map.Finger(6, TouchEventKind::Cancel, {5, 5});
  Frame();
  EXPECT_EQ(input.touchCount(), 0);
  EXPECT_EQ(map.fingersDown(), 0);
}

TEST_F(InputMapperTest, TheMouseIsThePointerAndFingerZeroAsOnePress) {
  map.MouseMove({100, 100});
  Frame();
  EXPECT_EQ(input.touchCount(), 0);  // hovering is no touch
  EXPECT_EQ(input.mousePosition(), glm::vec2(100, 100));

  map.MouseButton(0, true, {100, 100});
  Frame();
  ASSERT_TRUE(TouchOf(0));
  EXPECT_EQ(TouchOf(0)->phase, TouchPhase::Began);
  EXPECT_TRUE(input.GetMouseButtonDown(0));
  map.MouseButton(0, true, {100, 100});  // a repeated press is no second press
  map.MouseMove({130, 90});
  Frame();
  EXPECT_FALSE(input.GetMouseButtonDown(0));
  EXPECT_TRUE(input.GetMouseButton(0));
  EXPECT_EQ(TouchOf(0)->phase, TouchPhase::Moved);
  EXPECT_EQ(TouchOf(0)->deltaPosition, glm::vec2(30, -10));
  EXPECT_EQ(input.mouseDelta(), glm::vec2(30, -10));

  map.MouseButton(0, false, {130, 90});
  Frame();
  EXPECT_EQ(TouchOf(0)->phase, TouchPhase::Ended);
  EXPECT_TRUE(input.GetMouseButtonUp(0));

  // The device's event times reach both sides of the press.
  map.MouseButton(0, true, {130, 90}, 4.0);
  Frame();
  map.MouseButton(0, false, {130, 90}, 4.125);
  Frame();
  ASSERT_TRUE(TouchOf(0) && TouchOf(0)->pressTime);
  EXPECT_FLOAT_EQ(*TouchOf(0)->pressTime, 0.125f);
  ASSERT_TRUE(input.GetMouseButtonPressTime(0));
  EXPECT_FLOAT_EQ(*input.GetMouseButtonPressTime(0), 0.125f);

  // Other buttons are the pointer's only; numbers out of range are nothing.
  map.MouseButton(1, true, {130, 90});
  map.MouseButton(-1, true, {130, 90});
  map.MouseButton(Input::kMouseButtonCount, true, {130, 90});
  Frame();
  EXPECT_TRUE(input.GetMouseButtonDown(1));
  EXPECT_FALSE(TouchOf(0));
}

TEST_F(InputMapperTest, AMouseOnATouchScreenOrWithoutTouchPlaysNoFinger) {
  map.SetMouseActsAsTouch(false);
  map.MouseButton(0, true, {10, 10});
  Frame();
  EXPECT_TRUE(input.GetMouseButtonDown(0));
  EXPECT_EQ(input.touchCount(), 0);
}

TEST_F(InputMapperTest, TheFirstRealFingerCancelsTheMouseFingerForGood) {
  map.MouseButton(0, true, {10, 10});
  Frame();
  ASSERT_TRUE(map.mouseActsAsTouch());
  map.Finger(77, TouchEventKind::Down, {300, 400});
  Frame();
  // The mouse's finger 0 was cancelled first; the real one waits a frame
  // for the number, as Input changes a finger once a frame.
  EXPECT_EQ(TouchOf(0)->phase, TouchPhase::Cancelled);
  EXPECT_FALSE(map.mouseActsAsTouch());
  Frame();
  EXPECT_EQ(TouchOf(0)->phase, TouchPhase::Began);
  EXPECT_EQ(TouchOf(0)->position, glm::vec2(300, 400));
  map.Finger(77, TouchEventKind::Up, {300, 400});
  map.MouseButton(0, false, {10, 10});
  Frame();
  Frame();
  map.MouseButton(0, true, {20, 20});
  Frame();
  EXPECT_TRUE(input.GetMouseButtonDown(0));
  EXPECT_EQ(input.touchCount(), 0);
}

TEST_F(InputMapperTest, ReleaseAllLetsGoOfEverythingWhereItWas) {
  map.MouseButton(2, true, {5, 5});
  map.Finger(1, TouchEventKind::Down, {40, 40});
  map.Finger(2, TouchEventKind::Down, {80, 80});
  Frame();
  map.Finger(2, TouchEventKind::Move, {90, 85});
  Frame();
  map.ReleaseAll();
  Frame();
  ASSERT_EQ(input.touchCount(), 2);
  for (const Touch& t : input.touches()) {
    EXPECT_EQ(t.phase, TouchPhase::Cancelled);
    EXPECT_EQ(t.deltaPosition, glm::vec2(0.f)) << "finger " << t.fingerId;
  }
  EXPECT_TRUE(input.GetMouseButtonUp(2));
  EXPECT_EQ(map.fingersDown(), 0);
  Frame();
  EXPECT_FALSE(input.IsAnyDown());
}

}  // namespace
}  // namespace fw
