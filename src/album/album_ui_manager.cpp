/*
 * Runs the album screen: tabs of pages of item cells, scrolling between pages, equipping owned
 * items and unlocking a random locked one for coins or a rewarded video. Start builds the pages of
 * each tab, and SetupTabContent binds one tab's pages to cells and records the pairs in
 * m_cellsGifts, which presses, signals and the reveal then search. The current tab and page
 * indexes decide what can be unlocked. An unlock is granted and saved first, then revealed by a
 * coroutine; m_UnlockRandomRewardAlbumItem is set for that whole time and blocks another unlock
 * until FinishPendingUnlock clears it.
 */
#include "album/album_ui_manager.h"

#include <algorithm>
#include <cmath>
#include <typeindex>

#include <fmt/format.h>

#include "ads/ad_manager.h"
#include "ads/analytics_type.h"
#include "ads/tolmar_ads_analytics.h"
#include "ads/tolmar_ads_manager.h"
#include "album/album_widgets.h"
#include "album/array_ext.h"
#include "album/equip_item.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/reactive/signal_bus.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_scroll_view.h"
#include "engine/ui/ui_text.h"
#include "frame/modules_controller.h"
#include "meta/currency.h"
#include "meta/ui/notification_panel_view.h"
#include "meta/ui/ui_manager.h"
#include "meta/user.h"

namespace fw {

namespace {
constexpr const char* kNotEnoughCoinsText = "Not enough coins";
// The winner stays lit this long before it is shown unlocked.
constexpr float kWinnerShowSeconds = 0.2f;

}  // namespace

void AlbumUIManager::Initialize(const AlbumServices& services) { services_ = services; }

// Initialize must have supplied both the player and the configuration before Start runs; without
// them Start logs an error and builds nothing.
bool AlbumUIManager::ScreenReady() const { return services_.user && services_.albumConfig; }

void AlbumUIManager::Awake() {
  random_ = world().randomSource().Make(0xA1B0A1B0ull);
  if (m_BackButton) m_BackButton->onClick.Replace(backToken_, [this] { OnBackClick(); });
  if (m_PagesScrollRect) {
    m_PagesScrollRect->onBeginDrag.Replace(beginDragToken_, [this](glm::vec2) { OnPagesScrollRectBeginDrag(); });
    m_PagesScrollRect->onEndDrag.Replace(endDragToken_, [this](glm::vec2) { OnPagesScrollRectEndDrag(); });
  }
}

void AlbumUIManager::Start() {
  SetActiveAllButtons(true);
  if (services_.signals)
    equipSubscription_ =
        services_.signals->Subscribe<EquipItemSignal>([this](const EquipItemSignal& s) { OnItemEquiped(s); });
  if (!ScreenReady()) {
    Log::Error("AlbumUIManager: the album was not handed its player and configuration; nothing to show");
    return;
  }
  std::vector<std::string> names;
  for (const auto& tab : services_.albumConfig->AlbumItemsDatas) names.push_back(tab.tabName);
  SetupTabs(names, 0);
  m_CurrentTabIndex = 0;
  m_TabsAlbumPages.clear();
  for (const auto& tab : services_.albumConfig->AlbumItemsDatas) m_TabsAlbumPages.push_back(BuildAlbumPages(tab));
  m_PageIndex = 0;
  SetupTabContent(CurrentTab(), m_TabsAlbumPages.empty() ? std::vector<AlbumPageItem>{} : m_TabsAlbumPages[0], 0);
  // Set only once the pages exist, so OnEnable does not schedule a refresh of a screen that Start
  // has yet to build or could not build.
  started_ = true;
}

void AlbumUIManager::OnEnable() {
  if (AdManager* ads = AdManager::Instance(world()))
    ads->OnRewardedVideoAvailabilityChangedEvent.Replace(availabilityToken_, [this](bool available) {
      // The tab is looked up when the event arrives, not when the handler is added, so the check
      // follows tab switches. A pending reveal also keeps the button as it is.
      const auto* tab = CurrentTab();
      // A coin tab sells for coins whatever the ad network has loaded.
      if (m_UnlockButton && tab && tab->eAldumUnlockType == AlbumConfig::EAldumUnlockType::adWatch &&
          !m_UnlockRandomRewardAlbumItem)
        m_UnlockButton->interactable = available;
    });
  // Showing the screen again rebinds the cells one frame later, which picks up items gained or
  // equipped while it was hidden.
  if (started_) RestartRoutine(refreshRoutine_, RefreshNextFrame());
}

void AlbumUIManager::OnDisable() {
  if (AdManager* ads = AdManager::Instance(world())) ads->OnRewardedVideoAvailabilityChangedEvent.Remove(availabilityToken_);
  // The highlight stops with the screen: the item it was revealing is the
  // player's already and is shown and equipped at once.
  if (m_UnlockRandomRewardAlbumItem) FinishPendingUnlock(true);
}

void AlbumUIManager::OnDestroy() {
  equipSubscription_.Dispose();
  // Makes the number held by a running video's callbacks stale, so a late reward or error is
  // ignored.
  ++videoRequest_;
  if (AdManager* ads = AdManager::Instance(world())) ads->OnRewardedVideoAvailabilityChangedEvent.Remove(availabilityToken_);
  // Passing false equips the won item and reports it without touching cells or buttons, which may
  // be going away too.
  if (m_UnlockRandomRewardAlbumItem) FinishPendingUnlock(false);
}

Routine AlbumUIManager::RefreshNextFrame() {
  co_await Wait::NextFrame();
  RefreshAfterShow();
}

void AlbumUIManager::RefreshAfterShow() {
  if (!ScreenReady() || m_CurrentTabIndex >= static_cast<int>(m_TabsAlbumPages.size())) return;
  // The player's page is kept. On a page other than the first, SetupTabContent renews the cells
  // but leaves the grid size and scroll position alone.
  SetupTabContent(CurrentTab(), m_TabsAlbumPages[static_cast<size_t>(m_CurrentTabIndex)], m_PageIndex);
}

const AlbumConfig::AlbumItemsData* AlbumUIManager::CurrentTab() const {
  if (!services_.albumConfig) return nullptr;
  const auto& tabs = services_.albumConfig->AlbumItemsDatas;
  if (m_CurrentTabIndex < 0 || m_CurrentTabIndex >= static_cast<int>(tabs.size())) return nullptr;
  return &tabs[static_cast<size_t>(m_CurrentTabIndex)];
}

const AlbumPageItem* AlbumUIManager::CurrentPage() const {
  if (m_CurrentTabIndex < 0 || m_CurrentTabIndex >= static_cast<int>(m_TabsAlbumPages.size())) return nullptr;
  const auto& pages = m_TabsAlbumPages[static_cast<size_t>(m_CurrentTabIndex)];
  if (m_PageIndex < 0 || m_PageIndex >= static_cast<int>(pages.size())) return nullptr;
  return &pages[static_cast<size_t>(m_PageIndex)];
}

std::vector<const AlbumConfig::AlbumItem*> AlbumUIManager::CurrentCandidates() const {
  // Gathers what the unlock button may draw from: items on the current page marked unlockRandom
  // whose cell still shows as locked. The cell's state is what counts here, not the player's
  // inventory, so during a reveal the winner is still in this list although it is already owned.
  std::vector<const AlbumItem*> out;
  if (m_PageIndex < 0 || m_PageIndex >= static_cast<int>(m_cellsGifts.size())) return out;
  for (const auto& [cell, item] : m_cellsGifts[static_cast<size_t>(m_PageIndex)].cells)
    if (item->eAlbumItemType == AlbumConfig::EAlbumItemType::unlockRandom && cell && !cell->IsAvailable())
      out.push_back(item);
  return out;
}

std::vector<std::pair<AlbumCellUIController*, const AlbumConfig::AlbumItem*>> AlbumUIManager::CellsOfPage(
    int page) const {
  std::vector<std::pair<AlbumCellUIController*, const AlbumItem*>> out;
  if (page < 0 || page >= static_cast<int>(m_cellsGifts.size())) return out;
  for (const auto& [cell, item] : m_cellsGifts[static_cast<size_t>(page)].cells) out.emplace_back(cell.get(), item);
  return out;
}

AlbumCellUIController* AlbumUIManager::CellOf(const std::string& itemId) const {
  // Searches the pages of the tab now bound, so an item of another tab gives null. The reveal
  // looks cells up by item id through this method instead of holding pointers across its waits.
  for (const auto& page : m_cellsGifts)
    for (const auto& [cell, item] : page.cells)
      if (cell && item->id() == itemId) return cell.get();
  return nullptr;
}

// ---- building --------------------------------------------------------------------------------

void AlbumUIManager::SetupTabs(const std::vector<std::string>& tabsNames, int activeTabIndex) {
  // Tokens and controllers are matched by index, so the old handlers must be removed before both
  // lists are cleared. Otherwise a tab cell that the layout group uses again would keep its old
  // handler with no token left to remove it.
  for (size_t i = 0; i < m_TabsControllers.size() && i < tabTokens_.size(); ++i)
    m_TabsControllers[i]->OnTabButtonClickEvent.Remove(tabTokens_[i]);
  m_TabsControllers.clear();
  tabTokens_.clear();
  if (!m_TabsLayoutGroup) return;
  UILayoutGroupExt::SetupCellsCount(*m_TabsLayoutGroup, static_cast<int>(tabsNames.size()));
  for (GameObject* cell : UILayoutGroupExt::GetActiveCells(*m_TabsLayoutGroup))
    if (auto* tab = cell->GetComponent<TabUIController>()) m_TabsControllers.push_back(tab);
  tabTokens_.resize(m_TabsControllers.size(), 0);
  for (size_t i = 0; i < m_TabsControllers.size() && i < tabsNames.size(); ++i) {
    m_TabsControllers[i]->Setup(tabsNames[i], static_cast<int>(i) == activeTabIndex);
    m_TabsControllers[i]->OnTabButtonClickEvent.Replace(tabTokens_[i], [this](TabUIController* t) { OnTabButtonClick(t); });
  }
  UILayoutGroupExt::FitRow(*m_TabsLayoutGroup);
}

float AlbumUIManager::PageWidth() const {
  // The distance from the start of one page to the start of the next, spacing included, not just
  // the visible width of a page.
  return m_PagesGridLayout ? m_PagesGridLayout->cellSize.x + m_PagesGridLayout->spacing : 0.f;
}

float AlbumUIManager::Slack() const {
  UiRect view, inner;
  if (!m_PagesScrollRect || !m_PagesScrollRect->content) return 0.f;
  // How far the content can travel inside the viewport, in canvas units; a normalized scroll
  // position of 1 stands for this distance. With a 1000 wide view and three pages spaced by 20,
  // the content is 3040 wide and the slack 2040. Content that fits, or a rect that cannot be read,
  // gives 0.
  if (UiCanvasRect(m_PagesScrollRect->gameObject(), &view) &&
      UiCanvasRect(m_PagesScrollRect->content->gameObject(), &inner))
    return std::max(0.f, inner.size.x - view.size.x);
  return 0.f;
}

void AlbumUIManager::SetupTabContent(const AlbumConfig::AlbumItemsData* albumItemsData,
                                     const std::vector<AlbumPageItem>& albumPageItems, int pageIndex) {
  if (!albumItemsData || !services_.user) {
    Log::Error("ERROR: SetupTabContent: items is NULL!");
    if (m_TabsLayoutGroup) m_TabsLayoutGroup->gameObject().SetActive(false);
    if (m_PagesGridLayout) m_PagesGridLayout->gameObject().SetActive(false);
    if (m_PaginatorUIWidget) m_PaginatorUIWidget->gameObject().SetActive(false);
    return;
  }
  const User& user = *services_.user;
  m_PagesCount = static_cast<int>(albumPageItems.size());
  // An index past the end falls back to the last page, so 5 with three pages becomes 2. With no
  // pages at all it becomes 0, and later lookups must still check it against m_cellsGifts.
  m_PageIndex = std::clamp(pageIndex, 0, std::max(0, m_PagesCount - 1));
  if (m_PagesGridLayout) {
    // Page sizes and the number of page cells are set up only when opening on the first page; a
    // refresh on a later page relies on the layout made then.
    if (m_PageIndex == 0) {
      // One row of pages, each as wide as the viewport.
      UiRect view;
      // The width comes from the viewport's canvas rect if that can be read, else from the scroll
      // view's sizeDelta, else it stays at the grid's present cell width.
      float width = m_PagesGridLayout->cellSize.x;
      if (m_PagesScrollRect && UiCanvasRect(m_PagesScrollRect->gameObject(), &view)) width = view.size.x;
      else if (m_PagesScrollRect)
        if (auto* r = m_PagesScrollRect->gameObject().GetComponent<RectTransform>()) width = r->sizeDelta.x;
      m_PagesGridLayout->cellSize.x = width;
      m_PagesGridLayout->gridColumns = std::max(1, m_PagesCount);
      UILayoutGroupExt::SetupCellsCount(*m_PagesGridLayout, m_PagesCount);
      if (auto* content = m_PagesGridLayout->gameObject().GetComponent<RectTransform>())
        content->sizeDelta.x = width * static_cast<float>(m_PagesCount) +
                               m_PagesGridLayout->spacing * static_cast<float>(std::max(0, m_PagesCount - 1));
      m_PagesGridLayout->Rebuild();
    }
    // One entry is made for each page even if its cells cannot be bound below, so that m_PageIndex
    // can index this list directly.
    m_cellsGifts.assign(static_cast<size_t>(m_PagesCount), PageCells{});
    const auto pages = UILayoutGroupExt::GetActiveCells(*m_PagesGridLayout);
    for (size_t p = 0; p < pages.size() && p < albumPageItems.size(); ++p) {
      auto* scaler = pages[p]->GetComponent<GridLayoutCellsScaler>();
      if (!scaler || !scaler->m_GridLayout) continue;
      const auto& items = albumPageItems[p].albumItems;
      scaler->SetupCellsCount(static_cast<int>(items.size()));
      UILayoutGroupExt::SetupCellsCount(*scaler->m_GridLayout, static_cast<int>(items.size()));
      const auto cells = UILayoutGroupExt::GetActiveCells(*scaler->m_GridLayout);
      for (size_t i = 0; i < cells.size() && i < items.size(); ++i) {
        auto* cell = cells[i]->GetComponent<AlbumCellUIController>();
        if (!cell) continue;
        const AlbumItem& item = *items[i];
        const auto icon = services_.giftsResources ? services_.giftsResources->GetItemIconSprite(item.id()) : std::nullopt;
        cell->Setup(icon.value_or(""), IsAlbumItemOwned(item, user), IsAlbumItemEquipped(item, user));
        // Cells are used again from one setup to the next; without clearing, each refresh would
        // add another handler and a single press would run OnCellClicked several times.
        cell->OnCellClickEvent.Clear();
        cell->OnCellClickEvent.Add([this](AlbumCellUIController* c) { OnCellClicked(c); });
        // The cell is kept as a Ref, so later loops test it before use. The item pointer is kept
        // as it is, so the item must outlive this binding.
        m_cellsGifts[p].cells.emplace_back(cell->ref<AlbumCellUIController>(), &item);
      }
      scaler->m_GridLayout->Rebuild();
    }
    m_PagesGridLayout->Rebuild();
  }
  if (m_PageIndex == 0 && m_PagesScrollRect) {
    // The target is reset along with the position; an old target left in place would make Update
    // scroll away from the first page again.
    m_PagesScrollRect->SetHorizontalNormalizedPosition(0.f);
    m_AutoscrollTargetNormalizePosition = 0.f;
    m_IsAutoscrollingActive = true;
  }
  if (m_PaginatorUIWidget) {
    m_PaginatorUIWidget->gameObject().SetActive(true);
    m_PaginatorUIWidget->Setup(m_PagesCount);
    m_PaginatorUIWidget->OnPaginatorPageClickedEvent.Clear();
    m_PaginatorUIWidget->OnPaginatorPageClickedEvent.Add([this](int page) { OnPaginatorPageClicked(page); });
    m_PaginatorUIWidget->SelectionButton(m_PageIndex);
  }
  // Comes last because it reads the cells just bound and the clamped page index.
  SetupUnlockRandomButton();
}

void AlbumUIManager::SetupUnlockRandomButton() {
  if (!m_UnlockButton) return;
  // The button is hidden when the current page has nothing to draw from; otherwise the tab's
  // unlock type sets its icon, price and whether it can be pressed. It has to run again whenever
  // the page, a cell's locked state or the pending unlock changes.
  const auto candidates = CurrentCandidates();
  if (m_NotForSaleHint) {
    bool lockedOnPage = false;
    if (m_PageIndex >= 0 && m_PageIndex < static_cast<int>(m_cellsGifts.size()))
      for (const auto& [cell, item] : m_cellsGifts[static_cast<size_t>(m_PageIndex)].cells)
        lockedOnPage |= cell && !cell->IsAvailable();
    // The hint shows only when something on the page is locked yet none of it can be won by a
    // random unlock. A fully owned page shows neither hint nor button.
    SetActive(m_NotForSaleHint, candidates.empty() && lockedOnPage);
  }
  if (candidates.empty()) {
    SetActive(&m_UnlockButton->gameObject(), false);
    return;
  }
  SetActive(&m_UnlockButton->gameObject(), true);
  m_UnlockButton->onClick.Replace(unlockToken_, [this] { OnUnlockBtnClicked(); });
  const auto* tab = CurrentTab();
  const auto type = tab ? tab->eAldumUnlockType : AlbumConfig::EAldumUnlockType::undefined;
  if (type == AlbumConfig::EAldumUnlockType::adWatch) {
    if (m_UnlockBtnPriceTitleText) SetActive(&m_UnlockBtnPriceTitleText->gameObject(), false);
    if (m_UnlockBtnPriceIconImage) {
      m_UnlockBtnPriceIconImage->sprite = m_AdWatchIconSprite;
      m_UnlockBtnPriceIconImage->color = m_AdWatchIconSpriteColor;
    }
    TolmarAdsManager* ads = TolmarAdsManager::Instance(world());
    // This is the state at the time of setup; later changes in video availability come through the
    // handler added in OnEnable.
    m_UnlockButton->interactable = !m_UnlockRandomRewardAlbumItem && ads && ads->IsRewardedVideoAvailable();
  } else if (type == AlbumConfig::EAldumUnlockType::softMoney) {
    if (m_UnlockBtnPriceTitleText) {
      SetActive(&m_UnlockBtnPriceTitleText->gameObject(), true);
      m_UnlockBtnPriceTitleText->text = fmt::format("{:.0f}", tab->softMoneyCount);
    }
    if (m_UnlockBtnPriceIconImage) {
      m_UnlockBtnPriceIconImage->sprite = m_SoftMoneyIconSprite;
      m_UnlockBtnPriceIconImage->color = m_SoftMoneyIconSpriteColor;
    }
    // Coins buy without a video loaded.
    m_UnlockButton->interactable = !m_UnlockRandomRewardAlbumItem;
  }
}

// ---- presses -----------------------------------------------------------------------------------

void AlbumUIManager::OnTabButtonClick(TabUIController* tab) {
  const auto it = std::find(m_TabsControllers.begin(), m_TabsControllers.end(), tab);
  if (it == m_TabsControllers.end() || !ScreenReady()) return;
  m_PageIndex = 0;
  // Worked out before SetupTabs, which clears m_TabsControllers and so invalidates the iterator.
  m_CurrentTabIndex = static_cast<int>(it - m_TabsControllers.begin());
  std::vector<std::string> names;
  for (const auto& t : services_.albumConfig->AlbumItemsDatas) names.push_back(t.tabName);
  SetupTabs(names, m_CurrentTabIndex);
  if (m_CurrentTabIndex < static_cast<int>(m_TabsAlbumPages.size()))
    SetupTabContent(CurrentTab(), m_TabsAlbumPages[static_cast<size_t>(m_CurrentTabIndex)], 0);
}

void AlbumUIManager::OnCellClicked(AlbumCellUIController* cell) {
  if (!services_.user || !services_.equipItemAlbumCommandFactory) return;
  const AlbumItem* item = nullptr;
  // Finds the item bound to the pressed cell, then asks for it to be equipped in place of the
  // equipped item of the same class. No cell is marked here: the marks move in OnItemEquiped when
  // an EquipItemSignal arrives.
  for (const auto& page : m_cellsGifts)
    for (const auto& [c, i] : page.cells)
      if (c.get() == cell) item = i;
  if (!item) return;
  const auto owned = services_.user->GetItem(item->id());
  if (!owned) return;  // locked cells do nothing
  const IItem& ownedItem = *owned;
  // typeid on the reference gives the item's runtime class, so a knife replaces the equipped knife
  // and leaves other kinds alone. If nothing of that class is equipped, the old id passed on is an
  // empty string.
  const auto equipped = services_.user->GetEquippedItem(std::type_index(typeid(ownedItem)));
  const std::string old = equipped && equipped->Id() ? *equipped->Id() : std::string();
  services_.equipItemAlbumCommandFactory.Create(old, item->id())->Execute();
}

void AlbumUIManager::OnItemEquiped(const EquipItemSignal& signal) {
  // The old item may sit on a page scrolled out of view, so its mark is looked for on every page
  // of the tab, stopping at the first match. The new mark and its effect are applied on the
  // current page only.
  for (const auto& page : m_cellsGifts) {
    bool found = false;
    for (const auto& [cell, item] : page.cells)
      if (cell && item->id() == signal.oldItemId) {
        cell->SetIsEquipped(false);
        found = true;
        break;
      }
    if (found) break;
  }
  if (m_PageIndex < 0 || m_PageIndex >= static_cast<int>(m_cellsGifts.size())) return;
  for (const auto& [cell, item] : m_cellsGifts[static_cast<size_t>(m_PageIndex)].cells)
    if (cell && item->id() == signal.newItemId) {
      cell->SetIsEquipped(true);
      cell->PlayEqippedFX();
    }
}

void AlbumUIManager::OnPaginatorPageClicked(int pageIndex) {
  if (pageIndex < 0 || pageIndex >= m_PagesCount) return;
  m_PageIndex = pageIndex;
  // Only the target is set; Update moves the content there over the following frames, while the
  // paginator and the unlock button change at once.
  m_AutoscrollTargetNormalizePosition = AutoScrollToCell(pageIndex);
  m_IsAutoscrollingActive = true;
  OnPageIndexChanged();
}

void AlbumUIManager::OnPageIndexChanged() {
  if (m_PaginatorUIWidget) m_PaginatorUIWidget->SelectionButton(m_PageIndex);
  SetupUnlockRandomButton();
}

// Stops the easing in Update, which would otherwise pull the content back while the player drags
// it.
void AlbumUIManager::OnPagesScrollRectBeginDrag() { m_IsAutoscrollingActive = false; }

void AlbumUIManager::OnPagesScrollRectEndDrag() {
  if (!m_PagesScrollRect) return;
  m_AutoscrollTargetNormalizePosition = NearCellPosition(m_PagesScrollRect->horizontalNormalizedPosition());
  m_IsAutoscrollingActive = true;
}

float AlbumUIManager::NearCellPosition(float normalizePosition) {
  const float x = std::clamp(normalizePosition, 0.f, 1.f);
  const float w = Slack();
  const float c = PageWidth();
  if (w <= 0.f || c <= 0.f) return 0.f;
  // Picks the nearest page, counted from 1. With a slack of 2040 and a page step of 1020, position
  // 0.6 gives (1224 + 1020) / 1020 = 2.2, so page 2, which is index 1; the position returned is
  // (2040 - 1020) / 2040 = 0.5. The clamp keeps the result within the existing pages.
  const int a = std::clamp(static_cast<int>(std::lround((x * w + c) / c)), 1, std::max(1, m_PagesCount));
  // The paginator and unlock button are refreshed only if the drag ended on another page; letting
  // go near the same page just scrolls back.
  if (a - 1 != m_PageIndex) {
    m_PageIndex = a - 1;
    OnPageIndexChanged();
  }
  return std::clamp((c * static_cast<float>(a) - c) / w, 0.f, 1.f);
}

float AlbumUIManager::AutoScrollToCell(int pageIndex) const {
  const float w = Slack();
  if (w <= 0.f) return 0.f;
  // The same mapping as in NearCellPosition, but from an index counted from 0: with step 1020 and
  // slack 2040, page 2 gives 2040 / 2040 = 1, the far end.
  return std::clamp(PageWidth() * static_cast<float>(pageIndex) / w, 0.f, 1.f);
}

void AlbumUIManager::Update() {
  if (m_CoinsText && services_.user)
    if (const auto coins = services_.user->GetItem<CoinsCurrency>()) {
      std::string text = fmt::format("{:.0f}", std::max(0.0, coins->Value()));
      if (m_CoinsText->text != text) m_CoinsText->text = std::move(text);
    }
  if (!m_IsAutoscrollingActive || !m_PagesScrollRect) return;
  const float now = m_PagesScrollRect->horizontalNormalizedPosition();
  // Covers a share of the remaining distance each frame. With a frame of 0.02 s and a speed of 10
  // the share is 0.2, so a move from 0 to 0.5 goes to 0.1, then 0.18. The clamp stops a long frame
  // from overshooting the target.
  const float t = std::clamp(static_cast<float>(world().time().deltaTime) * m_AutoscrollingSpeed, 0.f, 1.f);
  const float next = now + (m_AutoscrollTargetNormalizePosition - now) * t;
  // Easing alone would keep approaching the target, so the last 0.0001 is closed in one step. Once
  // at rest, the position is no longer written, although autoscrolling stays active until the next
  // drag.
  if (std::abs(next - now) > 1e-5f || std::abs(m_AutoscrollTargetNormalizePosition - now) > 1e-5f)
    m_PagesScrollRect->SetHorizontalNormalizedPosition(
        std::abs(m_AutoscrollTargetNormalizePosition - next) < 1e-4f ? m_AutoscrollTargetNormalizePosition : next);
}

void AlbumUIManager::Notify(const std::string& message) {
  if (UIManager* ui = world().FindObjectOfType<UIManager>()) {
    auto properties = std::make_shared<NotificationPanelProperties>();
    properties->Message = message;
    // The toast below is used only when there is no UIManager or it did not show the panel.
    if (ui->ShowPanel(PanelIds::NotificationPanel, properties)) return;
  }
  if (auto* toast = world().FindObjectOfType<NotificationPanelView>()) toast->ShowNotification(message);
}

// ---- random unlock --------------------------------------------------------------------------------

void AlbumUIManager::OnUnlockBtnClicked() {
  // A pending reveal blocks further presses, so one unlock is paid for at a time. A video tab
  // grants in the reward callback, while a coin tab pays and grants right here.
  if (m_UnlockRandomRewardAlbumItem || !services_.user) return;
  const auto candidates = CurrentCandidates();
  const auto* tab = CurrentTab();
  const AlbumPageItem* page = CurrentPage();
  if (candidates.empty() || !tab || !page) return;
  if (tab->eAldumUnlockType == AlbumConfig::EAldumUnlockType::adWatch) {
    const bool knife = !page->albumItems.empty() && page->albumItems.front()->id().find("knife_") != std::string::npos;
    // The callbacks can run long after this press, so they hold a Ref and test it instead of using
    // this.
    const Ref<AlbumUIManager> self = ref<AlbumUIManager>();
    // Each press takes a new number, and a callback acts only if its number is still the latest.
    const std::uint64_t request = ++videoRequest_;
    const int tabIndex = m_CurrentTabIndex, pageIndex = m_PageIndex;
    TolmarAdsManagerProxy::TryShowRewardedVideo(
        world(), nullptr, nullptr,
        [self, request, candidates, tabIndex, pageIndex] {
          AlbumUIManager* me = self.get();
          if (!me || me->videoRequest_ != request || me->m_UnlockRandomRewardAlbumItem) return;
          // Still what the player asked for: the same page, its items still locked.
          if (me->m_CurrentTabIndex != tabIndex || me->m_PageIndex != pageIndex) return;
          // Ownership is checked against the player again, as an item may have been gained while
          // the video ran. If all of them are owned by now, nothing is granted.
          std::vector<const AlbumItem*> still;
          for (const AlbumItem* c : candidates)
            if (!IsAlbumItemOwned(*c, *me->services_.user)) still.push_back(c);
          if (still.empty()) return;
          me->Grant(*DrawAlbumWinner(still, me->random_), still, false);
        },
        [self, request](const AdError&) {
          AlbumUIManager* me = self.get();
          // The button stays off until an availability event or the next button setup turns it on
          // again.
          if (me && me->videoRequest_ == request && me->m_UnlockButton) me->m_UnlockButton->interactable = false;
        },
        knife ? "random_skin_knife" : "random_skin_table");
    return;
  }
  if (tab->eAldumUnlockType == AlbumConfig::EAldumUnlockType::softMoney) {
    // Drawn before paying, so that the charge and this particular item go through PayCoinsAndGrant
    // together. The candidates were checked above to be non-empty.
    const AlbumItem* winner = DrawAlbumWinner(candidates, random_);
    if (!PayCoinsAndGrant(*services_.user, tab->softMoneyCount, *winner)) {
      Notify(kNotEnoughCoinsText);  // nothing else happens
      return;
    }
    unlockPaidWithCoins_ = true;
    // Saved before the reveal starts, so leaving or closing the game during the animation does not
    // cost the player the item.
    if (services_.saveUserCommandFactory.storage) services_.saveUserCommandFactory.Create()->Execute();
    StartUnlockRandomItem(*winner, candidates);
  }
}

void AlbumUIManager::Grant(const AlbumItem& winner, const std::vector<const AlbumItem*>& candidates,
                           bool paidWithCoins) {
  unlockPaidWithCoins_ = paidWithCoins;
  // The video path's counterpart to PayCoinsAndGrant: the item is added and saved first, and the
  // reveal that follows only shows it.
  services_.user->AddItem(winner.giftConfig->GetGiftItem());
  if (services_.saveUserCommandFactory.storage) services_.saveUserCommandFactory.Create()->Execute();
  StartUnlockRandomItem(winner, candidates);
}

void AlbumUIManager::StartUnlockRandomItem(const AlbumItem& winner, std::vector<const AlbumItem*> albumItemsToUnlock) {
  // Set before the buttons are turned off and the coroutine starts; from here until
  // FinishPendingUnlock a non-null value means a reveal is under way.
  m_UnlockRandomRewardAlbumItem = &winner;
  SetActiveAllButtons(false);
  if (IsRunning(highlightRoutine_)) return;  // it goes on with its own target
  highlightRoutine_ = StartRoutine(Highlight(m_RandomUnlockSelectDelay, m_RandomUnlockSelectDuration, &winner,
                                             std::move(albumItemsToUnlock)));
}

Routine AlbumUIManager::Highlight(float delay, float duration, const AlbumItem* winner,
                                  std::vector<const AlbumItem*> candidates) {
  co_await Wait::Seconds(delay);
  // Flashes random candidates and ends on the winner, which was already decided. A single
  // candidate, or no duration, skips straight to the winner.
  if (candidates.size() >= 2 && duration > 0.f) {
    float elapsed = 0.f;
    std::vector<const AlbumItem*> queue;
    while (elapsed < duration) {
      const float curve = m_RandomUnlockSelectDelayAnimationCurve.keys.empty()
                              ? 0.02f
                              : m_RandomUnlockSelectDelayAnimationCurve.Evaluate(elapsed / duration);
      // The curve gives each step as a fraction of the whole duration. Without keys, a duration of
      // 2 s makes steps of 0.04 s, about 50 flashes. The floor of 0.01 s makes sure that elapsed
      // advances and the loop ends, even where the curve is zero or negative.
      const float step = std::max(0.01f, curve * duration);
      // A new shuffled round begins only when the last one is used up, so the flashes spread
      // evenly over the candidates.
      if (queue.empty()) {
        queue = ArrayExt::Shuffle(candidates, random_);
        std::reverse(queue.begin(), queue.end());  // taken from the back
      }
      const AlbumItem* next = queue.back();
      queue.pop_back();
      AlbumCellUIController* lit = CellOf(next->id());
      if (lit) lit->SetIsSelected(true);
      co_await Wait::Seconds(step);
      // Looked up again, since the cells may have been bound anew during the wait.
      if ((lit = CellOf(next->id()))) lit->SetIsSelected(false);
      elapsed += step;
    }
  }
  if (AlbumCellUIController* cell = CellOf(winner->id())) {
    cell->SetIsSelected(true);
    cell->PlayOpenFX();
  }
  co_await Wait::Seconds(kWinnerShowSeconds);
  if (AlbumCellUIController* cell = CellOf(winner->id())) cell->SetIsSelected(false);
  // Cleared before the call below, which stops highlightRoutine_; otherwise this coroutine would
  // be asking to stop itself while it is still running.
  highlightRoutine_ = {};
  FinishPendingUnlock(true);
}

void AlbumUIManager::FinishPendingUnlock(bool withScreen) {
  const AlbumItem* winner = m_UnlockRandomRewardAlbumItem;
  if (!winner) return;
  // Cleared before anything else, so a second call returns early and the unlock is reported once.
  // SetupUnlockRandomButton, reached through UnlockItem, also needs it null to make the button
  // pressable again.
  m_UnlockRandomRewardAlbumItem = nullptr;
  if (withScreen) {
    StopRoutine(highlightRoutine_);
    // A reveal stopped halfway can leave a cell lit, so the selection is taken off all of them.
    for (const auto& page : m_cellsGifts)
      for (const auto& [cell, item] : page.cells)
        if (cell) cell->SetIsSelected(false);
    UnlockItem(*winner);
  } else if (services_.user && services_.equipItemAlbumCommandFactory) {
    // The screen is going: equip the won item without it.
    const auto owned = services_.user->GetItem(winner->id());
    if (owned) {
      const IItem& ownedItem = *owned;
      const auto equipped = services_.user->GetEquippedItem(std::type_index(typeid(ownedItem)));
      services_.equipItemAlbumCommandFactory
          .Create(equipped && equipped->Id() ? *equipped->Id() : std::string(), winner->id())
          ->Execute();
    }
  }
  // Reached with or without the screen, so an unlock cut short by closing is still reported. The
  // item's id decides between the knife and the table event.
  const bool knife = winner->id().find("knife_") != std::string::npos;
  if (TolmarAdsAnalytics* hub = TolmarAdsAnalytics::Instance(world())) {
    Json params = Json::object();
    params[knife ? "knife_id" : "table_id"] = winner->id();
    params["placement"] = "shop_ads";
    hub->CustomEvent(knife ? "knife_buy" : "table_buy", params, AnalyticsType::AppMetrica);
  }
}

void AlbumUIManager::UnlockItem(const AlbumItem& albumItem) {
  // Granted and saved when it was paid for; here it is only shown.
  if (AlbumCellUIController* cell = CellOf(albumItem.id())) {
    const auto icon =
        services_.giftsResources ? services_.giftsResources->GetItemIconSprite(albumItem.giftConfig->m_id) : std::nullopt;
    // The cell is shown as owned but not yet equipped; the simulated press below then equips it,
    // which works because the player already has the item.
    cell->Setup(icon.value_or(""), true, false);
    OnCellClicked(cell);
  }
  SetActiveAllButtons(true);
  // Must follow SetActiveAllButtons, which turns the unlock button on regardless; this hides it
  // again if the page has nothing left to win, or disables it if no video is ready.
  SetupUnlockRandomButton();
}

void AlbumUIManager::SetActiveAllButtons(bool isActive) {
  if (m_UnlockButton) m_UnlockButton->interactable = isActive;
  // Only cells of the current page are switched, together with the unlock, back and tab buttons.
  if (m_PageIndex >= 0 && m_PageIndex < static_cast<int>(m_cellsGifts.size()))
    for (const auto& [cell, item] : m_cellsGifts[static_cast<size_t>(m_PageIndex)].cells)
      if (cell && cell->m_CellButton) cell->m_CellButton->interactable = isActive;
  if (m_BackButton) m_BackButton->interactable = isActive;
  for (TabUIController* tab : m_TabsControllers)
    if (tab && tab->m_ActiveGroupButton) tab->m_ActiveGroupButton->interactable = isActive;
}

void AlbumUIManager::OnBackClick() {
  // The reveal is completed first, so the won item is shown and equipped before the album is
  // hidden.
  if (m_UnlockRandomRewardAlbumItem) FinishPendingUnlock(true);
  StopRoutine(highlightRoutine_);
  ModulesController* modules = services_.modulesController;
  if (!modules) modules = world().GetService<ModulesController>();
  if (!modules) return;
  modules->HideModule("Album");
  modules->ShowModule("Core");
}

}  // namespace fw
