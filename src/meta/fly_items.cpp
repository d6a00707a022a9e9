#include "meta/fly_items.h"

#include <cmath>

#include "engine/animation/animator.h"
#include "engine/assets/asset_library.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/platform/application.h"
#include "engine/random/random.h"
#include "engine/routines/routine.h"
#include "engine/ui/rect_transform.h"
#include "meta/coins_panel_view.h"

namespace fw {

namespace VectorExtension {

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
  return p + d * 0.5f + glm::vec3(glm::dot(s, v), glm::dot(n, v), glm::dot(c, v));
}

}  // namespace VectorExtension

// ---- icon ----------------------------------------------------------------------------

glm::vec3 FlyItemToUI::Position() const {
  if (auto* r = gameObject().GetComponent<RectTransform>()) return glm::vec3(r->anchoredPosition, 0.f);
  return transform().localPosition();
}

void FlyItemToUI::SetPosition(const glm::vec3& p) {
  if (auto* r = gameObject().GetComponent<RectTransform>())
    r->anchoredPosition = glm::vec2(p);
  else
    transform().SetLocalPosition(p);
}

void FlyItemToUI::ShowAppearanceAnimation(float delay, float duration) {
  RestartRoutine(appear_, Appear(delay, duration));
}

Routine FlyItemToUI::Appear(float delay, float duration) {
  co_await Wait::Seconds(delay);
  if (!animator) co_return;
  const float length = animator->GetFloat("appearance_anim_duration");
  if (duration > 0.f && length > 0.f) animator->SetFloat("appearance_anim_speed", length / duration);
  animator->SetTrigger("show_item");
}

void FlyItemToUI::ShowFlyAnimation(const glm::vec3& finishPosition, const glm::vec4& offsets, float delay,
                                   float duration, std::function<void(FlyItemToUI*)> onFinished) {
  OnPrevFinished = std::move(onFinished);
  Random& rng = world().random();
  const float a = rng.Range(offsets.x, offsets.z);
  const float b = rng.Range(offsets.y, offsets.w);
  finish = finishPosition;
  // The interface is seen along +Z.
  control = VectorExtension::FlyControlPoint(Position(), finishPosition, glm::vec3(0.f, 0.f, 1.f), a, b);
  RestartRoutine(fly_, Fly(delay, duration));
}

Routine FlyItemToUI::Fly(float delay, float duration) {
  co_await Wait::Seconds(delay);
  start = Position();
  for (float e = 0.f; e < duration; e += world().time().deltaTime) {
    SetPosition(VectorExtension::GetBezierCurvePoint(start, control, finish, e / duration));
    co_await Wait::NextFrame();
  }
  SetPosition(finish);
  Finish();
}

void FlyItemToUI::Finish() {
  auto done = std::move(OnPrevFinished);
  OnPrevFinished = nullptr;
  if (done) done(this);
}

void FlyItemToUI::OnDestroy() { Finish(); }

// ---- spawner -------------------------------------------------------------------------

void FlyItemsSpawner::Awake() {
  if (icon) icon->SetActive(false);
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

bool FlyItemsSpawner::LocalPoint(const GameObject& object, glm::vec3* out) const {
  UiRect target, own, ownCanvas;
  if (!UiScreenRect(object, &target) || !UiScreenRect(gameObject(), &own) || !UiCanvasRect(gameObject(), &ownCanvas))
    return false;
  if (ownCanvas.size.x <= 0.f || ownCanvas.size.y <= 0.f || own.size.x <= 0.f || own.size.y <= 0.f) return false;
  const glm::vec2 pixelsPerUnit = own.size / ownCanvas.size;
  *out = glm::vec3((target.center() - own.min) / pixelsPerUnit, 0.f);
  return true;
}

void FlyItemsSpawner::Clear() {
  // Icons dropped here never land: their landing must not pay.
  for (Ref<FlyItemToUI>& item : m_FlyItemToUI) {
    FlyItemToUI* i = item.get();
    if (!i) continue;
    i->OnPrevFinished = nullptr;
    i->gameObject().SetActive(false);
    world().Destroy(&i->gameObject());
  }
  m_FlyItemToUI.clear();
  first_.reset();
  ++play_;
  if (IsPlaying) {
    IsPlaying = false;
    onFirst_ = nullptr;
    onLast_ = nullptr;
  }
}

void FlyItemsSpawner::Play(std::function<void()> onPlayFirstElementFinished,
                           std::function<void()> onPlayLastElementFinished, bool notUseRay, bool notChangeLayer) {
  Clear();
  IsPlaying = true;
  onFirst_ = std::move(onPlayFirstElementFinished);
  onLast_ = std::move(onPlayLastElementFinished);

  glm::vec3 s{0.f};
  switch (eFlyItemStartPositionType) {
    case EFlyItemStartPositionType::fixedPosition: s = StartPosition; break;
    case EFlyItemStartPositionType::transformAnchor:
      if (!StartPositionTransformAnchor || !LocalPoint(*StartPositionTransformAnchor, &s)) s = StartPosition;
      break;
    case EFlyItemStartPositionType::spawnerPosition: LocalPoint(gameObject(), &s); break;
  }

  bool targetFound = false;
  glm::vec3 t{0.f};
  switch (eFlyItemFinishPositionType) {
    case EFlyItemFinishPositionType::rectAnchor:
      targetFound = UITargetElement && LocalPoint(*UITargetElement, &t);
      break;
    case EFlyItemFinishPositionType::coinsCounter:
      if (CoinsPanelView* counter = world().FindObjectOfType<CoinsPanelView>()) {
        counter->ShowCoinsBar();
        GameObject* tag = counter->RewardTag() ? counter->RewardTag() : &counter->gameObject();
        targetFound = LocalPoint(*tag, &t);
      }
      break;
    case EFlyItemFinishPositionType::finishPosition:
      t = FinishFixedPosition;
      targetFound = true;
      break;
  }

  if (!targetFound || m_SpawnItemsCount <= 0 || !icon) {
    // Nothing will land; the caller still has to hear both ends.
    IsPlaying = false;
    auto first = std::move(onFirst_);
    auto last = std::move(onLast_);
    onFirst_ = onLast_ = nullptr;
    if (first) first();
    if (last) last();
    return;
  }

  (void)notUseRay;  // the interface is flat: the target is on the spawn plane
  Random& rng = world().random();
  const std::uint64_t play = play_;
  int uiLayer = -1;
  if (auto* assets = world().GetService<AssetLibrary>()) assets->layers().Find("UI", &uiLayer);
  for (int i = 0; i < m_SpawnItemsCount; ++i) {
    GameObject* copy = InstantiateUnder(world(), *icon, &transform());
    if (!copy) continue;
    auto* item = copy->GetComponent<FlyItemToUI>();
    if (!item) item = copy->AddComponent<FlyItemToUI>();
    auto* rect = copy->GetComponent<RectTransform>();
    if (!rect) rect = copy->AddComponent<RectTransform>();
    rect->anchorMin = rect->anchorMax = {0.f, 0.f};
    m_FlyItemToUI.push_back(item->ref<FlyItemToUI>());
    if (i == 0) first_ = item->ref<FlyItemToUI>();
    const float angle = glm::radians(rng.Range(-180.f, 180.f));
    const float length = rng.Range(0.f, m_SpawnMaxOffset);
    item->SetPosition(s + glm::vec3(-std::sin(angle), std::cos(angle), 0.f) * length);
    item->ShowAppearanceAnimation(m_AppearanceDelay, m_AppearanceDuration);
    if (!notChangeLayer && uiLayer >= 0) Layers::SetLayerOnAll(*copy, uiLayer);
    copy->transform().SetLocalScale(m_Scale);
    item->ShowFlyAnimation(t, m_FlyOffsetPositions, rng.Range(m_FlyDelay.x, m_FlyDelay.y),
                           rng.Range(m_FlyDuration.x, m_FlyDuration.y),
                           [self = ref<FlyItemsSpawner>(), play](FlyItemToUI* landed) {
                             if (FlyItemsSpawner* sp = self.get()) sp->OnLanded(landed, play);
                           });
  }
}

void FlyItemsSpawner::OnLanded(FlyItemToUI* item, std::uint64_t play) {
  if (play != play_) return;  // an icon of a flight cleared since
  if (item == first_.get()) {
    first_.reset();
    if (auto first = std::move(onFirst_)) {
      onFirst_ = nullptr;
      first();
    }
  }
  std::erase_if(m_FlyItemToUI, [item](const Ref<FlyItemToUI>& r) { return !r || r.get() == item; });
  if (item && item->gameObject().IsAlive()) world().Destroy(&item->gameObject());
  if (m_FlyItemToUI.empty() && IsPlaying) {
    IsPlaying = false;
    if (auto last = std::move(onLast_)) {
      onLast_ = nullptr;
      last();
    }
  }
}

}  // namespace fw
