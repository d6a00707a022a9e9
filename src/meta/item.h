#pragma once
// Everything the player can own: the currencies and collected items. An item
// is an id and an amount; the amount is also a reactive value, so counters
// follow it without polling.
#include <optional>
#include <string>
#include <string_view>

#include "engine/json/json.h"
#include "engine/json/json_reader.h"
#include "engine/reactive/reactive_property.h"

namespace fw {

class IItem {
 public:
  virtual ~IItem() = default;

  // The amount as a value that notifies its observers of every change.
  virtual const IReadOnlyReactiveProperty<double>& ReactiveValue() const = 0;
  // Absent until set.
  virtual const std::optional<std::string>& Id() const = 0;
  virtual void SetId(std::optional<std::string> id) = 0;
  virtual double Value() const = 0;
  virtual void SetValue(double value) = 0;

  virtual std::string ToString() const = 0;
};

// The common implementation; concrete items derive from it.
class Item : public IItem {
 public:
  ~Item() override = default;
  Item(const Item&) = delete;
  Item& operator=(const Item&) = delete;

  const IReadOnlyReactiveProperty<double>& ReactiveValue() const override { return reactiveValue_; }
  const std::optional<std::string>& Id() const override { return id_; }
  void SetId(std::optional<std::string> id) override { id_ = std::move(id); }
  double Value() const override { return _value; }
  // Observers hear of the new amount before the plain copy changes, and only
  // when it differs from the current one. There is no lower bound.
  void SetValue(double value) override;

  // The class's namespace-qualified name as stored records know it, e.g.
  // "Model.Item.Currency.CoinsCurrency".
  virtual std::string_view TypeFullName() const = 0;
  // The module that defines the class, as stored records name it.
  virtual std::string_view TypeModule() const { return "tolmar-meta"; }
  // The class as a stored record's "$type" names it:
  // "Model.Item.Currency.CoinsCurrency, tolmar-meta".
  std::string StoredTypeName() const {
    return std::string(TypeFullName()) + ", " + std::string(TypeModule());
  }
  // A subclass's own public fields, written after "$type" and read back.
  virtual void WriteExtraFields(Json& /*out*/) const {}
  virtual void ReadExtraFields(const JsonFieldReader& /*in*/) {}
  // By default the class name, as for any object without a text of its own.
  std::string ToString() const override { return std::string(TypeFullName()); }

 protected:
  Item() = default;
  explicit Item(std::string id) : id_(std::move(id)) {}

 private:
  std::optional<std::string> id_;
  ReactiveProperty<double> reactiveValue_{0.0};
  double _value = 0.0;
};

}  // namespace fw
