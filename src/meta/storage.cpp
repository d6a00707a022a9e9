#include "meta/storage.h"

#include <exception>
#include <memory>

#include "engine/json/json_writer.h"
#include "engine/log/log.h"

namespace fw {

Observable<bool> Storage::HasProperty(std::string_view propertyName) {
  // A value of another type is something stored too: loading it keeps it aside.
  const PreferenceRead<std::string> read = preferences_.ReadString(propertyName);
  return Observable<bool>::Return(read ? !read.value.empty() : read.status != PreferenceStatus::kAbsent);
}

Observable<bool> Storage::Load(IPersistence& loadingObject, std::string_view keyName) {
  return Observable<bool>::Return(LoadNow(loadingObject, keyName));
}

bool Storage::LoadNow(IPersistence& loadingObject, std::string_view keyName) {
  const PreferenceRead<std::string> read = preferences_.ReadString(keyName);
  if (read.status == PreferenceStatus::kAbsent || (read && read.value.empty())) {
    return false;  // nothing stored: nothing to read or keep
  }
  if (!read) {
    KeepUnreadable(keyName, read.status == PreferenceStatus::kWrongType
                                ? "it is stored as " + read.stored + ", not as a text"
                                : "it holds " + read.stored + ", which this version cannot read");
    return false;
  }
  const std::string& text = read.value;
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
  KeepUnreadable(keyName, why);
  return false;
}

void Storage::KeepUnreadable(std::string_view keyName, const std::string& why) {
  // The owner goes on with a fresh record and saves it under this key; the
  // old value must survive that. The same value kept before is not kept twice.
  const std::string backup = preferences_.KeepAside(keyName);
  preferences_.Save();
  if (backup.empty()) {
    // The preferences copy the value before anything writes over the key.
    Log::Errorf("Storage: the record under \"{}\" cannot be read ({}); it could not be copied aside yet and "
                "is copied before the key is written again",
                keyName, why);
    return;
  }
  Log::Errorf("Storage: the record under \"{}\" cannot be read ({}); it is kept under \"{}\"", keyName, why,
              backup);
}

void Storage::Save(IPersistence& savingObject, std::string_view keyName) {
  const std::shared_ptr<PersistentRecord> record = savingObject.Persistence();
  if (!record) return;
  preferences_.SetString(keyName, WriteJson(record->ToJson(), true));
}

}  // namespace fw
