// The bot in the album: between bombs, when it has the coins for an unlock
// on a coin tab with a locked item, it opens the album from its entry
// button, buys a random unlock, watches the highlight, presses the won cell
// (equipping it) and goes back to the game.
#include "album/album_config.h"
#include "album/album_module.h"
#include "album/album_ui_manager.h"
#include "album/album_widgets.h"
#include "engine/core/world.h"
#include "engine/ui/ui_button.h"
#include "game/bomb_game_manager.h"
#include "meta/currency.h"
#include "meta/user.h"
#include "sim/autoplay.h"

namespace fw {

namespace {

// A coin tab with a locked unlockRandom item the player can pay for.
const AlbumConfig::AlbumItemsData* AffordableTab(const AlbumConfig& config, const User& user, int* tabIndex) {
  const auto coins = user.GetItem<CoinsCurrency>();
  if (!coins) return nullptr;
  for (size_t t = 0; t < config.AlbumItemsDatas.size(); ++t) {
    const auto& tab = config.AlbumItemsDatas[t];
    if (tab.eAldumUnlockType != AlbumConfig::EAldumUnlockType::softMoney || coins->Value() < tab.softMoneyCount)
      continue;
    for (const auto& page : BuildAlbumPages(tab))
      if (!AlbumUnlockCandidates(page, user).empty()) {
        *tabIndex = static_cast<int>(t);
        return &tab;
      }
  }
  return nullptr;
}

}  // namespace

bool AutoplayBot::VisitAlbum(BombGameManager& gm) {
  auto* album = Find<AlbumUIManager>();
  User* user = world_.GetService<User>();
  if (!album) {
    // Between bombs only, as the entry button allows.
    auto* entry = Find<AlbumEntryButton>();
    if (!entry || !entry->shown() || !entry->button || !entry->button->interactable || !user || !albumConfig_)
      return false;
    int tab = 0;
    if (gm.currentGameState != GameState::Ready || !AffordableTab(*albumConfig_, *user, &tab)) return false;
    albumWon_.clear();
    albumStep_ = 0;
    return TapUi(&entry->button->gameObject());
  }
  // In the album: one purchase, the won cell pressed, then back.
  if (album->highlightRunning() || album->pendingUnlock()) {
    if (album->pendingUnlock()) albumWon_ = album->pendingUnlock()->id();
    return true;
  }
  if (!albumWon_.empty()) {
    if (albumStep_ == 0) {
      ++albumUnlocks_;
      albumStep_ = 1;
      if (AlbumCellUIController* cell = album->CellOf(albumWon_); cell && cell->m_CellButton) {
        TapUi(&cell->m_CellButton->gameObject());
        return true;
      }
    }
    albumWon_.clear();
    if (album->m_BackButton) TapUi(&album->m_BackButton->gameObject());
    return true;
  }
  int tab = 0;
  if (!user || !albumConfig_ || !AffordableTab(*albumConfig_, *user, &tab)) {
    if (album->m_BackButton) TapUi(&album->m_BackButton->gameObject());
    return true;
  }
  if (album->currentTabIndex() != tab) {
    if (tab < static_cast<int>(album->m_TabsControllers.size()))
      TapUi(&album->m_TabsControllers[static_cast<size_t>(tab)]->m_ActiveGroupButton->gameObject());
    return true;
  }
  UiButton* unlock = album->m_UnlockButton;
  if (unlock && unlock->gameObject().activeInHierarchy() && unlock->interactable) {
    TapUi(&unlock->gameObject());
    return true;
  }
  // Nothing locked on this page: the next page's dot.
  auto* dots = album->m_PaginatorUIWidget;
  const int next = album->pageIndex() + 1;
  if (dots && next < static_cast<int>(dots->m_PaginatorButtonUIControllers.size()))
    TapUi(&dots->m_PaginatorButtonUIControllers[static_cast<size_t>(next)]->m_Button->gameObject());
  else if (album->m_BackButton)
    TapUi(&album->m_BackButton->gameObject());
  return true;
}

}  // namespace fw
