#pragma once
// The record store: whole records as JSON text, one string preference a key.
// Every answer is a one-value observable that delivers at subscription, so
// callers see the result inside their Subscribe call.
//
// A stored record that cannot be read (text that is no record, or a value of
// another type than a text) is never lost: before anything can write the key
// again, the value is copied as it is stored to a backup key
// ("<key>.unreadable", or "<key>.unreadable.2" and on when that one holds an
// earlier backup) and an error names both keys.
#include <string>
#include <string_view>

#include "engine/prefs/preferences.h"
#include "engine/reactive/observable.h"
#include "meta/item_types.h"
#include "meta/persistence.h"

namespace fw {

class IStorage {
 public:
  virtual ~IStorage() = default;
  // True when the key holds a non-empty text, or a value of another type
  // (which Load then keeps aside).
  virtual Observable<bool> HasProperty(std::string_view propertyName) = 0;
  // Reads the key into a new record of the class `loadingObject` holds now and
  // installs it; false (and nothing installed) when the text cannot be read.
  virtual Observable<bool> Load(IPersistence& loadingObject, std::string_view keyName) = 0;
  // Writes the record under the key, replacing what was there.
  virtual void Save(IPersistence& savingObject, std::string_view keyName) = 0;
};

class Storage final : public IStorage {
 public:
  Storage(IPreferences& preferences, const ItemTypes& itemTypes)
      : preferences_(preferences), itemTypes_(itemTypes) {}

  Observable<bool> HasProperty(std::string_view propertyName) override;
  Observable<bool> Load(IPersistence& loadingObject, std::string_view keyName) override;
  void Save(IPersistence& savingObject, std::string_view keyName) override;

 private:
  bool LoadNow(IPersistence& loadingObject, std::string_view keyName);
  void KeepUnreadable(std::string_view keyName, const std::string& why);

  IPreferences& preferences_;
  const ItemTypes& itemTypes_;
};

}  // namespace fw
