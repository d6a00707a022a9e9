#pragma once
// The two currencies. Coins are the soft currency that levels, gifts, the
// wheel and the cash machine pay; crystals exist for every player at 0 and
// nothing changes them.
#include <string>
#include <string_view>

#include "meta/item.h"

namespace fw {

class AbstractCurrency : public Item {
 protected:
  using Item::Item;
};

class CoinsCurrency : public AbstractCurrency {
 public:
  CoinsCurrency() : AbstractCurrency("Coins") {}
  std::string_view TypeFullName() const override { return "Model.Item.Currency.CoinsCurrency"; }
  // "[CoinsCurrency Id=Coins Value=150]"
  std::string ToString() const override;
};

class CrystalsCurrency : public AbstractCurrency {
 public:
  CrystalsCurrency() : AbstractCurrency("Crystals") {}
  std::string_view TypeFullName() const override { return "Model.Item.Currency.CrystalsCurrency"; }
};

}  // namespace fw
