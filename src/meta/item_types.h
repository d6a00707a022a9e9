#pragma once
// The item classes a stored record may name. A list of items is written with
// each element's stored class name ("$type"), and reading one back makes the
// class that name stands for; a name nobody registered makes the record
// unreadable rather than silently dropping the item.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "meta/item.h"

namespace fw {

class ItemTypes {
 public:
  using Factory = std::function<std::shared_ptr<Item>()>;

  // Knows the two currencies.
  ItemTypes();

  // `storedName` as written in records, e.g.
  // "Model.Item.Currency.CoinsCurrency, tolmar-meta". A second registration
  // of a name replaces the first.
  void Register(std::string storedName, Factory make);
  template <typename T>
  void Register() {
    Register(T().StoredTypeName(), [] { return std::make_shared<T>(); });
  }

  // A new item of the named class; null for a name not registered.
  std::shared_ptr<Item> Make(std::string_view storedName) const;

 private:
  std::unordered_map<std::string, Factory> factories_;
};

}  // namespace fw
