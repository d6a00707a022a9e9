#pragma once
// The album's tabs of collectible items and the rules read off them: which
// items a tab shows on which page, which are owned and equipped (always read
// from the player record: the album stores nothing of its own), and a random
// unlock that takes the payment and grants the winner in one step.
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/assets/field_codec.h"
#include "engine/json/json.h"
#include "meta/gifts.h"

namespace fw {

class Random;
class User;

class AlbumConfig {
 public:
  enum class EAldumUnlockType : int { undefined = 0, softMoney = 1, adWatch = 2 };
  enum class EAlbumItemType : int { undefined = 0, unlockRandom = 1, selectOnly = 2 };

  struct AlbumItem {
    std::shared_ptr<GiftConfig> giftConfig;  // its m_id is the item id
    EAlbumItemType eAlbumItemType = EAlbumItemType::undefined;
    int order = 0;
    const std::string& id() const { return giftConfig->m_id; }
    std::string ToString() const;
  };

  struct AlbumItemsData {
    std::string tabName;
    EAldumUnlockType eAldumUnlockType = EAldumUnlockType::undefined;
    double softMoneyCount = 0.0;
    std::vector<AlbumItem> AlbumItems;
  };

  std::vector<AlbumItemsData> AlbumItemsDatas;  // one per tab, in tab order

  // The first item over all tabs, in tab and item order, with that id; null
  // when none has it.
  const AlbumItem* GetAlbumItem(std::string_view itemId) const;

  // Reads {"AlbumItemsDatas": [{"tabName", "eAldumUnlockType", "softMoneyCount",
  // "AlbumItems": [{"giftConfig": <a gift's name in `gifts`>, "eAlbumItemType",
  // "order"}]}]}. An empty tab list is an album without tabs; a tab must show
  // at least one item. False with one line per fault in `errors`, each naming
  // `file` and the entry; `out` is left alone then.
  static bool Read(const Json& j, std::string_view file, const GiftsResources& gifts, AlbumConfig* out,
                   std::vector<std::string>* errors);
};

inline constexpr const char* kAlbumFile = "config/album.json";

template <>
struct EnumNames<AlbumConfig::EAldumUnlockType> {
  static constexpr std::array<std::pair<std::string_view, AlbumConfig::EAldumUnlockType>, 3> values{
      {{"undefined", AlbumConfig::EAldumUnlockType::undefined},
       {"softMoney", AlbumConfig::EAldumUnlockType::softMoney},
       {"adWatch", AlbumConfig::EAldumUnlockType::adWatch}}};
};
template <>
struct EnumNames<AlbumConfig::EAlbumItemType> {
  static constexpr std::array<std::pair<std::string_view, AlbumConfig::EAlbumItemType>, 3> values{
      {{"undefined", AlbumConfig::EAlbumItemType::undefined},
       {"unlockRandom", AlbumConfig::EAlbumItemType::unlockRandom},
       {"selectOnly", AlbumConfig::EAlbumItemType::selectOnly}}};
};

// One page of a tab: its items in display order.
struct AlbumPageItem {
  std::vector<const AlbumConfig::AlbumItem*> albumItems;
};

inline constexpr int kAlbumPageSize = 9;

// The pages of one tab: its unlockRandom items by order (stable), then its
// selectOnly items by order, at most nine a page and the two kinds never on
// one page. Items of type undefined are not shown.
std::vector<AlbumPageItem> BuildAlbumPages(const AlbumConfig::AlbumItemsData& tab);

// The columns of a page grid of `cells` cells: the smallest whole number not
// below its square root (9 -> 3, 5 -> 3, 4 -> 2); at least 1.
int AlbumGridColumns(int cells);

// Owned: the player holds the gift's item with a value above 0.
bool IsAlbumItemOwned(const AlbumConfig::AlbumItem& item, const User& user);
// Equipped: the player's equipped list holds the item's id.
bool IsAlbumItemEquipped(const AlbumConfig::AlbumItem& item, const User& user);
// The unlockRandom items of `page` the player does not own, in page order.
std::vector<const AlbumConfig::AlbumItem*> AlbumUnlockCandidates(const AlbumPageItem& page, const User& user);

// The winner of a random unlock, drawn uniformly; null for no candidates.
const AlbumConfig::AlbumItem* DrawAlbumWinner(const std::vector<const AlbumConfig::AlbumItem*>& candidates,
                                              Random& random);
// A coin unlock: with at least `price` coins, takes them and adds the
// winner's item, both in memory for the one save that follows; false (and
// nothing changed) with fewer coins.
bool PayCoinsAndGrant(User& user, double price, const AlbumConfig::AlbumItem& winner);

}  // namespace fw
