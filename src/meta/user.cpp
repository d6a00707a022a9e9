/*
 * Keeps the current player record and serves lookups and changes on its owned and equipped items
 * by walking the two lists in order. Both ways of replacing the record end in one install step,
 * which detaches the old record from the clock and timers before the new one receives them. Null
 * is turned away before that step, so a record is in place from construction on.
 */
#include "meta/user.h"

#include <algorithm>

#include "engine/log/log.h"

namespace fw {

namespace {

// An empty string counts as blank too, because all_of is true for an empty range.
bool IsBlank(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
  });
}

}  // namespace

User::User(const IClock& clock, FrameTimers& timers) : clock_(clock), timers_(timers) {
  Install(std::make_shared<fw::UserModel>());
}

void User::Install(std::shared_ptr<fw::UserModel> model) {
  // Installing the record already in use skips this detach; the UseClock call below still drops
  // its timer.
  if (userModel_ && userModel_ != model) userModel_->UseClock(nullptr, nullptr);  // stops its timer
  userModel_ = std::move(model);
  userModel_->UseClock(&clock_, &timers_);
}

void User::SetUserModel(std::shared_ptr<fw::UserModel> model) {
  if (!model) {
    Log::Error("User: a null player record was refused; the current one stays");
    return;
  }
  Install(std::move(model));
}

bool User::SetPersistence(std::shared_ptr<PersistentRecord> record) {
  auto model = std::dynamic_pointer_cast<fw::UserModel>(record);
  if (!model) {
    Log::Error("User: the record to install is not a UserModel; the current one stays");
    return false;
  }
  Install(std::move(model));
  // Must follow Install: the refresh reads the new clock and arms the end timer, which UseClock
  // alone does not do.
  userModel_->RefreshBonusTimeActiveState();
  return true;
}

std::shared_ptr<IItem> User::GetItem(std::string_view itemId) const {
  for (const auto& item : UserModel().Items)
    if (item && item->Id() && *item->Id() == itemId) return item;
  return nullptr;
}

void User::AddItemImpl(std::shared_ptr<IItem> addItem) {
  if (!addItem) {
    Log::Error("User.AddItem: no item given");
    return;
  }
  for (const auto& item : UserModel().Items) {
    // Ids are optional values, so two items that both lack one compare equal and merge. An owned
    // amount of 5 and an added 3 leave the owned item at 8.
    if (item && item->Id() == addItem->Id()) {
      item->SetValue(item->Value() + addItem->Value());
      return;
    }
  }
  UserModel().Items.push_back(std::move(addItem));
}

std::shared_ptr<IItem> User::GetEquippedItem(std::type_index type) const {
  for (const auto& item : UserModel().EquippedItems)
    if (item && KindOf(*item) == type) return item;
  return nullptr;
}

void User::UnequipItem(const IItem* item) {
  if (!item) return;
  const std::optional<std::string> id = item->Id();  // `item` may be one of the removed entries
  // An item without an id removes the equipped entries that have none either.
  std::erase_if(UserModel().EquippedItems, [&](const auto& e) { return e && e->Id() == id; });
}

void User::UnequipItem(const std::string& itemId) {
  std::erase_if(UserModel().EquippedItems, [&](const auto& e) { return e && e->Id() == itemId; });
}

void User::EquipItem(const std::string& itemId) {
  if (IsBlank(itemId)) return;
  // The equipped entry shares its object with the owned list, so a change of value shows in both.
  if (auto item = GetItem(itemId)) UserModel().EquippedItems.push_back(std::move(item));
}

}  // namespace fw
