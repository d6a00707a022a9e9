#pragma once
// How a feature hands its stored record to the record store: the store reads
// the record to write it, and installs a freshly loaded one.
#include <memory>

#include "engine/json/json.h"
#include "engine/json/json_reader.h"

namespace fw {

class ItemTypes;

// What reading a record needs besides its text.
struct RecordReadContext {
  const ItemTypes& itemTypes;  // the classes a "$type" may name
};

// Base of every record class the store writes whole under one key.
class PersistentRecord {
 public:
  virtual ~PersistentRecord() = default;

  // A record of the same class holding its constructor's defaults: the
  // target a stored text is read into.
  virtual std::shared_ptr<PersistentRecord> MakeEmpty() const = 0;
  // The stored form, members in their stored order; null members left out.
  virtual Json ToJson() const = 0;
  // Fills this record from `in`: members the text lacks (or holds as null)
  // keep their values, members the class lacks are ignored. Every value that
  // cannot be read is reported to `in`'s errors; the store then refuses the
  // whole record.
  virtual void ReadJson(const JsonFieldReader& in, const RecordReadContext& context) = 0;
};

class IPersistence {
 public:
  virtual ~IPersistence() = default;

  // The record to store.
  virtual std::shared_ptr<PersistentRecord> Persistence() const = 0;
  // Replaces the record with a freshly loaded one and runs the owner's
  // post-load step. A record of another class is refused with an error and
  // changes nothing; the result says whether it was installed.
  virtual bool SetPersistence(std::shared_ptr<PersistentRecord> record) = 0;
};

}  // namespace fw
