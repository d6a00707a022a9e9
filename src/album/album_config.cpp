/*
 * Reads the album's tabs from JSON and works out pages, ownership and random unlocks from them.
 * Read fills a local config and hands it over only when no fault was found, so each item it
 * delivers has a gift. Pages and candidate lists hold bare pointers into the config's item
 * vectors, so the config must outlive them and stay unchanged meanwhile. A coin unlock runs from
 * BuildAlbumPages through AlbumUnlockCandidates and DrawAlbumWinner to PayCoinsAndGrant.
 */
#include "album/album_config.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/json/json_reader.h"
#include "engine/random/random.h"
#include "meta/currency.h"
#include "meta/user.h"

namespace fw {

std::string AlbumConfig::AlbumItem::ToString() const {
  return fmt::format("[AlbumItem giftConfig={} eAlbumItemType={} order={}]",
                     giftConfig ? giftConfig->ToString() : std::string(), static_cast<int>(eAlbumItemType), order);
}

const AlbumConfig::AlbumItem* AlbumConfig::GetAlbumItem(std::string_view itemId) const {
  for (const auto& tab : AlbumItemsDatas)
    for (const auto& item : tab.AlbumItems)
      if (item.giftConfig && item.giftConfig->m_id == itemId) return &item;
  return nullptr;
}

namespace {

// Without this check a misspelled optional key would pass unnoticed, as leaving such a key out is
// no fault: "ordr" would quietly give an item order 0.
void RejectUnknown(const JsonFieldReader& in, std::initializer_list<std::string_view> known) {
  if (!in.value().is_object()) return;
  for (auto it = in.value().begin(); it != in.value().end(); ++it) {
    bool ok = false;
    for (auto k : known) ok |= (k == it.key());
    if (!ok) JsonFieldReader(it.value(), in.errors(), in.MemberPath(it.key())).Error("unknown field");
  }
}

void ErrorAt(const JsonFieldReader& row, std::string_view member, const std::string& message) {
  // A missing member has no value to attach the message to, so the row's own value stands in while
  // the path still names the member.
  const Json* v =
      row.value().is_object() && row.value().contains(member) ? &row.value()[std::string(member)] : &row.value();
  JsonFieldReader(*v, row.errors(), row.MemberPath(member)).Error(message);
}

template <typename E>
void ReadEnum(const JsonFieldReader& row, std::string_view member, E* out, const char* what) {
  std::string name;
  if (!row.Required(member, name)) return;
  // Collected during the search so that a failed lookup can list the accepted names; the target
  // keeps its old value then.
  std::string names;
  for (const auto& [n, value] : EnumNames<E>::values) {
    if (n == name) {
      *out = value;
      return;
    }
    names += (names.empty() ? "" : ", ") + std::string(n);
  }
  ErrorAt(row, member, fmt::format("'{}' is no {} ({})", name, what, names));
}

}  // namespace

bool AlbumConfig::Read(const Json& j, std::string_view file, const GiftsResources& gifts, AlbumConfig* out,
                       std::vector<std::string>* errors) {
  JsonErrors found;
  JsonFieldReader in(j, found);
  AlbumConfig config;
  if (in.ExpectObject()) {
    RejectUnknown(in, {"AlbumItemsDatas"});
    if (auto tabs = in.RequiredArray("AlbumItemsDatas")) {
      const auto tabRows = tabs->Elements();
      for (const JsonFieldReader& t : tabRows) {
        // A faulty row is skipped instead of ending the read, so one pass reports the faults of
        // the other tabs too.
        if (!t.ExpectObject()) continue;
        RejectUnknown(t, {"tabName", "eAldumUnlockType", "softMoneyCount", "AlbumItems"});
        AlbumItemsData tab;
        t.Required("tabName", tab.tabName);
        ReadEnum(t, "eAldumUnlockType", &tab.eAldumUnlockType, "unlock type");
        t.Optional("softMoneyCount", tab.softMoneyCount);
        // A price left out stays 0.0 and passes here; the next check insists on the key for
        // softMoney tabs. A price written as 0 passes both.
        if (!std::isfinite(tab.softMoneyCount) || tab.softMoneyCount < 0.0)
          ErrorAt(t, "softMoneyCount", "the price of an unlock must be a number of coins, 0 or more");
        if (tab.eAldumUnlockType == EAldumUnlockType::softMoney && !t.Has("softMoneyCount"))
          ErrorAt(t, "softMoneyCount", "a tab that sells unlocks for coins needs its price");
        bool anyShown = false;
        if (auto items = t.RequiredArray("AlbumItems")) {
          for (const JsonFieldReader& r : items->Elements()) {
            if (!r.ExpectObject()) continue;
            RejectUnknown(r, {"giftConfig", "eAlbumItemType", "order"});
            AlbumItem item;
            std::string gift;
            if (r.Required("giftConfig", gift)) {
              item.giftConfig = gifts.GetGiftConfig(gift);
              if (!item.giftConfig)
                ErrorAt(r, "giftConfig", fmt::format("'{}' names no gift of {}", gift, kGiftsFile));
              else if (!gifts.GetItemIconSprite(item.giftConfig->m_id))
                ErrorAt(r, "giftConfig", fmt::format("the gift '{}' has no icon in {}", gift, kGiftsFile));
            }
            ReadEnum(r, "eAlbumItemType", &item.eAlbumItemType, "album item type");
            r.Optional("order", item.order);
            if (item.eAlbumItemType != EAlbumItemType::undefined) anyShown = true;
            // Only items with a resolved gift are kept, which is why the loops below read
            // giftConfig->m_id without a null check. The current tab is not in config yet and
            // needs its own search.
            if (item.giftConfig) {
              for (const AlbumItemsData& earlier : config.AlbumItemsDatas)
                for (const AlbumItem& e : earlier.AlbumItems)
                  if (e.giftConfig->m_id == item.giftConfig->m_id)
                    ErrorAt(r, "giftConfig", "the item '" + item.giftConfig->m_id + "' is on an earlier tab already");
              for (const AlbumItem& e : tab.AlbumItems)
                if (e.giftConfig->m_id == item.giftConfig->m_id)
                  ErrorAt(r, "giftConfig", "the item '" + item.giftConfig->m_id + "' is on this tab twice");
              tab.AlbumItems.push_back(std::move(item));
            }
          }
          // A tab without a page would have no screen to show.
          if (!anyShown) items->Error("the tab shows no item (every tab needs an unlockRandom or selectOnly item)");
        }
        // Added even when it has faults, so that later tabs are still compared with its items; the
        // whole config is dropped at the end in that case.
        config.AlbumItemsDatas.push_back(std::move(tab));
      }
    }
  }
  for (const auto& m : found.messages()) errors->push_back(std::string(file) + ": " + m);
  if (!found.empty()) return false;
  *out = std::move(config);
  return true;
}

std::vector<AlbumPageItem> BuildAlbumPages(const AlbumConfig::AlbumItemsData& tab) {
  using Type = AlbumConfig::EAlbumItemType;
  std::vector<AlbumPageItem> pages;
  for (Type type : {Type::unlockRandom, Type::selectOnly}) {
    std::vector<const AlbumConfig::AlbumItem*> items;
    for (const auto& item : tab.AlbumItems)
      if (item.eAlbumItemType == type) items.push_back(&item);
    // Items with equal order keep their order in the file, which also covers those that leave the
    // field out and share 0.
    std::stable_sort(items.begin(), items.end(), [](const auto* a, const auto* b) { return a->order < b->order; });
    for (size_t i = 0; i < items.size(); ++i) {
      // The index restarts for each type, so its first item opens a new page: 11 unlockRandom and
      // 2 selectOnly items give pages of 9, 2 and 2. A type without items adds no page.
      if (i % kAlbumPageSize == 0) pages.emplace_back();
      pages.back().albumItems.push_back(items[i]);
    }
  }
  return pages;
}

int AlbumGridColumns(int cells) {
  // For 5 cells, 1 and 4 are too small and 9 is enough, so the result is 3. Counting in integers
  // avoids the rounding of a floating-point root.
  int columns = 1;
  while (columns * columns < cells) ++columns;
  return columns;
}

bool IsAlbumItemOwned(const AlbumConfig::AlbumItem& item, const User& user) {
  if (!item.giftConfig) return false;
  // Looks up the id of the item the gift would hand out, so the test agrees with what
  // PayCoinsAndGrant adds.
  const auto gift = item.giftConfig->GetGiftItem();
  if (!gift || !gift->Id()) return false;
  const auto owned = user.GetItem(*gift->Id());
  return owned && owned->Value() > 0.0;
}

bool IsAlbumItemEquipped(const AlbumConfig::AlbumItem& item, const User& user) {
  if (!item.giftConfig) return false;
  for (const auto& e : user.UserModel().EquippedItems)
    if (e && e->Id() && *e->Id() == item.giftConfig->m_id) return true;
  return false;
}

std::vector<const AlbumConfig::AlbumItem*> AlbumUnlockCandidates(const AlbumPageItem& page, const User& user) {
  std::vector<const AlbumConfig::AlbumItem*> out;
  for (const auto* item : page.albumItems)
    if (item && item->eAlbumItemType == AlbumConfig::EAlbumItemType::unlockRandom && !IsAlbumItemOwned(*item, user))
      out.push_back(item);
  return out;
}

const AlbumConfig::AlbumItem* DrawAlbumWinner(const std::vector<const AlbumConfig::AlbumItem*>& candidates,
                                              Random& random) {
  if (candidates.empty()) return nullptr;
  // A single candidate wins without a draw, which leaves the random sequence where it was.
  if (candidates.size() == 1) return candidates.front();
  return candidates[static_cast<size_t>(random.Range(0, static_cast<int>(candidates.size())))];
}

bool PayCoinsAndGrant(User& user, double price, const AlbumConfig::AlbumItem& winner) {
  const auto coins = user.GetItem<CoinsCurrency>();
  // All checks come before the first change, so a refusal leaves the player untouched. A player
  // without a coin item is refused even at price 0. Whether the winner is already owned is not
  // checked here; AlbumUnlockCandidates has to filter that beforehand.
  if (!coins || coins->Value() < price || !winner.giftConfig) return false;
  coins->SetValue(coins->Value() - price);
  user.AddItem(winner.giftConfig->GetGiftItem());
  return true;
}

}  // namespace fw
