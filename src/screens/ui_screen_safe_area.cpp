/*
 * Turns the safe area in pixels into anchors and offsets for a stretched rectangle. DeviceChange,
 * one per world, compares the screen with the last one seen on a frame hook and raises its events;
 * an enabled UIScreenSafeArea answers either event with ResizeSafeArea, which gets its numbers
 * from FitSafeArea.
 */
#include "screens/ui_screen_safe_area.h"

#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace fw {

DeviceChange& DeviceChange::Of(World& world) {
  return world.OwnedService<DeviceChange>([&world] {
    auto made = std::make_shared<DeviceChange>();
    DeviceChange* raw = made.get();
    World* w = &world;
    // Owned by the world, it lives as long as the hook can run.
    world.AddFrameHook(FrameSlot::PlatformCallbacks, [raw, w](float) { raw->Check(w->screen()); });
    // Records the present screen at once, so the first hook run has something to compare with and
    // raises no event for an unchanged screen.
    raw->Check(world.screen());
    return made;
  });
}

void DeviceChange::Check(const Screen& screen) {
  const glm::ivec2 size{screen.width, screen.height};
  // A square screen counts as portrait.
  const bool portrait = screen.height >= screen.width;
  if (!seen_) {
    seen_ = true;
    size_ = size;
    portrait_ = portrait;
    safeArea_ = screen.safeArea;
    return;
  }
  // The new value is stored before its event is raised, so a nested Check would not report the
  // same change twice. A turn that also swaps the size raises both events, orientation first.
  if (portrait != portrait_) {
    portrait_ = portrait;
    OnOrientationChange(portrait);
  }
  if (size != size_ || screen.safeArea != safeArea_) {
    size_ = size;
    safeArea_ = screen.safeArea;
    OnResolutionChange(size);
  }
}

SafeAreaOffsets FitSafeArea(glm::vec4 safeArea, glm::vec2 screenSize, glm::vec2 ref, bool left, bool right, bool up,
                            bool bottom) {
  SafeAreaOffsets o;
  // Without a real size the divisions below have no meaning, so the offsets stay zero.
  if (screenSize.x <= 0.f || screenSize.y <= 0.f) return o;
  const float x = safeArea.x, y = safeArea.y, w = safeArea.z, h = safeArea.w;
  // Pixels become a share of the screen, then canvas units. On a 1080x2400 screen with safe area
  // (0, 60, 1080, 2220) and a 540x1200 canvas, the bottom is 60 / 2400 * 1200 = 30 and the top is
  // -(2400 - 2220 - 60) / 2400 * 1200 = -60.
  o.lowerLeft.x = left ? x / screenSize.x * ref.x : 0.f;
  o.lowerLeft.y = bottom ? y / screenSize.y * ref.y : 0.f;
  o.upperRight.x = right ? -(screenSize.x - w - x) / screenSize.x * ref.x : 0.f;
  o.upperRight.y = up ? -(screenSize.y - h - y) / screenSize.y * ref.y : 0.f;
  return o;
}

void UIScreenSafeArea::Awake() {
  if (!target) target = gameObject().GetComponent<RectTransform>();
  ResizeSafeArea();
}

void UIScreenSafeArea::OnEnable() {
  DeviceChange& dc = DeviceChange::Of(world());
  dc.OnOrientationChange.Replace(orientationToken_, [this](bool) { ResizeSafeArea(); });
  dc.OnResolutionChange.Replace(resolutionToken_, [this](glm::ivec2) { ResizeSafeArea(); });
}

void UIScreenSafeArea::OnDisable() {
  // Looks the notifier up instead of calling Of, which would create one along with its frame hook.
  if (DeviceChange* dc = world().GetService<DeviceChange>()) {
    dc->OnOrientationChange.Remove(orientationToken_);
    dc->OnResolutionChange.Remove(resolutionToken_);
  }
}

glm::vec4 UIScreenSafeArea::GetScreenSafeArea() const { return world().screen().safeArea; }

void UIScreenSafeArea::ResizeSafeArea() {
  // The search starts at the parent, so a Canvas on this object itself is passed over. While none
  // is found, the next call tries again.
  if (!canvasScaler)
    if (Transform* parent = transform().parent()) canvasScaler = parent->gameObject().GetComponentInParent<Canvas>();
  if (!canvasScaler || !target) return;
  const Screen& s = world().screen();
  const SafeAreaOffsets o = FitSafeArea(GetScreenSafeArea(), {static_cast<float>(s.width), static_cast<float>(s.height)},
                                        canvasScaler->Size(s), m_LeftSide, m_RightSide, m_UpSide,
                                        m_BottomSide);
  // A stretched rectangle: its edges sit the offsets in from the parent's.
  target->anchorMin = {0.f, 0.f};
  target->anchorMax = {1.f, 1.f};
  // With offsets 30 and -60 the height delta is -90, and a pivot of 0.5 gives a position of 30 -
  // 45 = -15: the centre moves down because the top loses more than the bottom.
  target->sizeDelta = o.upperRight - o.lowerLeft;
  target->anchoredPosition = o.lowerLeft + target->sizeDelta * target->pivot;
}

}  // namespace fw
