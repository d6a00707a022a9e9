#pragma once
// The rank bar at the top of the menu and the game screen: the level's
// number, the next level's number, one marker per bomb of the level between
// them and a fill that runs from marker to marker as bombs are defused.
// Every part is optional, so the bar also runs without a drawn one.
#include <glm/glm.hpp>

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object_ref.h"
#include "engine/log/call_journal.h"

namespace fw {

class GameObject;
class RectTransform;
class UiImage;
class UiSlider;
class UiText;

// One marker of the bar.
class ProgressionBarSegment : public Component {
  FW_COMPONENT(ProgressionBarSegment)
 public:
  GameObject* m_defusedIcon = nullptr;
  std::string m_defusedSprite, m_activeSprite;
  glm::vec4 m_defusedColor{1.f}, m_activeColor{1.f};  // the pictures' tints
  UiText* m_segmentLevel = nullptr;
  UiImage* m_icon = nullptr;

  void SetLevel(int level);
  void SetActive();
  void SetDefused();
  bool defused() const { return defused_; }

 private:
  void ShowIcon(const std::string& sprite, const glm::vec4& color);
  bool defused_ = false;
};

class ProgressionBarUIHelper : public Component, public CallJournal {
  FW_COMPONENT(ProgressionBarUIHelper)
 public:
  RectTransform* segmentsParent = nullptr;
  UiText* currentLevelText = nullptr;
  UiText* nextLevelText = nullptr;
  int numberOfSegments = 0;
  GameObject* segmentIcon = nullptr;  // marker template, kept inactive
  glm::vec3 m_segmentDefaultScale{1.f};
  glm::vec3 m_segmentSelectedScale{1.3f};
  UiSlider* m_segmentsSlider = nullptr;
  GameObject* m_completeLevelDummy = nullptr;  // optional
  UiText* m_nextLevelCompleteText = nullptr;   // optional
  float m_LastProgress = 0.f;
  // What the controller set the bar's value to (reset at each level-up).
  float value = 0.f;

  void SetupRankBar(int nSegments, int pRank);
  void SetSegmentColor(int progress);
  void ResetAllSublevels();
  void SelectSublevel(int sublevel, float duration);
  void UnselectSublevel(int sublevel, float duration);
  void ResetSublevel(int sublevel);
  void ClearSegments();
  void CreateNewSegments();

  const std::vector<Ref<RectTransform>>& markers() const { return segments_; }
  // The fill shown now (also without a slider).
  float fill() const;

 private:
  void SetFill(float v);
  ProgressionBarSegment* Segment(int index) const;
  RectTransform* Marker(int index) const;
  Routine SelectAnimation(int index, float duration);
  Routine UnselectAnimation(int index, float duration);
  Routine FillAnimation(float from, float to, float duration, bool isLast);

  std::vector<Ref<RectTransform>> segments_;
  int children_ = 0;  // copies made under segmentsParent
  float fill_ = 0.f;
  RoutineHandle select_, unselect_, fillRoutine_;
};

}  // namespace fw
