/*
 * Renders a coin balance as text; a missing id prints as nothing.
 */
#include "meta/currency.h"

#include "meta/number_text.h"

namespace fw {

std::string CoinsCurrency::ToString() const {
  return "[CoinsCurrency Id=" + Id().value_or("") + " Value=" + DoubleText(Value()) + "]";
}

}  // namespace fw
