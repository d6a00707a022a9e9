#pragma once
// Markers of the configuration fields a remote key may override. Each names
// its key and how the key's text converts into a value of the field's kind.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/json/json.h"

namespace fw {

// What a conversion yields: the field's kind of value. Enumerations yield
// the member's name, JSON markers the parsed value (read into the field's
// class by the field's own reader).
using RemoteValue = std::variant<bool, int, float, std::string, std::vector<int>, Json>;

enum class RemoteFieldKind { Bool, Int, Float, Enum, IntList, Json };

class RemoteField {
 public:
  explicit RemoteField(std::string name) : Name(std::move(name)) {}
  virtual ~RemoteField() = default;

  const std::string Name;  // the remote key

  virtual RemoteFieldKind Kind() const = 0;
  // The value the text stands for; none when it does not convert.
  virtual std::optional<RemoteValue> GetConvertedValue(std::string_view stringValue) const = 0;
  bool IsJson() const { return Kind() == RemoteFieldKind::IntList || Kind() == RemoteFieldKind::Json; }
};

// "true" or "false" in any letter case.
class RemoteBoolField final : public RemoteField {
 public:
  using RemoteField::RemoteField;
  RemoteFieldKind Kind() const override { return RemoteFieldKind::Bool; }
  std::optional<RemoteValue> GetConvertedValue(std::string_view stringValue) const override;
};

// A 32-bit integer in decimal digits with an optional sign (blanks around
// are allowed); also stored into float fields.
class RemoteIntField final : public RemoteField {
 public:
  using RemoteField::RemoteField;
  RemoteFieldKind Kind() const override { return RemoteFieldKind::Int; }
  std::optional<RemoteValue> GetConvertedValue(std::string_view stringValue) const override;
};

// A finite 32-bit float.
class RemoteFloatField final : public RemoteField {
 public:
  using RemoteField::RemoteField;
  RemoteFieldKind Kind() const override { return RemoteFieldKind::Float; }
  std::optional<RemoteValue> GetConvertedValue(std::string_view stringValue) const override;
};

// The name of one member of an enumeration (exact letter case).
class RemoteEnumField final : public RemoteField {
 public:
  RemoteEnumField(std::string name, std::string enumType, std::vector<std::string> memberNames)
      : RemoteField(std::move(name)), EnumType(std::move(enumType)), members_(std::move(memberNames)) {}
  const std::string EnumType;
  RemoteFieldKind Kind() const override { return RemoteFieldKind::Enum; }
  std::optional<RemoteValue> GetConvertedValue(std::string_view stringValue) const override;

 private:
  std::vector<std::string> members_;
};

// A JSON array of 32-bit integers. An empty text yields none.
class RemoteIntListField final : public RemoteField {
 public:
  using RemoteField::RemoteField;
  RemoteFieldKind Kind() const override { return RemoteFieldKind::IntList; }
  std::optional<RemoteValue> GetConvertedValue(std::string_view stringValue) const override;
};

// JSON text for an object of `ObjectType` (member names as in that class).
// The conversion parses the text; the field's reader then checks it against
// the class. An empty text yields none.
class RemoteJSONField final : public RemoteField {
 public:
  RemoteJSONField(std::string name, std::string objectType)
      : RemoteField(std::move(name)), ObjectType(std::move(objectType)) {}
  const std::string ObjectType;
  RemoteFieldKind Kind() const override { return RemoteFieldKind::Json; }
  std::optional<RemoteValue> GetConvertedValue(std::string_view stringValue) const override;
};

}  // namespace fw
