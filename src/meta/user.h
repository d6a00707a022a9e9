#pragma once
// The player as every feature sees it: one shared facade over the current
// player record. Payers take the coins item (GetItem<CoinsCurrency>()),
// change its value and save the record; observers subscribe to the item's
// reactive value.
//
// Lookups by class match the exact class only (a subclass does not match);
// lookups by id compare ordinally. Lookups that find nothing give null.
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "meta/item.h"
#include "meta/persistence.h"
#include "meta/user_model.h"

namespace fw {

class FrameTimers;
class IClock;

// True for an item of class T itself, not of a subclass.
template <typename T>
bool IsExactly(const IItem* item) {
  if (!item) return false;
  const IItem& object = *item;  // typeid of a named reference reads the dynamic type without a warning
  return typeid(object) == typeid(T);
}

// The class of an item, for one-per-kind rules (equipped items).
inline std::type_index KindOf(const IItem& item) { return std::type_index(typeid(item)); }
inline bool SameKind(const IItem& a, const IItem& b) { return typeid(a) == typeid(b); }

class User : public IPersistence {
 public:
  // Bonus time reads `clock` and watches its end on `timers`.
  User(const IClock& clock, FrameTimers& timers);
  User(const User&) = delete;
  User& operator=(const User&) = delete;

  // The record in use; a default one until a stored one is installed.
  fw::UserModel& UserModel() const { return *userModel_; }
  // Plain replacement, without the post-load step. Null is refused.
  void SetUserModel(std::shared_ptr<fw::UserModel> model);

  // IPersistence: the record is the UserModel; installing one refreshes the
  // bonus-time flag, so a bonus that ended while the game was closed reads false.
  std::shared_ptr<PersistentRecord> Persistence() const override { return userModel_; }
  bool SetPersistence(std::shared_ptr<PersistentRecord> record) override;

  template <typename T>
  std::shared_ptr<T> GetItem() const {
    for (const auto& item : UserModel().Items)
      if (IsExactly<T>(item.get())) return std::static_pointer_cast<T>(item);
    return nullptr;
  }
  std::shared_ptr<IItem> GetItem(std::string_view itemId) const;
  template <typename T>
  std::vector<std::shared_ptr<IItem>> GetItems() const {
    std::vector<std::shared_ptr<IItem>> out;
    for (const auto& item : UserModel().Items)
      if (IsExactly<T>(item.get())) out.push_back(item);
    return out;
  }

  // Merges into the first owned item of the same id (whatever its class) by
  // adding the amount, the passed object itself not being kept; otherwise
  // appends the passed object.
  template <typename T>
  void AddItem(std::shared_ptr<T> addItem) {
    AddItemImpl(std::static_pointer_cast<IItem>(std::move(addItem)));
  }

  std::shared_ptr<IItem> GetEquippedItem(std::type_index type) const;
  template <typename T>
  std::shared_ptr<IItem> GetEquippedItem() const {
    return GetEquippedItem(std::type_index(typeid(T)));
  }
  // Both remove every equipped entry with that id.
  void UnequipItem(const IItem* item);
  void UnequipItem(const std::string& itemId);
  // Appends the owned item with that id to the equipped items (also when it
  // is equipped already); a blank id or one the player does not own does
  // nothing.
  void EquipItem(const std::string& itemId);

 private:
  void AddItemImpl(std::shared_ptr<IItem> addItem);
  void Install(std::shared_ptr<fw::UserModel> model);

  const IClock& clock_;
  FrameTimers& timers_;
  std::shared_ptr<fw::UserModel> userModel_;
};

}  // namespace fw
