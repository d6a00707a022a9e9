/*
 * Builds a row of markers over a slider and moves the highlight and the fill along it.
 * SetupRankBar clears the old row, copies the template once per marker and selects marker 1;
 * SetSegmentColor then marks one step as defused, selects the next and runs the fill towards it.
 * Markers are addressed by index, with 0 and the last one as hidden ends. While the object is
 * active in the hierarchy the size changes run as routines, otherwise they are applied at once.
 */
#include "screens/progression_bar_ui_helper.h"

#include <string>

#include "engine/assets/asset_library.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/routines/routine.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_slider.h"
#include "engine/ui/ui_text.h"

namespace fw {

// ---- marker -----------------------------------------------------------------

void ProgressionBarSegment::SetLevel(int level) {
  if (m_segmentLevel) m_segmentLevel->text = std::to_string(level);
}

// An empty sprite name keeps the current picture and changes just the tint. The number gives way
// to the icon, and nothing in this class switches it on again.
void ProgressionBarSegment::ShowIcon(const std::string& sprite, const glm::vec4& color) {
  if (m_defusedIcon) m_defusedIcon->SetActive(true);
  if (m_icon) {
    if (!sprite.empty()) m_icon->sprite = sprite;
    m_icon->color = color;
  }
  if (m_segmentLevel) m_segmentLevel->gameObject().SetActive(false);
}

void ProgressionBarSegment::SetActive() {
  defused_ = false;
  ShowIcon(m_activeSprite, m_activeColor);
}

void ProgressionBarSegment::SetDefused() {
  defused_ = true;
  ShowIcon(m_defusedSprite, m_defusedColor);
}

// ---- bar ----------------------------------------------------------------------

float ProgressionBarUIHelper::fill() const { return m_segmentsSlider ? m_segmentsSlider->value() : fill_; }

// The value is kept in fill_ as well, so that fill() still answers when there is no slider.
void ProgressionBarUIHelper::SetFill(float v) {
  fill_ = v;
  if (m_segmentsSlider) m_segmentsSlider->SetValueWithoutNotify(v);
}

// Null covers both an index out of range and a marker that is gone, so callers need one test for
// the two cases.
RectTransform* ProgressionBarUIHelper::Marker(int index) const {
  if (index < 0 || index >= static_cast<int>(segments_.size())) return nullptr;
  return segments_[static_cast<size_t>(index)].get();
}

ProgressionBarSegment* ProgressionBarUIHelper::Segment(int index) const {
  RectTransform* marker = Marker(index);
  return marker ? marker->gameObject().GetComponent<ProgressionBarSegment>() : nullptr;
}

// pRank counts from zero: 4 shows "5" as the current level and "6" as the next. nSegments is the
// number of visible steps; one more is added because n markers split the bar into n + 1 parts.
void ProgressionBarUIHelper::SetupRankBar(int nSegments, int pRank) {
  Record("SetupRankBar(" + std::to_string(nSegments) + "," + std::to_string(pRank) + ")");
  numberOfSegments = nSegments + 1;
  ClearSegments();
  CreateNewSegments();
  if (currentLevelText) currentLevelText->text = std::to_string(pRank + 1);
  if (m_nextLevelCompleteText) {
    m_nextLevelCompleteText->text = std::to_string(pRank + 2);
    if (nextLevelText) nextLevelText->text = std::to_string(pRank + 2);
  }
  StopRoutine(fillRoutine_);
  // The fill starts at marker 1: four bombs give five parts and a start of 0.2. The test keeps a
  // count of zero from being divided by.
  m_LastProgress = numberOfSegments > 0 ? 1.f / static_cast<float>(numberOfSegments) : 0.f;
  SetFill(m_LastProgress);
  SelectSublevel(1, 0.5f);
}

void ProgressionBarUIHelper::ClearSegments() {
  if (m_completeLevelDummy) m_completeLevelDummy->SetActive(false);
  StopRoutine(fillRoutine_);
  // Destroys whatever is parented under segmentsParent, not just the copies, so nothing that
  // should survive a new level belongs there.
  if (segmentsParent)
    for (Transform* child : segmentsParent->transform().children()) world().Destroy(&child->gameObject());
  children_ = 0;
  segments_.clear();
  SetFill(0.f);
  m_LastProgress = 0.f;
}

void ProgressionBarUIHelper::CreateNewSegments() {
  if (numberOfSegments < 3) {
    // A level of one bomb has nothing to step through.
    if (m_segmentsSlider) m_segmentsSlider->gameObject().SetActive(false);
    return;
  }
  if (m_segmentsSlider) m_segmentsSlider->gameObject().SetActive(true);
  segments_.clear();
  if (!segmentIcon || !segmentsParent) return;
  const auto* templateRect = segmentIcon->GetComponent<RectTransform>();
  // Runs to numberOfSegments inclusive: five parts make six copies, of which 1 to 4 are shown.
  for (int i = 0; i <= numberOfSegments; ++i) {
    GameObject* copy = InstantiateUnder(world(), *segmentIcon, &segmentsParent->transform());
    if (!copy) continue;
    ++children_;
    // The two end markers only pin the ends of the fill.
    copy->SetActive(i != 0 && i != numberOfSegments);
    if (auto* seg = copy->GetComponent<ProgressionBarSegment>()) seg->SetLevel(i + 1);
    auto* rect = copy->GetComponent<RectTransform>();
    if (!rect) rect = copy->AddComponent<RectTransform>();
    // Anchoring by fraction ties the marker to the parent's width; with five parts, marker 2 sits
    // at 0.4.
    const float fraction = static_cast<float>(i) / static_cast<float>(numberOfSegments);
    rect->anchorMin = rect->anchorMax = {fraction, 0.f};
    rect->anchoredPosition.x = 0.f;
    if (templateRect) rect->sizeDelta = templateRect->sizeDelta;
    copy->transform().SetLocalScale(m_segmentDefaultScale);
    segments_.push_back(rect->ref<RectTransform>());
  }
  SelectSublevel(0, 0.5f);
}

// progress is the index of the marker just defused. With six copies, progress 1 defuses marker 1,
// selects marker 2 and aims the fill at 2/5 = 0.4. Progress 4 aims at 5/5 and counts as the last
// step, since 6 equals 4 + 2.
void ProgressionBarUIHelper::SetSegmentColor(int progress) {
  Record("SetSegmentColor(" + std::to_string(progress) + ")");
  UnselectSublevel(progress, 0.5f);
  SelectSublevel(progress + 1, 0.5f);
  StopRoutine(fillRoutine_);
  const int children = children_;
  // Fewer than two copies would make the divisor below zero or negative, as happens on a level of
  // one bomb, which has no markers. On an inactive bar the markers change but the fill stays put.
  if (!gameObject().activeInHierarchy() || children < 2) return;
  const float to = static_cast<float>(progress + 1) / static_cast<float>(children - 1);
  // Starts from m_LastProgress, so a run cut short by the next defusal carries on from where it
  // stopped.
  fillRoutine_ = StartRoutine(FillAnimation(m_LastProgress, to, 0.5f, children == progress + 2));
}

Routine ProgressionBarUIHelper::FillAnimation(float from, float to, float duration, bool isLast) {
  for (float elapsed = 0.f; elapsed < duration; elapsed += world().time().deltaTime) {
    m_LastProgress = from + (to - from) * (elapsed / duration);
    SetFill(m_LastProgress);
    co_await Wait::NextFrame();
  }
  // Reached when the run was not stopped, so an interrupted last step does not bring the dummy up.
  if (isLast && m_completeLevelDummy) m_completeLevelDummy->SetActive(true);
}

// Holds the marker by reference, because ClearSegments may destroy it between frames; the routine
// then ends quietly. With the default scales, half the duration gives 1.15. The active look is
// applied at the end of the growth.
Routine ProgressionBarUIHelper::SelectAnimation(int index, float duration) {
  Ref<GameObject> marker = Marker(index) ? Marker(index)->gameObject().ref() : Ref<GameObject>();
  for (float elapsed = 0.f; elapsed < duration && marker; elapsed += world().time().deltaTime) {
    marker->transform().SetLocalScale(m_segmentDefaultScale +
                                      (m_segmentSelectedScale - m_segmentDefaultScale) * (elapsed / duration));
    co_await Wait::NextFrame();
  }
  if (!marker) co_return;
  if (auto* seg = marker->GetComponent<ProgressionBarSegment>()) seg->SetActive();
  marker->transform().SetLocalScale(m_segmentSelectedScale);
}

// The shrinking counterpart of SelectAnimation. It changes size alone, since UnselectSublevel has
// already applied the defused look.
Routine ProgressionBarUIHelper::UnselectAnimation(int index, float duration) {
  Ref<GameObject> marker = Marker(index) ? Marker(index)->gameObject().ref() : Ref<GameObject>();
  for (float elapsed = 0.f; elapsed < duration && marker; elapsed += world().time().deltaTime) {
    marker->transform().SetLocalScale(m_segmentSelectedScale +
                                      (m_segmentDefaultScale - m_segmentSelectedScale) * (elapsed / duration));
    co_await Wait::NextFrame();
  }
  if (marker) marker->transform().SetLocalScale(m_segmentDefaultScale);
}

// Uses a single routine handle, so selecting a marker stops the growth of the one before. On an
// inactive bar the duration is ignored and the end state is set directly.
void ProgressionBarUIHelper::SelectSublevel(int sublevel, float duration) {
  if (!Marker(sublevel)) return;
  if (gameObject().activeInHierarchy()) {
    RestartRoutine(select_, SelectAnimation(sublevel, duration));
    return;
  }
  if (auto* seg = Segment(sublevel)) seg->SetActive();
  Marker(sublevel)->transform().SetLocalScale(m_segmentSelectedScale);
}

void ProgressionBarUIHelper::UnselectSublevel(int sublevel, float duration) {
  if (!Marker(sublevel)) return;
  StopRoutine(unselect_);
  if (auto* seg = Segment(sublevel)) seg->SetDefused();
  if (gameObject().activeInHierarchy())
    unselect_ = StartRoutine(UnselectAnimation(sublevel, duration));
  else
    Marker(sublevel)->transform().SetLocalScale(m_segmentDefaultScale);
}

// Gives the marker the active look at default size, which also clears its defused state.
void ProgressionBarUIHelper::ResetSublevel(int sublevel) {
  if (!Marker(sublevel)) return;
  if (auto* seg = Segment(sublevel)) seg->SetActive();
  Marker(sublevel)->transform().SetLocalScale(m_segmentDefaultScale);
}

void ProgressionBarUIHelper::ResetAllSublevels() {
  // A selection still running would scale its marker up again after the reset.
  StopRoutine(select_);
  for (int i = 0; i < static_cast<int>(segments_.size()); ++i) ResetSublevel(i);
}

}  // namespace fw
