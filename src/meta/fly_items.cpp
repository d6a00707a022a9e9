/*
 * Sends a burst of icons from a start point to a target and tells the caller when they land. Play
 * works out both points, makes the copies and starts an appearance and a flight routine on them. A
 * finished flight calls back into OnLanded, which removes the icon and raises the first and last
 * callbacks. Clear drops a burst silently and raises play_, the number by which late landings of
 * an old burst are recognised. Icons that are interface elements keep a world position of their
 * own and are drawn where the start camera sees it.
 */
#include "meta/fly_items.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/animation/animator.h"
#include "engine/assets/asset_library.h"
#include "engine/camera/camera.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/platform/application.h"
#include "engine/random/random.h"
#include "engine/routines/routine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "meta/coins_panel_view.h"

namespace fw {

namespace VectorExtension {

// A quadratic curve by repeated interpolation; the control point is the second argument and the
// end the third. The curve is pulled towards c without reaching it: from 0 to 0 with c at 10, t =
// 0.5 gives 5.
glm::vec3 GetBezierCurvePoint(const glm::vec3& a, const glm::vec3& c, const glm::vec3& b, float t) {
  const glm::vec3 ac = a + (c - a) * t;
  const glm::vec3 cb = c + (b - c) * t;
  return ac + (cb - ac) * t;
}

glm::vec3 FlyControlPoint(const glm::vec3& p, const glm::vec3& f, const glm::vec3& viewForward, float a, float b) {
  const glm::vec3 d = f - p;
  const float len = glm::length(d);
  // An icon already on its target bends nowhere in particular: straight up.
  const glm::vec3 n = len > 1e-6f ? d / len : glm::vec3(0.f, 1.f, 0.f);
  const glm::vec3 c = glm::normalize(viewForward);
  const glm::vec3 s = glm::cross(c, n);
  const glm::vec3 v{a, b, 0.f};
  // The midpoint of the path, shifted by the dot products of (a, b, 0) with the side, travel and
  // view axes. From (0, 0, 0) to (0, 10, 0) with the view along +z, the side axis is (-1, 0, 0),
  // so a = 2 and b = 1 give (0, 5, 0) + (-2, 1, 0) = (-2, 6, 0).
  return p + d * 0.5f + glm::vec3(glm::dot(s, v), glm::dot(n, v), glm::dot(c, v));
}

}  // namespace VectorExtension

// ---- icon ----------------------------------------------------------------------------

glm::vec3 FlyItemToUI::Position() const {
  // An interface icon's transform does not hold its place on the path, so the point last given to
  // SetPosition is returned instead.
  if (gameObject().GetComponent<RectTransform>()) return worldPosition_;
  return transform().position();
}

void FlyItemToUI::SetPosition(const glm::vec3& p) {
  auto* rect = gameObject().GetComponent<RectTransform>();
  if (!rect) {
    transform().SetPosition(p);
    return;
  }
  // Stored before the checks below, so the flight keeps its place even on a frame where the icon
  // cannot be drawn.
  worldPosition_ = p;
  Camera* camera = viewCamera.get();
  const Transform* parent = transform().parent();
  UiRect area, areaUnits;
  if (!camera || !parent || !UiScreenRect(parent->gameObject(), &area) ||
      !UiCanvasRect(parent->gameObject(), &areaUnits) || areaUnits.size.x <= 0.f || areaUnits.size.y <= 0.f ||
      area.size.x <= 0.f || area.size.y <= 0.f)
    return;
  // Drawn where the camera sees the point, measured from the bottom-left of
  // the parent in its reference units.
  const glm::vec2 pixelsPerUnit = area.size / areaUnits.size;
  const glm::vec2 screen(camera->WorldToScreenPoint(p));
  rect->anchorMin = rect->anchorMax = {0.f, 0.f};
  // With a parent 1920 pixels wide over 960 units there are 2 pixels to a unit, so a point 400
  // pixels right of the parent's left edge lands at x = 200.
  rect->anchoredPosition = (screen - area.min) / pixelsPerUnit;
}

void FlyItemToUI::ShowAppearanceAnimation(float delay, float duration) {
  RestartRoutine(appear_, Appear(delay, duration));
}

Routine FlyItemToUI::Appear(float delay, float duration) {
  co_await Wait::Seconds(delay);
  if (!animator) co_return;
  const float length = animator->GetFloat("appearance_anim_duration");
  // A 1 s appearance asked to last 0.5 s gets speed 2. A zero on either side leaves the speed as
  // it was.
  if (duration > 0.f && length > 0.f) animator->SetFloat("appearance_anim_speed", length / duration);
  animator->SetTrigger("show_item");
}

void FlyItemToUI::ShowFlyAnimation(Camera* gameCamera, const glm::vec3& finishPosition, const glm::vec4& offsets,
                                   float delay, float duration, std::function<void(FlyItemToUI*)> onFinished) {
  // Replaces a callback still pending from an earlier flight without calling it.
  OnPrevFinished = std::move(onFinished);
  Random& rng = world().random();
  const float a = rng.Range(offsets.x, offsets.z);
  const float b = rng.Range(offsets.y, offsets.w);
  finish = finishPosition;
  flyForward_ = gameCamera ? gameCamera->transform().forward() : glm::vec3(0.f, 0.f, 1.f);
  // Bent from where the icon is now, so it must be placed before this call. Fly reads the start
  // again after its delay.
  control = VectorExtension::FlyControlPoint(Position(), finishPosition, flyForward_, a, b);
  RestartRoutine(fly_, Fly(delay, duration));
}

Routine FlyItemToUI::Fly(float delay, float duration) {
  co_await Wait::Seconds(delay);
  start = Position();
  for (float e = 0.f; e < duration; e += world().time().deltaTime) {
    SetPosition(VectorExtension::GetBezierCurvePoint(start, control, finish, e / duration));
    co_await Wait::NextFrame();
  }
  // The loop stops short of t = 1, so the exact end is set here; with a duration of 0 this is the
  // whole flight.
  SetPosition(finish);
  Finish();
}

void FlyItemToUI::Finish() {
  // Taken out before the call, because the callback may destroy this icon and OnDestroy comes back
  // here. The second pass finds nothing to call, so a landing is reported once.
  auto done = std::move(OnPrevFinished);
  OnPrevFinished = nullptr;
  if (done) done(this);
}

// An icon destroyed in mid-flight counts as landed; otherwise the spawner would wait for it and
// not raise its last callback.
void FlyItemToUI::OnDestroy() { Finish(); }

// ---- spawner -------------------------------------------------------------------------

namespace {

// How far in front of `camera` one world unit spans one reference unit of
// `canvas`, so that interface distances keep their meaning on the plane.
float InterfaceDepth(const Camera& camera, const Canvas& canvas) {
  const float near = std::max(camera.nearClipPlane, 1e-3f);
  // Depth does not change sizes in an orthographic view, so a point just beyond the near plane
  // will do.
  if (camera.orthographic) return near + 1.f;
  const float scale = canvas.ScaleFactor(camera.world().screen());
  const float halfTan = std::tan(glm::radians(camera.EffectiveFieldOfView()) * 0.5f);
  // At this depth half the view's height equals half the screen's height in reference units. With
  // 1080 pixels, scale 1 and a 90 degree field of view, the tangent is 1 and the depth 540, where
  // the view is 1080 units high.
  const float depth = static_cast<float>(camera.pixelHeight()) * 0.5f / std::max(scale, 1e-6f) / halfTan;
  return std::isfinite(depth) ? std::max(depth, near) : near;
}

}  // namespace

glm::vec3 FlyItemsSpawner::WorldPoint(const GameObject& object, const Camera& camera) {
  UiRect pixels;
  const Canvas* canvas = nullptr;
  if (!UiCanvasRect(object, nullptr, &canvas) || !canvas || !UiScreenRect(object, &pixels))
    return object.transform().position();
  return camera.ScreenToWorldPoint(glm::vec3(pixels.center(), InterfaceDepth(camera, *canvas)));
}

// Returns the distance along the ray to the plane, or 0 when there is no usable hit. A plane
// behind the origin turns the ray round, so the distance stays positive: from the origin along +z,
// a plane at z = -3 gives 3 along -z.
float FlyItemsSpawner::IntersectSpawnPlane(Ray* ray, const glm::vec3& point, const glm::vec3& normal) {
  const float along = glm::dot(normal, ray->direction);
  if (!std::isfinite(along) || std::abs(along) < 1e-6f) return 0.f;  // parallel, or no ray at all
  const float enter = glm::dot(point - ray->origin, normal) / along;
  if (!std::isfinite(enter)) return 0.f;
  if (enter > 0.f) return enter;
  if (-enter > 0.f) {
    *ray = Ray(ray->origin, -ray->direction);
    return -enter;
  }
  return 0.f;
}

void FlyItemsSpawner::Awake() {
  if (icon) icon->SetActive(false);
  // Pausing drops the whole burst, callbacks included. OnDestroy has to remove this handler, since
  // it captures the spawner.
  Application::Of(world()).pauseChanged.Replace(pauseToken_, [this](bool paused) {
    if (paused) Clear();
  });
}

void FlyItemsSpawner::OnEnable() {
  Clear();
  IsPlaying = false;
}

void FlyItemsSpawner::OnDestroy() {
  Application::Of(world()).pauseChanged.Remove(pauseToken_);
  Clear();
}

void FlyItemsSpawner::Clear() {
  // Icons dropped here never land: their landing must not pay.
  for (Ref<FlyItemToUI>& item : m_FlyItemToUI) {
    FlyItemToUI* i = item.get();
    if (!i) continue;
    // Without this, destroying the icon would run Finish and report a landing.
    i->OnPrevFinished = nullptr;
    i->gameObject().SetActive(false);
    world().Destroy(&i->gameObject());
  }
  m_FlyItemToUI.clear();
  first_.reset();
  // Makes OnLanded ignore a callback that still carries the previous number.
  ++play_;
  if (IsPlaying) {
    IsPlaying = false;
    onFirst_ = nullptr;
    onLast_ = nullptr;
  }
}

void FlyItemsSpawner::Play(std::function<void()> onPlayFirstElementFinished,
                           std::function<void()> onPlayLastElementFinished, bool notUseRay, bool notChangeLayer) {
  // A burst still in the air is dropped here, and its callbacks are not raised.
  Clear();
  IsPlaying = true;
  onFirst_ = std::move(onPlayFirstElementFinished);
  onLast_ = std::move(onPlayLastElementFinished);

  Camera* startCamera = m_StartCamera ? m_StartCamera.get() : Camera::main(world());
  Camera* finishCamera = m_FinishCamera ? m_FinishCamera.get() : startCamera;

  float d = 0.f;
  glm::vec3 s{0.f}, t{0.f};
  Ray ray;
  if (startCamera && finishCamera) {
    switch (eFlyItemStartPositionType) {
      case EFlyItemStartPositionType::fixedPosition: s = StartPosition; break;
      case EFlyItemStartPositionType::transformAnchor:
        s = StartPositionTransformAnchor ? WorldPoint(*StartPositionTransformAnchor, *startCamera) : StartPosition;
        break;
      case EFlyItemStartPositionType::spawnerPosition: s = WorldPoint(gameObject(), *startCamera); break;
    }

    // The target's viewport point: a target on a canvas by its screen point
    // (every canvas is drawn over the screen), any other by its world point.
    bool targetFound = false;
    glm::vec3 viewport{0.f};
    const GameObject* target = nullptr;
    switch (eFlyItemFinishPositionType) {
      case EFlyItemFinishPositionType::rectAnchor: target = UITargetElement; break;
      case EFlyItemFinishPositionType::coinsCounter:
        if (CoinsPanelView* counter = world().FindObjectOfType<CoinsPanelView>()) {
          // Brings the bar out so the icons have a visible counter to land on.
          counter->ShowCoinsBar();
          target = counter->RewardTag() ? counter->RewardTag() : &counter->gameObject();
        }
        break;
      case EFlyItemFinishPositionType::finishPosition:
        targetFound = true;
        if (m_Canvas) {
          viewport = finishCamera->ScreenToViewportPoint(FinishFixedPosition);
          t = finishCamera->ScreenToWorldPoint(
              glm::vec3(glm::vec2(FinishFixedPosition), InterfaceDepth(*finishCamera, *m_Canvas)));
        } else {
          t = FinishFixedPosition;
          viewport = finishCamera->WorldToViewportPoint(t);
        }
        break;
    }
    if (target) {
      targetFound = true;
      UiRect pixels;
      t = WorldPoint(*target, *finishCamera);
      if ((m_Canvas || UiCanvasRect(*target, nullptr)) && UiScreenRect(*target, &pixels))
        viewport = finishCamera->ScreenToViewportPoint(glm::vec3(pixels.center(), 0.f));
      else
        viewport = finishCamera->WorldToViewportPoint(t);
    }
    if (targetFound) {
      // The target as the start camera sees it on the spawn plane.
      ray = startCamera->ViewportPointToRay(glm::vec3(glm::vec2(viewport), 0.f));
      // The viewport point carries the target from the finish camera to the start camera. The
      // plane passes through s and faces the start camera, so the icons fly at one depth. Without
      // a target d stays 0, which is handled below as nothing to play.
      d = IntersectSpawnPlane(&ray, s, startCamera->transform().forward());
    }
  }

  // Written as a negation so that a NaN distance also ends up here.
  if (!(d > 0.f) || m_SpawnItemsCount <= 0 || !icon) {
    // Nothing will land; the caller still has to hear both ends.
    IsPlaying = false;
    // Moved to locals first, so a callback that calls Play again does not disturb the pair being
    // raised.
    auto first = std::move(onFirst_);
    auto last = std::move(onLast_);
    onFirst_ = onLast_ = nullptr;
    if (first) first();
    if (last) last();
    return;
  }

  // With notUseRay the icons head for the target's own world point, at whatever depth it has,
  // instead of its image on the spawn plane.
  const glm::vec3 f = notUseRay ? t : ray.GetPoint(d);
  const glm::vec3 forward = startCamera->transform().forward();
  const glm::vec3 up = startCamera->transform().up();
  const glm::quat facing = startCamera->transform().rotation();
  Random& rng = world().random();
  // Copied so that the landing callbacks below keep this burst's number when play_ moves on.
  const std::uint64_t play = play_;
  int uiLayer = -1;
  if (auto* assets = world().GetService<AssetLibrary>()) assets->layers().Find("UI", &uiLayer);
  for (int i = 0; i < m_SpawnItemsCount; ++i) {
    GameObject* copy = InstantiateUnder(world(), *icon, &transform());
    if (!copy) continue;
    auto* item = copy->GetComponent<FlyItemToUI>();
    if (!item) item = copy->AddComponent<FlyItemToUI>();
    // Needed before SetPosition, which cannot place an interface icon without a camera.
    if (copy->GetComponent<RectTransform>()) item->viewCamera = startCamera->ref<Camera>();
    m_FlyItemToUI.push_back(item->ref<FlyItemToUI>());
    // The first callback belongs to the first icon made, not the first to arrive; with random
    // delays another may land sooner.
    if (i == 0) first_ = item->ref<FlyItemToUI>();
    copy->transform().SetRotation(facing);
    const float angle = glm::radians(rng.Range(-180.f, 180.f));
    const float length = rng.Range(0.f, m_SpawnMaxOffset);
    // Turns the camera's up vector about its view axis and scales it, so icons scatter within a
    // disc of radius m_SpawnMaxOffset facing the camera. This precedes ShowFlyAnimation, which
    // bends the path from the icon's position.
    item->SetPosition(s + glm::angleAxis(angle, forward) * up * length);
    item->ShowAppearanceAnimation(m_AppearanceDelay, m_AppearanceDuration);
    if (!notChangeLayer && uiLayer >= 0) Layers::SetLayerOnAll(*copy, uiLayer);
    copy->transform().SetLocalScale(m_Scale);
    item->ShowFlyAnimation(startCamera, f, m_FlyOffsetPositions, rng.Range(m_FlyDelay.x, m_FlyDelay.y),
                           rng.Range(m_FlyDuration.x, m_FlyDuration.y),
                           [self = ref<FlyItemsSpawner>(), play](FlyItemToUI* landed) {
                             // The handle reads as null once the spawner is destroyed, so an icon
                             // that outlives it lands without effect.
                             if (FlyItemsSpawner* sp = self.get()) sp->OnLanded(landed, play);
                           });
  }
}

void FlyItemsSpawner::OnLanded(FlyItemToUI* item, std::uint64_t play) {
  if (play != play_) return;  // an icon of a flight cleared since
  // Checked before the icon is erased and destroyed, while first_ can still be matched against it.
  if (item == first_.get()) {
    first_.reset();
    if (auto first = std::move(onFirst_)) {
      onFirst_ = nullptr;
      first();
    }
  }
  // Also sweeps out handles whose icons are already gone, which would otherwise keep the list from
  // becoming empty.
  std::erase_if(m_FlyItemToUI, [item](const Ref<FlyItemToUI>& r) { return !r || r.get() == item; });
  if (item && item->gameObject().IsAlive()) world().Destroy(&item->gameObject());
  // The first callback may have called Clear, which leaves IsPlaying false, and then the last one
  // is not raised. If it started a new burst, the list holds the new icons and the burst goes on.
  if (m_FlyItemToUI.empty() && IsPlaying) {
    IsPlaying = false;
    if (auto last = std::move(onLast_)) {
      onLast_ = nullptr;
      last();
    }
  }
}

}  // namespace fw
