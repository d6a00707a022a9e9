#pragma once
// The album screen's widgets: a cell of an item, a tab, the page dots, the
// cell pools of layout groups and the page grid's column fit; and the album
// scene's drag-driven camera target and scrolling background.
#include <glm/glm.hpp>

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"

namespace fw {

class Camera;
class GameObject;
class LayoutGroup;
class ParticleSystem;
class RectTransform;
class UiButton;
class UiImage;
class UiText;

// Pools of cells under a layout group: child 0 is the template, always kept
// inactive; the cells are the children after it.
namespace UILayoutGroupExt {
// The rectangles of all direct children, in child order.
std::vector<RectTransform*> GetAllChildList(LayoutGroup& layoutGroup);
// The active children in child order, each renamed "cell_000", "cell_001" ...
// by its place among them.
std::vector<GameObject*> GetActiveCells(LayoutGroup& layoutGroup);
// Makes children 1 .. n active (copying the template as needed) and the rest
// inactive. A group without children is left alone.
void SetupCellsCount(LayoutGroup& layoutGroup, int cellsCount);
// A copy of `gObj` under the group, at the template's local position.
GameObject* AddChild(LayoutGroup& layoutGroup, GameObject& gObj);
// A left-to-right row made as wide as its active children, so that a centred
// row stays centred whatever their number; then laid out.
void FitRow(LayoutGroup& layoutGroup);
}  // namespace UILayoutGroupExt

class AlbumCellUIController : public Component {
  FW_COMPONENT(AlbumCellUIController)
 public:
  UiImage* m_IconImage = nullptr;
  GameObject* m_EquipGroupRectTransform = nullptr;  // the equipped mark
  GameObject* m_BlockGroupRectTransform = nullptr;  // the lock
  UiButton* m_CellButton = nullptr;
  GameObject* m_SelectGroupRectTransform = nullptr;  // the highlight
  ParticleSystem* m_OpenItemParticleSystem = nullptr;
  ParticleSystem* m_EqippedItemParticleSystem = nullptr;
  RectTransform* m_LockShake = nullptr;  // what a press on a locked cell shakes; the lock when not set

  Event<AlbumCellUIController*> OnCellClickEvent;

  bool IsAvailable() const { return isAvailable_; }
  bool IsEquipped() const { return isEquipped_; }
  bool IsSelected() const { return isSelected_; }
  // The icon only on an available cell, the lock only on a locked one; only
  // an available cell raises OnCellClickEvent.
  void Setup(const std::string& iconSprite, bool isAvailable, bool isEquipped);
  void SetIsEquipped(bool isEquipped);
  void SetIsSelected(bool isSelected);
  void PlayOpenFX();
  void PlayEqippedFX();
  // A press on a locked cell shakes its lock: nothing to equip, but the press was seen.
  int lockedPresses() const { return lockedPresses_; }

 private:
  Routine ShakeLock();
  bool isAvailable_ = false;
  int lockedPresses_ = 0;
  RoutineHandle shake_;
  bool isEquipped_ = false;
  bool isSelected_ = false;
  Event<>::Token clickToken_ = 0;
};

class TabUIController : public Component {
  FW_COMPONENT(TabUIController)
 public:
  GameObject* m_NoactiveGroupRectTransform = nullptr;  // the selected look, not pressable
  UiText* m_NoactiveGroupTitleText = nullptr;
  GameObject* m_ActiveGroupRectTransform = nullptr;  // the unselected look, pressable
  UiText* m_ActiveGroupTitleText = nullptr;
  UiButton* m_ActiveGroupButton = nullptr;

  Event<TabUIController*> OnTabButtonClickEvent;

  void Setup(const std::string& title, bool isSelected);
  void SetTabSelection(bool isSelected);
  bool selected() const { return selected_; }

 private:
  bool selected_ = false;
  Event<>::Token clickToken_ = 0;
};

class PaginatorButtonUIController : public Component {
  FW_COMPONENT(PaginatorButtonUIController)
 public:
  UiButton* m_Button = nullptr;
  GameObject* m_SelectedGroup = nullptr;  // the filled dot
  Event<PaginatorButtonUIController*> OnPaginatorButtonClickEvent;

  void Setup(bool isSelected) { SetSelection(isSelected); }
  // A selected dot is not pressable.
  void SetSelection(bool isSelected);
  bool selected() const { return selected_; }

 private:
  bool selected_ = false;
  Event<>::Token clickToken_ = 0;
};

class PaginatorUIWidget : public Component {
  FW_COMPONENT(PaginatorUIWidget)
 public:
  LayoutGroup* m_ButtonsLayoutGroup = nullptr;
  std::vector<PaginatorButtonUIController*> m_PaginatorButtonUIControllers;
  int m_CurrentSelectedButtonIndex = 0;
  Event<int> OnPaginatorPageClickedEvent;

  void Setup(int pagesCount);
  void SelectionButton(int pageIndex);

 private:
  std::vector<Event<PaginatorButtonUIController*>::Token> tokens_;
};

// Fits a page's grid to its item count: the fewest columns that make a
// square or wider block, cells as large as the page allows.
class GridLayoutCellsScaler : public Component {
  FW_COMPONENT(GridLayoutCellsScaler)
 public:
  LayoutGroup* m_GridLayout = nullptr;
  int m_CellsCount = 0;
  int m_LastCellsCount = 0;  // carried without use
  float m_SpacingMin = 0.f;  // carried without use

  void SetupCellsCount(int pageCellsCount);
  void ResetupCellSize();
};

// Press feedback of a button: it shrinks a little while held and fades while
// it cannot be pressed.
class ButtonPressScale : public Component {
  FW_COMPONENT(ButtonPressScale)
 public:
  UiButton* button = nullptr;  // this object's own when not set
  float pressedScale = 0.92f;
  float disabledAlpha = 0.45f;

 protected:
  void Awake() override;
  void LateUpdate() override;

 private:
  glm::vec3 restScale_{1.f};
};

// Moves the camera target between two points as the pointer drags sideways.
class AlbumInputController : public Component {
  FW_COMPONENT(AlbumInputController)
 public:
  GameObject* m_cameraTarget = nullptr;
  glm::vec3 m_p1{0.f};
  glm::vec3 m_p2{0.f};
  float m_inputSpeed = 5.f;
  float m_sensitivity = 0.005f;
  glm::vec2 m_previousMousePosition{0.f};
  float m_time = 0.f;  // 0 .. 1

 protected:
  void Update() override;
};

// Scrolls a background strip with the camera's sideways moves. The strip is
// two images wide and slides by `pos` of one image, wrapping at 1.
class BackgroundHelper : public Component {
  FW_COMPONENT(BackgroundHelper)
 public:
  float speed = 0.1f;
  float pos = 0.f;
  RectTransform* image = nullptr;  // the strip; this object's own when not set
  Camera* m_Camera = nullptr;
  glm::vec3 m_lastCameraPosition{0.f};

 protected:
  void Start() override;
  void Update() override;
};

}  // namespace fw
