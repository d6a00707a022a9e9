/*
 * Keeps the two copies of an item's amount in step; while observers are being told, Value() still
 * returns the old amount.
 */
#include "meta/item.h"

namespace fw {

void Item::SetValue(double value) {
  reactiveValue_.SetValue(value);
  _value = value;
}

}  // namespace fw
