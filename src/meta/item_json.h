#pragma once
// The stored form of items, shared by every record that holds a list of them:
// each element carries its class as "$type", then its class's own fields,
// "Id" (left out while absent), "ReactiveValue" and "Value".
#include <memory>
#include <vector>

#include "engine/json/json.h"
#include "engine/json/json_reader.h"
#include "meta/item.h"
#include "meta/persistence.h"

namespace fw {

Json ItemsToJson(const std::vector<std::shared_ptr<IItem>>& items);
// Appends the items of the array `in` to `out` (lists are filled in place).
// A null element stays a null entry; an element without a known "$type" is
// an error.
void ReadItems(const JsonFieldReader& in, const RecordReadContext& context,
               std::vector<std::shared_ptr<IItem>>& out);

}  // namespace fw
