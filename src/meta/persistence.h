#pragma once
// How a feature hands its stored record to the record store: the store reads
// the record to write it, and installs a freshly loaded one.
#include <memory>

namespace fw {

// Base of every record class the store writes whole under one key.
class PersistentRecord {
 public:
  virtual ~PersistentRecord() = default;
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
