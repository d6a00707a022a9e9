/*
 * Overwrites an asset's fields with texts from the remote service. Each field arrives as a
 * binding: its marker turns the text into a typed value, then its store function checks that value
 * where a range is given and writes it through a raw pointer into the asset. The Bind functions
 * below build these pairs, so a marker's result type must match the type its store function takes
 * out of the value.
 */
#include "remote_config/config_mapper.h"

#include <fmt/format.h>

#include "engine/log/log.h"

namespace fw {

// Bounds the length of a log entry. If a three-byte character fills bytes 159 to 161, byte 160 is
// a continuation byte, so the cut steps back to 159 and the whole character is dropped; the suffix
// still reports the full size.
std::string RemoteTextForLog(const std::string& text) {
  constexpr size_t kMax = 160;
  if (text.size() <= kMax) return text;
  // Cut at a character boundary, not inside a UTF-8 sequence.
  size_t cut = kMax;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return text.substr(0, cut) + fmt::format("... ({} bytes)", text.size());
}

void FirebaseConfig::UpdateConfig(const IRemoteValues& values) { ConfigMapper::SetRemappedData(*this, values); }

// Before the service is ready this returns an empty report and touches no field. After that, each
// binding's key lands in exactly one of the three lists.
RemapReport ConfigMapper::SetRemappedData(FirebaseConfig& origin, const IRemoteValues& values) {
  RemapReport report;
  if (!values.IsReadyNow()) return report;
  for (RemoteBinding& b : origin.RemoteFields()) {
    const std::string& key = b.marker->Name;
    const std::string text = values.GetConfigText(key);
    const bool known = values.KnowsKey(key);
    // A key the service knows but whose text is empty counts as missing too, so an empty remote
    // text can't clear a field.
    if (!known || text.empty()) {
      report.missing.push_back(key);
      if (b.marker->IsJson())
        Log::Errorf("Converter not implemented for type {}...", b.valueClass);
      else
        Log::Debugf("Remote configuration: the service has no value for \"{}\"; {} keeps {}", key, b.field,
                    b.current ? b.current() : std::string());
      continue;
    }
    std::optional<RemoteValue> value = b.marker->GetConvertedValue(text);
    std::string why;
    // A failed conversion gets its reason from the marker's kind here; a failed store writes its
    // own reason into the same string. Both then fall through to the refusal below.
    if (!value) {
      switch (b.marker->Kind()) {
        case RemoteFieldKind::Bool: why = "is not true or false"; break;
        case RemoteFieldKind::Int: why = "is not a 32-bit integer"; break;
        case RemoteFieldKind::Float: why = "is not a finite number"; break;
        case RemoteFieldKind::Enum: why = "names no member of the enumeration"; break;
        case RemoteFieldKind::IntList: why = "is not a JSON array of integers"; break;
        case RemoteFieldKind::Json: why = "is not JSON text"; break;
      }
    } else if (b.store(*value, &why)) {
      report.applied.push_back(key);
      continue;
    }
    report.refused.push_back(key);
    Log::Errorf("Remote configuration: \"{}\" = \"{}\" refused: {}; {} keeps {}", key, RemoteTextForLog(text), why,
                b.field, b.current ? b.current() : std::string());
  }
  return report;
}

namespace {

// Captures the pointer, not the value, so the text shows what the field holds when the message is
// built. The asset must therefore outlive the binding.
template <typename T>
std::function<std::string()> ShowOf(const T* target) {
  return [target] {
    if constexpr (std::is_same_v<T, bool>)
      return std::string(*target ? "true" : "false");
    else
      return fmt::format("{}", *target);
  };
}

// At least one bound must be set, because the last line reads max unchecked. The callers ensure
// this by asking only after a bound has been broken.
std::string RangeText(std::optional<int> min, std::optional<int> max) {
  if (min && max) return fmt::format("{} to {}", *min, *max);
  if (min) return fmt::format("{} or more", *min);
  return fmt::format("{} or less", *max);
}

}  // namespace

RemoteBinding BindBool(const std::string& key, const std::string& field, bool* target) {
  RemoteBinding b;
  b.marker = std::make_shared<RemoteBoolField>(key);
  b.field = field;
  b.valueClass = "Boolean";
  // std::get throws if the variant holds another type, so this relies on the marker above yielding
  // a bool; the other Bind functions depend on their markers in the same way.
  b.store = [target](const RemoteValue& v, std::string*) {
    *target = std::get<bool>(v);
    return true;
  };
  b.current = ShowOf(target);
  return b;
}

RemoteBinding BindInt(const std::string& key, const std::string& field, int* target, std::optional<int> min,
                      std::optional<int> max) {
  RemoteBinding b;
  b.marker = std::make_shared<RemoteIntField>(key);
  b.field = field;
  b.valueClass = "Int32";
  b.store = [target, min, max](const RemoteValue& v, std::string* why) {
    const int x = std::get<int>(v);
    // Both bounds are inclusive and an absent one is not tested. With 1 and 10, the values 1 and
    // 10 are stored, while 0 is refused as "out of range (1 to 10)".
    if ((min && x < *min) || (max && x > *max)) {
      *why = "out of range (" + RangeText(min, max) + ")";
      return false;
    }
    *target = x;
    return true;
  };
  b.current = ShowOf(target);
  return b;
}

RemoteBinding BindIntToFloat(const std::string& key, const std::string& field, float* target,
                             std::optional<int> min) {
  RemoteBinding b;
  b.marker = std::make_shared<RemoteIntField>(key);
  b.field = field;
  b.valueClass = "Single";
  // The range is checked on the integer, before widening. A float holds integers exactly only up
  // to 16777216 in magnitude, so 16777217 would be stored as 16777216.
  b.store = [target, min](const RemoteValue& v, std::string* why) {
    const int x = std::get<int>(v);
    if (min && x < *min) {
      *why = "out of range (" + RangeText(min, std::nullopt) + ")";
      return false;
    }
    *target = static_cast<float>(x);
    return true;
  };
  b.current = ShowOf(target);
  return b;
}

RemoteBinding BindFloat(const std::string& key, const std::string& field, float* target) {
  RemoteBinding b;
  b.marker = std::make_shared<RemoteFloatField>(key);
  b.field = field;
  b.valueClass = "Single";
  b.store = [target](const RemoteValue& v, std::string*) {
    *target = std::get<float>(v);
    return true;
  };
  b.current = ShowOf(target);
  return b;
}

RemoteBinding BindIntList(const std::string& key, const std::string& field, std::vector<int>* target) {
  RemoteBinding b;
  b.marker = std::make_shared<RemoteIntListField>(key);
  b.field = field;
  b.valueClass = "List<Int32>";
  b.store = [target](const RemoteValue& v, std::string*) {
    *target = std::get<std::vector<int>>(v);
    return true;
  };
  b.current = [target] { return "a list of " + std::to_string(target->size()) + " integers"; };
  return b;
}

}  // namespace fw
