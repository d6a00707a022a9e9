#include "meta/storage.h"

#include <exception>
#include <memory>

#include "engine/json/json_writer.h"
#include "engine/log/log.h"

namespace fw {

Observable<bool> Storage::HasProperty(std::string_view propertyName) {
  return Observable<bool>::Return(!preferences_.GetString(propertyName, "").empty());
}

Observable<bool> Storage::Load(IPersistence& loadingObject, std::string_view keyName) {
  return Observable<bool>::Return(LoadNow(loadingObject, keyName));
}

bool Storage::LoadNow(IPersistence& loadingObject, std::string_view keyName) {
  const std::string text = preferences_.GetString(keyName, "");
  if (text.empty()) return false;  // nothing stored: nothing to read or keep
  std::string why;
  try {
    const std::shared_ptr<PersistentRecord> current = loadingObject.Persistence();
    if (!current) return false;
    JsonParseResult parsed = ParseJson(text, keyName);
    if (!parsed) {
      why = parsed.error;
    } else if (!parsed.value.is_object()) {
      why = std::string(keyName) + ": expected an object, got " + std::string(JsonTypeName(parsed.value));
    } else {
      std::shared_ptr<PersistentRecord> record = current->MakeEmpty();
      JsonErrors errors;
      record->ReadJson(JsonFieldReader(parsed.value, errors, std::string(keyName)),
                       RecordReadContext{itemTypes_});
      if (!errors.empty()) {
        why = errors.Joined();
      } else if (!loadingObject.SetPersistence(std::move(record))) {
        return false;  // the owner refused a record of its own class: a programming error it logged
      } else {
        return true;
      }
    }
  } catch (const std::exception& e) {
    why = e.what();
  }
  KeepUnreadable(keyName, text, why);
  return false;
}

void Storage::KeepUnreadable(std::string_view keyName, const std::string& text, const std::string& why) {
  // The owner goes on with a fresh record and saves it under this key; the
  // old text must survive that. The same text kept before is not kept twice.
  const std::string base = std::string(keyName) + ".unreadable";
  std::string key = base;
  for (int n = 2;; ++n) {
    const std::string held = preferences_.GetString(key, "");
    if (held.empty() || held == text) break;
    key = base + "." + std::to_string(n);
  }
  preferences_.SetString(key, text);
  preferences_.Save();
  Log::Errorf("Storage: the record under \"{}\" cannot be read ({}); its text is kept under \"{}\"",
              keyName, why, key);
}

void Storage::Save(IPersistence& savingObject, std::string_view keyName) {
  const std::shared_ptr<PersistentRecord> record = savingObject.Persistence();
  if (!record) return;
  preferences_.SetString(keyName, WriteJson(record->ToJson(), true));
}

}  // namespace fw
