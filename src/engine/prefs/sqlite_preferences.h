#pragma once
// Preferences kept in an SQLite database file, one row per key with its type.
//
// Durability: the database runs in WAL mode and every Set*/Delete* is its own
// committed transaction before the call returns, so killing the process at any
// point after a call returns loses nothing. Commits use synchronous=NORMAL: the
// WAL is not fsynced on every commit (that would stall the frame on phone
// storage for each counter write), which leaves only the latest commits at the
// mercy of a power loss or kernel crash, never the database's consistency.
// Save() closes that gap too: it fsyncs the WAL and folds it into the database.
//
// Reads come from an in-memory copy loaded at open. A write the disk refuses
// (full, read-only, locked) is logged with its key and kept in memory so the
// game goes on; Save() tries such writes again.
//
// One thread only, like the rest of the engine's frame-side services.
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "engine/prefs/memory_preferences.h"
#include "engine/prefs/preferences.h"

struct sqlite3;
struct sqlite3_stmt;

namespace fw {

class SqlitePreferences final : public IPreferences {
 public:
  // Opens or creates the database file at `path`, creating missing parent
  // folders. On failure answers null and a readable reason in `error` (logged
  // when `error` is null). A file that is not a preferences database is
  // reported and left untouched: it may hold the player's progress, and
  // whether to start over is the caller's decision, not the store's.
  static std::unique_ptr<SqlitePreferences> Open(const std::string& path, std::string* error);

  ~SqlitePreferences() override;
  SqlitePreferences(const SqlitePreferences&) = delete;
  SqlitePreferences& operator=(const SqlitePreferences&) = delete;

  int GetInt(std::string_view key, int defaultValue = 0) const override;
  void SetInt(std::string_view key, int value) override;
  float GetFloat(std::string_view key, float defaultValue = 0.f) const override;
  void SetFloat(std::string_view key, float value) override;
  std::string GetString(std::string_view key, std::string_view defaultValue = "") const override;
  void SetString(std::string_view key, std::string_view value) override;
  bool HasKey(std::string_view key) const override;
  void DeleteKey(std::string_view key) override;
  void DeleteAll() override;
  void Save() override;

  const std::string& Path() const { return path_; }

 private:
  struct Statements;

  SqlitePreferences(sqlite3* db, std::string path);

  void Store(std::string_view key, const PreferenceValue& value);
  void TrackWrite(std::string_view key, bool written);
  bool WriteRow(std::string_view key, const PreferenceValue& value);
  bool DeleteRow(std::string_view key);
  bool DeleteRowsMissingFromCache();
  bool WritePending();

  sqlite3* db_;
  std::string path_;
  std::unique_ptr<Statements> statements_;
  MemoryPreferences cache_;
  // Keys whose row on disk is behind the cache after a refused write.
  std::set<std::string, std::less<>> pending_;
  // A refused DeleteAll: rows on disk may exist that the cache no longer has.
  bool pendingDeleteAll_ = false;
};

}  // namespace fw
