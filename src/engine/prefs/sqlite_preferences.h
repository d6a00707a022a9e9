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
// A row this version cannot read (a type code it does not know, an integer
// beyond an int, ...) stays on disk as it is; the first write or delete of
// its key copies the row as it is to a backup key first (KeepAside).
//
// Opening never changes a file it then refuses: the layout is checked over a
// read-only connection before the journal mode or anything else is written.
// Every error says what happened in the player's terms (read-only folder,
// full disk, locked by another program, damaged file) and names the file.
//
// One thread only, like the rest of the engine's frame-side services.
#include <functional>
#include <map>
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
  // when `error` is null). A file that is not a preferences database, or one
  // the game could not write, is reported and left untouched: it may hold the
  // player's progress, and whether to start over is the player's decision,
  // not the store's.
  static std::unique_ptr<SqlitePreferences> Open(const std::string& path, std::string* error);

  ~SqlitePreferences() override;
  SqlitePreferences(const SqlitePreferences&) = delete;
  SqlitePreferences& operator=(const SqlitePreferences&) = delete;

  PreferenceRead<int> ReadInt(std::string_view key) const override;
  PreferenceRead<float> ReadFloat(std::string_view key) const override;
  PreferenceRead<std::string> ReadString(std::string_view key) const override;
  void SetInt(std::string_view key, int value) override;
  void SetFloat(std::string_view key, float value) override;
  void SetString(std::string_view key, std::string_view value) override;
  bool HasKey(std::string_view key) const override;
  void DeleteKey(std::string_view key) override;
  void DeleteAll() override;
  std::string KeepAside(std::string_view key) override;
  void Save() override;

  const std::string& Path() const { return path_; }
  // Hears of every write that reached the file (the page mirrors the file
  // into the browser's storage from here).
  void SetOnCommitted(std::function<void()> committed) { committed_ = std::move(committed); }

 private:
  struct Statements;

  SqlitePreferences(sqlite3* db, std::string path);

  void Store(std::string_view key, const PreferenceValue& value);
  void TrackWrite(std::string_view key, bool written);
  bool WriteRow(std::string_view key, const PreferenceValue& value);
  bool DeleteRow(std::string_view key);
  // Copies the row of `key` as it is on disk to its backup key, whose cached
  // value becomes `row` (what the row holds); answers that key or "".
  std::string CopyRowAside(std::string_view key, const PreferenceValue& row);
  // Before a write over `key`: false when a row that must be kept could not be.
  bool KeepRowBeforeWrite(std::string_view key);
  // The reason of SQLite's last failure, in the player's terms.
  std::string Why() const;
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
  // Keys whose row on disk must be copied aside before anything writes over
  // it, with what the row holds: rows this version cannot read, and rows
  // KeepAside was asked for and could not copy yet.
  std::map<std::string, PreferenceValue, std::less<>> rowsToKeep_;
  std::function<void()> committed_;
};

}  // namespace fw
