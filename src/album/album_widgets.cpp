/*
 * Runs the album's cells, tabs, page dots and page grid, and the scene's camera target and
 * background. Repeated widgets come from pools: the children of a layout group are switched on or
 * off and copied when too few, and surplus ones are kept for reuse. Cells, tabs and dots turn a
 * button press into an event of their own that carries the widget, and each state change rebinds
 * the button. The paginator builds on both: it sizes the pool, collects the dots and translates a
 * pressed dot into a page index.
 */
#include "album/album_widgets.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "album/album_config.h"
#include "engine/assets/asset_library.h"
#include "engine/camera/camera.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/particle_system.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"

namespace fw {

namespace {
}  // namespace

// ---- cell pools -----------------------------------------------------------------------

std::vector<RectTransform*> UILayoutGroupExt::GetAllChildList(LayoutGroup& layoutGroup) {
  // The template and inactive cells are listed too, while a child without a RectTransform is
  // skipped, so positions here can differ from child indices.
  std::vector<RectTransform*> out;
  for (Transform* child : layoutGroup.transform().children())
    if (auto* rect = child->gameObject().GetComponent<RectTransform>()) out.push_back(rect);
  return out;
}

// The template stays out of the result because SetupCellsCount keeps it inactive.
std::vector<GameObject*> UILayoutGroupExt::GetActiveCells(LayoutGroup& layoutGroup) {
  std::vector<GameObject*> out;
  for (Transform* child : layoutGroup.transform().children()) {
    GameObject& object = child->gameObject();
    if (!object.activeSelf()) continue;
    // The size before the push is the cell's place: the third active child becomes "cell_002".
    // Names are rewritten on each call.
    object.SetName(fmt::format("cell_{:03}", out.size()));
    out.push_back(&object);
  }
  return out;
}

GameObject* UILayoutGroupExt::AddChild(LayoutGroup& layoutGroup, GameObject& gObj) {
  GameObject* copy = InstantiateUnder(layoutGroup.world(), gObj, &layoutGroup.transform());
  if (copy) copy->transform().SetLocalPosition(gObj.transform().localPosition());
  return copy;
}

// With padding 5, spacing 10 and three active children 40 wide, the width is 10 + 40 + 50 + 50 =
// 150.
void UILayoutGroupExt::FitRow(LayoutGroup& layoutGroup) {
  float width = layoutGroup.padding * 2.f;
  int n = 0;
  for (Transform* child : layoutGroup.transform().children()) {
    auto* rect = child->gameObject().GetComponent<RectTransform>();
    if (!child->gameObject().activeSelf() || !rect) continue;
    width += rect->sizeDelta.x + (n > 0 ? layoutGroup.spacing : 0.f);
    ++n;
  }
  // Vertical groups and grids keep their width and are only laid out again.
  if (auto* own = layoutGroup.gameObject().GetComponent<RectTransform>(); own && !layoutGroup.vertical &&
                                                                          layoutGroup.gridColumns == 0)
    own->sizeDelta.x = width;
  layoutGroup.Rebuild();
}

// Cells are never destroyed, only deactivated. With a template, three cells and a count of 5, two
// copies are made and children 1 to 5 end up active; a negative count acts as 0.
void UILayoutGroupExt::SetupCellsCount(LayoutGroup& layoutGroup, int cellsCount) {
  const auto children = layoutGroup.transform().children();
  if (children.empty()) return;
  GameObject& cellTemplate = children.front()->gameObject();
  // One more than the cells, for the template at child 0.
  const size_t wanted = static_cast<size_t>(std::max(cellsCount, 0)) + 1;
  for (size_t have = children.size(); have < wanted; ++have)
    if (!AddChild(layoutGroup, cellTemplate)) break;
  size_t index = 0;
  for (Transform* child : layoutGroup.transform().children()) {
    // Index 0 fails the test, so the template is switched off even if it was active before.
    SetActive(&child->gameObject(), index >= 1 && index <= static_cast<size_t>(std::max(cellsCount, 0)));
    ++index;
  }
}

// ---- cell ---------------------------------------------------------------------------------

void AlbumCellUIController::Setup(const std::string& iconSprite, bool isAvailable, bool isEquipped) {
  isAvailable_ = isAvailable;
  if (m_IconImage) {
    // The sprite is assigned to a locked cell as well; only the object that shows it is hidden.
    m_IconImage->sprite = iconSprite;
    SetActive(&m_IconImage->gameObject(), isAvailable);
  }
  SetActive(m_BlockGroupRectTransform, !isAvailable);
  SetIsEquipped(isEquipped);
  SetIsSelected(false);
  if (m_CellButton) {
    // Clear drops every handler of the button, so the stored token no longer names one and is
    // zeroed before Replace receives it.
    m_CellButton->onClick.Clear();
    clickToken_ = 0;
    if (isAvailable)
      m_CellButton->onClick.Replace(clickToken_, [this] { OnCellClickEvent(this); });
    else
      m_CellButton->onClick.Replace(clickToken_, [this] {
        ++lockedPresses_;
        RestartRoutine(shake_, ShakeLock());
      });
  }
}

// Swings the lock around anchored x 0 and ends there after six steps of 0.04 s, 0.24 s in all. The
// fixed centre means a press during a shake does not take a shifted position for the resting one.
Routine AlbumCellUIController::ShakeLock() {
  RectTransform* lock = m_LockShake;
  if (!lock && m_BlockGroupRectTransform) lock = m_BlockGroupRectTransform->GetComponent<RectTransform>();
  if (!lock) co_return;
  const float rest = 0.f;
  for (float offset : {14.f, -12.f, 9.f, -6.f, 3.f, 0.f}) {
    lock->anchoredPosition.x = rest + offset;
    co_await Wait::Seconds(0.04f);
  }
}

void AlbumCellUIController::SetIsEquipped(bool isEquipped) {
  isEquipped_ = isEquipped;
  SetActive(m_EquipGroupRectTransform, isEquipped);
}

void AlbumCellUIController::SetIsSelected(bool isSelected) {
  isSelected_ = isSelected;
  SetActive(m_SelectGroupRectTransform, isSelected);
}

void AlbumCellUIController::PlayOpenFX() {
  if (m_OpenItemParticleSystem) m_OpenItemParticleSystem->Play();
}

void AlbumCellUIController::PlayEqippedFX() {
  if (m_EqippedItemParticleSystem) m_EqippedItemParticleSystem->Play();
}

// ---- tab -----------------------------------------------------------------------------------

void TabUIController::Setup(const std::string& title, bool isSelected) {
  // Both looks get the title, since SetTabSelection later swaps them without touching the text.
  if (m_NoactiveGroupTitleText) m_NoactiveGroupTitleText->text = title;
  if (m_ActiveGroupTitleText) m_ActiveGroupTitleText->text = title;
  SetTabSelection(isSelected);
}

void TabUIController::SetTabSelection(bool isSelected) {
  selected_ = isSelected;
  SetActive(m_NoactiveGroupRectTransform, isSelected);
  SetActive(m_ActiveGroupRectTransform, !isSelected);
  if (!m_ActiveGroupButton) return;
  // The selected tab is left without a handler, so pressing it cannot raise the event again.
  m_ActiveGroupButton->onClick.Clear();
  clickToken_ = 0;
  if (!isSelected) m_ActiveGroupButton->onClick.Replace(clickToken_, [this] { OnTabButtonClickEvent(this); });
}

// ---- page dots -------------------------------------------------------------------------------

void PaginatorButtonUIController::SetSelection(bool isSelected) {
  selected_ = isSelected;
  SetActive(m_SelectedGroup, isSelected);
  if (!m_Button) return;
  m_Button->interactable = !isSelected;
  m_Button->onClick.Clear();
  clickToken_ = 0;
  if (!isSelected) m_Button->onClick.Replace(clickToken_, [this] { OnPaginatorButtonClickEvent(this); });
}

void PaginatorUIWidget::Setup(int pagesCount) {
  // Dots are pooled and may come back below, so this widget's old handlers are removed while the
  // two lists still match by index.
  for (size_t i = 0; i < m_PaginatorButtonUIControllers.size() && i < tokens_.size(); ++i)
    m_PaginatorButtonUIControllers[i]->OnPaginatorButtonClickEvent.Remove(tokens_[i]);
  m_PaginatorButtonUIControllers.clear();
  tokens_.clear();
  if (!m_ButtonsLayoutGroup) return;
  UILayoutGroupExt::SetupCellsCount(*m_ButtonsLayoutGroup, pagesCount);
  for (GameObject* cell : UILayoutGroupExt::GetActiveCells(*m_ButtonsLayoutGroup))
    if (auto* dot = cell->GetComponent<PaginatorButtonUIController>()) m_PaginatorButtonUIControllers.push_back(dot);
  // Sized before the loop, as each Replace writes into its own slot.
  tokens_.resize(m_PaginatorButtonUIControllers.size(), 0);
  for (size_t i = 0; i < m_PaginatorButtonUIControllers.size(); ++i) {
    PaginatorButtonUIController* dot = m_PaginatorButtonUIControllers[i];
    dot->Setup(i == 0);
    dot->OnPaginatorButtonClickEvent.Replace(tokens_[i], [this](PaginatorButtonUIController* pressed) {
      const auto& dots = m_PaginatorButtonUIControllers;
      // The page is the dot's place in the list at the time of the press.
      const auto it = std::find(dots.begin(), dots.end(), pressed);
      if (it != dots.end()) OnPaginatorPageClickedEvent(static_cast<int>(it - dots.begin()));
    });
  }
  m_CurrentSelectedButtonIndex = 0;
  // One page needs no dots.
  m_ButtonsLayoutGroup->gameObject().SetActive(pagesCount > 1);
  UILayoutGroupExt::FitRow(*m_ButtonsLayoutGroup);
}

// The old dot is released first, so passing the current index again leaves it selected. An index
// out of range leaves no dot selected, and the next call's bounds check skips it. No page event is
// raised here.
void PaginatorUIWidget::SelectionButton(int pageIndex) {
  const int n = static_cast<int>(m_PaginatorButtonUIControllers.size());
  if (m_CurrentSelectedButtonIndex >= 0 && m_CurrentSelectedButtonIndex < n)
    m_PaginatorButtonUIControllers[static_cast<size_t>(m_CurrentSelectedButtonIndex)]->SetSelection(false);
  if (pageIndex >= 0 && pageIndex < n) m_PaginatorButtonUIControllers[static_cast<size_t>(pageIndex)]->SetSelection(true);
  m_CurrentSelectedButtonIndex = pageIndex;
}

// ---- page grid ---------------------------------------------------------------------------------

void GridLayoutCellsScaler::SetupCellsCount(int pageCellsCount) {
  m_CellsCount = pageCellsCount;
  ResetupCellSize();
}

void GridLayoutCellsScaler::ResetupCellSize() {
  if (!m_GridLayout) return;
  const int columns = AlbumGridColumns(m_CellsCount);
  // Division rounded up: 7 cells in 3 columns give (7 + 2) / 3 = 3 rows. An empty page still
  // counts one row.
  const int rows = std::max(1, (m_CellsCount + columns - 1) / columns);
  m_GridLayout->gridColumns = columns;
  // The page's own rectangle is the room the block of cells may take.
  glm::vec2 room{600.f};
  if (const auto* page = gameObject().GetComponent<RectTransform>()) room = page->sizeDelta;
  const float spacing = m_GridLayout->spacing;
  const float margin = m_GridLayout->padding;  // kept clear around the block
  room -= glm::vec2(2.f * margin);
  // For a 600 by 600 page, margin 20, spacing 10 and 2 columns, the room is 560: width allows (560
  // - 10) / 2 = 275, height (560 - 20) / 3 = 180, so the side is 180.
  const float byWidth = (room.x - spacing * static_cast<float>(columns - 1)) / static_cast<float>(columns);
  // Three rows is the most a page has: a page of fewer keeps the size of a full one.
  const float byHeight = (room.y - spacing * 2.f) / 3.f;
  // A page too small for its margins would give a zero or negative side; 1 is the floor.
  const float side = std::max(1.f, std::min(byWidth, byHeight));
  m_GridLayout->cellSize = glm::vec2(side);
  if (auto* grid = m_GridLayout->gameObject().GetComponent<RectTransform>()) {
    // With the anchors together in one point, sizeDelta is the block's actual size, and the block
    // sits centred on the page.
    grid->anchorMin = grid->anchorMax = grid->pivot = {0.5f, 0.5f};
    grid->anchoredPosition = {0.f, 0.f};
    grid->sizeDelta = {side * static_cast<float>(columns) + spacing * static_cast<float>(columns - 1) + 2.f * margin,
                       side * static_cast<float>(rows) + spacing * static_cast<float>(rows - 1) + 2.f * margin};
  }
  // Comes last, once columns, cell size and rectangle are all set.
  m_GridLayout->Rebuild();
}

// ---- press feedback ------------------------------------------------------------------------------

void ButtonPressScale::Awake() {
  if (!button) button = gameObject().GetComponent<UiButton>();
  // Taken once, so a scale that other code sets later is overwritten in LateUpdate.
  restScale_ = transform().localScale();
}

void ButtonPressScale::LateUpdate() {
  if (!button) return;
  // Computed from the rest scale, not the current one, so holding the button does not shrink it
  // further each frame.
  const glm::vec3 want = button->pressed() ? restScale_ * pressedScale : restScale_;
  if (transform().localScale() != want) transform().SetLocalScale(want);
  if (auto* group = gameObject().GetComponent<CanvasGroup>()) group->alpha = button->interactable ? 1.f : disabledAlpha;
}

// ---- the album scene's camera target and background ------------------------------------------

void AlbumInputController::Update() {
  const Input& input = world().input();
  const glm::vec2 p = input.mousePosition();
  // A new press restarts the measurement, so the distance from the last release does not count as
  // a drag.
  if (input.GetMouseButtonDown(0)) m_previousMousePosition = p;
  if (!input.GetMouseButton(0)) return;
  const glm::vec2 d = p - m_previousMousePosition;
  const float height = std::max(1.f, static_cast<float>(world().screen().height));
  // The threshold is a share of the screen height: 0.005 of 1000 pixels is 5. Below it the
  // previous position is kept, so a slow drag adds up until it counts.
  if (glm::length(d) / height >= m_sensitivity) {
    // Dragging right lowers m_time, moving the target towards m_p1.
    m_time -= d.x * m_inputSpeed * static_cast<float>(world().time().deltaTime);
    m_previousMousePosition = p;
  }
  m_time = std::clamp(m_time, 0.f, 1.f);
  if (m_cameraTarget) m_cameraTarget->transform().SetPosition(m_p1 + (m_p2 - m_p1) * m_time);
}

void BackgroundHelper::Start() {
  if (!image) image = gameObject().GetComponent<RectTransform>();
  // Without this the first Update would take the camera's whole offset for a move.
  if (m_Camera) m_lastCameraPosition = m_Camera->transform().position();
}

void BackgroundHelper::Update() {
  if (!m_Camera) return;
  const glm::vec3 now = m_Camera->transform().position();
  pos += (now.x - m_lastCameraPosition.x) * speed * static_cast<float>(world().time().deltaTime);
  // Negative values wrap as well: -0.25 - (-1) = 0.75.
  pos -= std::floor(pos);  // wraps into [0, 1)
  // Half the strip is one image: at pos 0.25 a strip 2000 wide sits at x -250.
  if (image) image->anchoredPosition.x = -pos * image->sizeDelta.x * 0.5f;
  m_lastCameraPosition = now;
}

}  // namespace fw
