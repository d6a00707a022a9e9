#pragma once
// The album screen: tabs of pages of item cells on a horizontal scroll view
// (paging by drag or by the dots), equipping an owned item by pressing its
// cell, and the unlock button that wins a random locked item of the page for
// coins or a rewarded video.
//
// A paid unlock is granted when it is paid: the winner is drawn, added to the
// player and saved together with the payment, and the highlight that runs
// over the candidates afterwards only reveals it. Killing the game during the
// highlight therefore keeps both the payment and the item.
#include <glm/glm.hpp>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "album/album_config.h"
#include "album/album_module.h"
#include "engine/animation/animation_clip.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object_ref.h"
#include "engine/random/random.h"
#include "engine/reactive/disposable.h"

namespace fw {

class AlbumCellUIController;
class LayoutGroup;
class PaginatorUIWidget;
class TabUIController;
class UiButton;
class UiImage;
class UiScrollView;
class UiText;
struct EquipItemSignal;

class AlbumUIManager : public Component {
  FW_COMPONENT(AlbumUIManager)
 public:
  using AlbumItem = AlbumConfig::AlbumItem;

  // Set in the scene.
  LayoutGroup* m_TabsLayoutGroup = nullptr;
  std::vector<TabUIController*> m_TabsControllers;  // filled at run time
  LayoutGroup* m_PagesGridLayout = nullptr;         // the pages, in one row
  UiScrollView* m_PagesScrollRect = nullptr;
  PaginatorUIWidget* m_PaginatorUIWidget = nullptr;
  UiButton* m_UnlockButton = nullptr;
  UiButton* m_BackButton = nullptr;
  UiText* m_UnlockBtnPriceTitleText = nullptr;
  UiImage* m_UnlockBtnPriceIconImage = nullptr;
  std::string m_SoftMoneyIconSprite;
  glm::vec4 m_SoftMoneyIconSpriteColor{1.f};
  std::string m_AdWatchIconSprite;
  glm::vec4 m_AdWatchIconSpriteColor{1.f};
  float m_RandomUnlockSelectDelay = 0.3f;
  float m_RandomUnlockSelectDuration = 5.f;
  AnimationCurve m_RandomUnlockSelectDelayAnimationCurve;  // over [0, 1]; empty: a steady 0.1
  float m_AutoscrollingSpeed = 10.f;
  UiText* m_CoinsText = nullptr;  // the player's coins, beside the prices they pay
  // Shown in place of the unlock button on a page whose locked items the
  // album does not sell: where they come from.
  GameObject* m_NotForSaleHint = nullptr;

  // Handed in by the album's installer before the screen wakes.
  void Initialize(const AlbumServices& services);

  void SetupTabs(const std::vector<std::string>& tabsNames, int activeTabIndex);
  void SetupTabContent(const AlbumConfig::AlbumItemsData* albumItemsData, const std::vector<AlbumPageItem>& albumPageItems,
                       int pageIndex);
  void SetupUnlockRandomButton();
  void OnTabButtonClick(TabUIController* tab);
  void OnCellClicked(AlbumCellUIController* cell);
  void OnPaginatorPageClicked(int pageIndex);
  void OnUnlockBtnClicked();
  void OnBackClick();
  void OnPagesScrollRectBeginDrag();
  void OnPagesScrollRectEndDrag();
  void OnItemEquiped(const EquipItemSignal& signal);
  // Shows a won item: its cell unlocked, the item equipped, the buttons back.
  // The item is the player's already.
  void UnlockItem(const AlbumItem& albumItem);
  // Starts the highlight that reveals `winner`, a candidate already granted.
  void StartUnlockRandomItem(const AlbumItem& winner, std::vector<const AlbumItem*> albumItemsToUnlock);
  void SetActiveAllButtons(bool isActive);
  void ActivateAllButtons() { SetActiveAllButtons(true); }
  void DisableAllButtons() { SetActiveAllButtons(false); }
  float NearCellPosition(float normalizePosition);
  float AutoScrollToCell(int pageIndex) const;

  // What tests and the bot read.
  int currentTabIndex() const { return m_CurrentTabIndex; }
  int pageIndex() const { return m_PageIndex; }
  int pagesCount() const { return m_PagesCount; }
  const AlbumItem* pendingUnlock() const { return m_UnlockRandomRewardAlbumItem; }
  bool highlightRunning() const { return IsRunning(highlightRoutine_); }
  const std::vector<std::vector<AlbumPageItem>>& tabsAlbumPages() const { return m_TabsAlbumPages; }
  // The cells of page `page` with their items, in page order.
  std::vector<std::pair<AlbumCellUIController*, const AlbumItem*>> CellsOfPage(int page) const;
  AlbumCellUIController* CellOf(const std::string& itemId) const;
  float autoscrollTarget() const { return m_AutoscrollTargetNormalizePosition; }
  bool autoscrolling() const { return m_IsAutoscrollingActive; }
  Random& random() { return random_; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  struct PageCells {
    std::vector<std::pair<Ref<AlbumCellUIController>, const AlbumItem*>> cells;
  };
  const AlbumConfig::AlbumItemsData* CurrentTab() const;
  const AlbumPageItem* CurrentPage() const;
  std::vector<const AlbumItem*> CurrentCandidates() const;
  void OnPageIndexChanged();
  void Grant(const AlbumItem& winner, const std::vector<const AlbumItem*>& candidates, bool paidWithCoins);
  Routine Highlight(float delay, float duration, const AlbumItem* winner, std::vector<const AlbumItem*> candidates);
  // Ends a pending reveal at once: the item shown and equipped.
  void FinishPendingUnlock(bool withScreen);
  void RefreshAfterShow();
  Routine RefreshNextFrame();
  void Notify(const std::string& message);
  float PageWidth() const;
  float Slack() const;
  bool ScreenReady() const;

  AlbumServices services_;
  std::vector<std::vector<AlbumPageItem>> m_TabsAlbumPages;
  int m_CurrentTabIndex = 0;
  int m_PageIndex = 0;
  int m_PagesCount = 0;
  std::vector<PageCells> m_cellsGifts;
  bool m_IsAutoscrollingActive = false;
  float m_AutoscrollTargetNormalizePosition = 0.f;
  const AlbumItem* m_UnlockRandomRewardAlbumItem = nullptr;
  RoutineHandle highlightRoutine_;
  RoutineHandle refreshRoutine_;
  bool started_ = false;
  bool unlockPaidWithCoins_ = false;
  Random random_;
  Disposable equipSubscription_;
  Event<>::Token unlockToken_ = 0, backToken_ = 0;
  Event<bool>::Token availabilityToken_ = 0;
  Event<glm::vec2>::Token beginDragToken_ = 0, endDragToken_ = 0;
  std::vector<Event<TabUIController*>::Token> tabTokens_;
  std::uint64_t videoRequest_ = 0;  // tells a late ad callback from the current press
};

}  // namespace fw
