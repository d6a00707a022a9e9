/*
 * Maps stored class names to factories: the constructor registers the built-in classes, and Make
 * runs the factory found under a name.
 */
#include "meta/item_types.h"

#include "meta/currency.h"

namespace fw {

ItemTypes::ItemTypes() {
  Register<CoinsCurrency>();
  Register<CrystalsCurrency>();
}

void ItemTypes::Register(std::string storedName, Factory make) {
  factories_[std::move(storedName)] = std::move(make);
}

std::shared_ptr<Item> ItemTypes::Make(std::string_view storedName) const {
  auto it = factories_.find(std::string(storedName));
  return it == factories_.end() ? nullptr : it->second();
}

}  // namespace fw
