/*
 * Turns lists of items into JSON and back. Writing names the class of each item, and reading uses
 * that name to make the object before filling in the class's own fields, the id and the amount,
 * appending the item last. An element that cannot be turned into an item is left out of the list
 * and reported through the reader, while a damaged amount is only logged and replaced.
 */
#include "meta/item_json.h"

#include <cmath>

#include "engine/log/log.h"
#include "meta/item_types.h"

namespace fw {
namespace {

Json ItemToJson(const IItem& item) {
  Json j = Json::object();
  if (const auto* concrete = dynamic_cast<const Item*>(&item)) {
    j[kJsonTypeMember] = concrete->StoredTypeName();
    concrete->WriteExtraFields(j);
  }
  if (item.Id()) j["Id"] = *item.Id();
  j["ReactiveValue"] = Json{{"Value", item.ReactiveValue().Value()}, {"HasValue", true}};
  j["Value"] = item.Value();
  return j;
}

}  // namespace

Json ItemsToJson(const std::vector<std::shared_ptr<IItem>>& items) {
  Json array = Json::array();
  // A null entry is written as a JSON null, so the other items keep their positions when the list
  // is read back.
  for (const auto& item : items) array.push_back(item ? ItemToJson(*item) : Json());
  return array;
}

void ReadItems(const JsonFieldReader& in, const RecordReadContext& context,
               std::vector<std::shared_ptr<IItem>>& out) {
  for (const JsonFieldReader& element : in.Elements()) {
    if (element.value().is_null()) {
      out.push_back(nullptr);
      continue;
    }
    if (!element.ExpectObject()) continue;
    const auto type = element.Required<std::string>(kJsonTypeMember);
    if (!type) continue;
    std::shared_ptr<Item> item = context.itemTypes.Make(*type);
    if (!item) {
      element.Error("unknown item class \"" + *type + "\"");
      continue;
    }
    item->ReadExtraFields(element);
    // Without a stored id, the one the class's constructor gave stays.
    if (auto id = element.Optional<std::string>("Id")) item->SetId(std::move(*id));
    // "ReactiveValue" repeats the amount; "Value" is the one that counts.
    if (auto value = element.Optional<double>("Value")) {
      // Amounts are counts of something: a stored one that is no number or
      // below zero is damaged and counts as none.
      if (!std::isfinite(*value) || *value < 0.0) {
        Log::Warningf("stored item '{}' has the amount {}; 0 is used", *type, *value);
        *value = 0.0;
      }
      item->SetValue(*value);
    }
    out.push_back(std::move(item));
  }
}

}  // namespace fw
