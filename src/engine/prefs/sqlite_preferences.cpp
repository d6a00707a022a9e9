#include "engine/prefs/sqlite_preferences.h"

#include <sqlite3.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/log/log.h"

namespace fw {
namespace {

// Stored in the `type` column; never renumber, files in players' hands hold these.
enum StoredType : int { kInt = 1, kFloat = 2, kString = 3 };

constexpr int kBusyTimeoutMs = 1000;

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS preferences ("
    "key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)";
constexpr const char* kUpsert =
    "INSERT INTO preferences (key, type, value) VALUES (?1, ?2, ?3) "
    "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr const char* kDelete = "DELETE FROM preferences WHERE key = ?1";
constexpr const char* kDeleteAll = "DELETE FROM preferences";
constexpr const char* kSelectAll = "SELECT key, type, value FROM preferences";

// A string_view may be empty with a null data pointer, which SQLite would bind
// as NULL rather than as an empty text.
int BindText(sqlite3_stmt* s, int index, std::string_view text) {
  return sqlite3_bind_text64(s, index, text.empty() ? "" : text.data(), text.size(), SQLITE_STATIC,
                             SQLITE_UTF8);
}

std::string_view ColumnText(sqlite3_stmt* s, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
  return text ? std::string_view(text, static_cast<size_t>(sqlite3_column_bytes(s, column)))
              : std::string_view();
}

// Runs a statement that returns no rows worth reading and leaves it ready for
// the next use. On failure `message` gets SQLite's reason.
bool Run(sqlite3* db, sqlite3_stmt* s, std::string* message) {
  int rc = sqlite3_step(s);
  bool ok = rc == SQLITE_DONE || rc == SQLITE_ROW;
  if (!ok && message) *message = sqlite3_errmsg(db);
  sqlite3_reset(s);
  sqlite3_clear_bindings(s);
  return ok;
}

bool Exec(sqlite3* db, const char* sql, std::string* message) {
  char* err = nullptr;
  int rc = sqlite3_exec(db, sql, nullptr, nullptr, &err);
  if (rc != SQLITE_OK && message) *message = err ? err : sqlite3_errstr(rc);
  sqlite3_free(err);
  return rc == SQLITE_OK;
}

// Reads a value row by row from disk. Answers false for a row this version
// cannot read, which is then left on disk as it is.
bool ReadValue(sqlite3_stmt* s, PreferenceValue* out) {
  int valueType = sqlite3_column_type(s, 2);
  switch (sqlite3_column_int(s, 1)) {
    case kInt:
      if (valueType != SQLITE_INTEGER) return false;
      if (sqlite3_int64 v = sqlite3_column_int64(s, 2);
          v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) {
        *out = static_cast<int>(v);
        return true;
      }
      return false;
    case kFloat:
      // SQLite stores a NaN as NULL.
      if (valueType == SQLITE_NULL) {
        *out = std::numeric_limits<float>::quiet_NaN();
      } else if (valueType == SQLITE_FLOAT || valueType == SQLITE_INTEGER) {
        *out = static_cast<float>(sqlite3_column_double(s, 2));
      } else {
        return false;
      }
      return true;
    case kString:
      if (valueType != SQLITE_TEXT) return false;
      *out = std::string(ColumnText(s, 2));
      return true;
    default:
      return false;
  }
}

std::unique_ptr<SqlitePreferences> Fail(std::string* error, std::string message) {
  if (error) {
    *error = std::move(message);
  } else {
    Log::Error(message);
  }
  return nullptr;
}

}  // namespace

struct SqlitePreferences::Statements {
  sqlite3_stmt* upsert = nullptr;
  sqlite3_stmt* remove = nullptr;
  sqlite3_stmt* removeAll = nullptr;

  ~Statements() {
    sqlite3_finalize(upsert);
    sqlite3_finalize(remove);
    sqlite3_finalize(removeAll);
  }
};

SqlitePreferences::SqlitePreferences(sqlite3* db, std::string path)
    : db_(db), path_(std::move(path)), statements_(std::make_unique<Statements>()) {}

SqlitePreferences::~SqlitePreferences() {
  WritePending();
  statements_.reset();
  sqlite3_close_v2(db_);
}

std::unique_ptr<SqlitePreferences> SqlitePreferences::Open(const std::string& path,
                                                           std::string* error) {
  namespace fs = std::filesystem;
  if (path.empty()) return Fail(error, "Preferences: no database path given");
  const std::string where = "Preferences database '" + path + "'";

  std::error_code ec;
  fs::path parent = fs::path(path).parent_path();
  if (!parent.empty() && !fs::is_directory(parent, ec)) {
    fs::create_directories(parent, ec);
    if (ec) return Fail(error, where + ": cannot create its folder: " + ec.message());
  }
  if (fs::is_directory(path, ec)) return Fail(error, where + " is a folder, not a file");

  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    std::string reason = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    sqlite3_close_v2(db);
    return Fail(error, where + " cannot be opened: " + reason);
  }
  // From here the object owns the connection and closes it on every path.
  std::unique_ptr<SqlitePreferences> prefs(new SqlitePreferences(db, path));
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, kBusyTimeoutMs);

  std::string reason;
  // Reading the schema first checks the file header without writing anything,
  // so a foreign or damaged file is reported before the journal mode touches it.
  if (!Exec(db, "SELECT count(*) FROM sqlite_schema", &reason)) {
    return Fail(
        error, where + " is not a readable database (" + reason + "); the file was left untouched");
  }
  if (sqlite3_db_readonly(db, "main") == 1) {
    Log::Warningf("{} is read-only; changes will last only until the game closes", where);
  }

  sqlite3_stmt* mode = nullptr;
  std::string journal;
  if (sqlite3_prepare_v2(db, "PRAGMA journal_mode=WAL", -1, &mode, nullptr) == SQLITE_OK &&
      sqlite3_step(mode) == SQLITE_ROW) {
    journal = std::string(ColumnText(mode, 0));
  }
  sqlite3_finalize(mode);
  if (journal == "wal") {
    Exec(db, "PRAGMA synchronous=NORMAL", nullptr);
  } else {
    // Without WAL, NORMAL could leave a torn database after a power loss.
    Log::Warningf("{}: WAL journal unavailable (journal mode '{}'), syncing every write", where,
                  journal);
    Exec(db, "PRAGMA synchronous=FULL", nullptr);
  }

  if (!Exec(db, kCreateTable, &reason)) {
    return Fail(error, where + " cannot hold preferences: " + reason);
  }
  Statements& st = *prefs->statements_;
  for (auto [sql, stmt] : {std::pair{kUpsert, &st.upsert}, std::pair{kDelete, &st.remove},
                           std::pair{kDeleteAll, &st.removeAll}}) {
    if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr) != SQLITE_OK) {
      return Fail(error, where + " has an unexpected layout: " + sqlite3_errmsg(db));
    }
  }

  sqlite3_stmt* select = nullptr;
  if (sqlite3_prepare_v2(db, kSelectAll, -1, &select, nullptr) != SQLITE_OK) {
    return Fail(error, where + " has an unexpected layout: " + sqlite3_errmsg(db));
  }
  while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
    PreferenceValue value;
    if (ReadValue(select, &value)) {
      prefs->cache_.Set(ColumnText(select, 0), std::move(value));
    } else {
      Log::Warningf("Preferences: key '{}' has a value this version cannot read; kept on disk",
                    ColumnText(select, 0));
    }
  }
  if (rc != SQLITE_DONE) {
    reason = sqlite3_errmsg(db);
    sqlite3_finalize(select);
    return Fail(error, where + " is damaged (" + reason + "); the file was left untouched");
  }
  sqlite3_finalize(select);
  return prefs;
}

int SqlitePreferences::GetInt(std::string_view key, int defaultValue) const {
  return cache_.GetInt(key, defaultValue);
}

float SqlitePreferences::GetFloat(std::string_view key, float defaultValue) const {
  return cache_.GetFloat(key, defaultValue);
}

std::string SqlitePreferences::GetString(std::string_view key,
                                         std::string_view defaultValue) const {
  return cache_.GetString(key, defaultValue);
}

bool SqlitePreferences::HasKey(std::string_view key) const { return cache_.HasKey(key); }

void SqlitePreferences::SetInt(std::string_view key, int value) { Store(key, value); }

void SqlitePreferences::SetFloat(std::string_view key, float value) { Store(key, value); }

void SqlitePreferences::SetString(std::string_view key, std::string_view value) {
  Store(key, std::string(value));
}

void SqlitePreferences::Store(std::string_view key, const PreferenceValue& value) {
  cache_.Set(key, value);
  TrackWrite(key, WriteRow(key, value));
}

void SqlitePreferences::DeleteKey(std::string_view key) {
  // Always reaches the disk: a row this version could not read is not in the cache.
  cache_.DeleteKey(key);
  TrackWrite(key, DeleteRow(key));
}

void SqlitePreferences::TrackWrite(std::string_view key, bool written) {
  auto pending = pending_.find(key);
  if (written) {
    if (pending != pending_.end()) pending_.erase(pending);
  } else if (pending == pending_.end()) {
    pending_.emplace(key);
  }
}

void SqlitePreferences::DeleteAll() {
  cache_.DeleteAll();
  std::string reason;
  if (Run(db_, statements_->removeAll, &reason)) {
    pending_.clear();
    pendingDeleteAll_ = false;
  } else {
    Log::Errorf("Preferences: could not delete all keys: {}", reason);
    pendingDeleteAll_ = true;
  }
}

void SqlitePreferences::Save() {
  if (!WritePending()) return;
  // With synchronous=NORMAL a checkpoint fsyncs the WAL, copies it into the
  // database and fsyncs that: past this point even a power loss keeps the data.
  int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
  if (rc != SQLITE_OK) {
    Log::Warningf("Preferences: could not flush the journal: {}", sqlite3_errmsg(db_));
  }
}

bool SqlitePreferences::WriteRow(std::string_view key, const PreferenceValue& value) {
  sqlite3_stmt* s = statements_->upsert;
  BindText(s, 1, key);
  if (const int* i = std::get_if<int>(&value)) {
    sqlite3_bind_int(s, 2, kInt);
    sqlite3_bind_int(s, 3, *i);
  } else if (const float* f = std::get_if<float>(&value)) {
    sqlite3_bind_int(s, 2, kFloat);
    sqlite3_bind_double(s, 3, *f);
  } else {
    sqlite3_bind_int(s, 2, kString);
    BindText(s, 3, std::get<std::string>(value));
  }
  std::string reason;
  if (Run(db_, s, &reason)) return true;
  // The value may be private (a record, an identifier): the key says enough.
  Log::Errorf("Preferences: could not store key '{}': {}", key, reason);
  return false;
}

bool SqlitePreferences::DeleteRow(std::string_view key) {
  sqlite3_stmt* s = statements_->remove;
  BindText(s, 1, key);
  std::string reason;
  if (Run(db_, s, &reason)) return true;
  Log::Errorf("Preferences: could not delete key '{}': {}", key, reason);
  return false;
}

bool SqlitePreferences::DeleteRowsMissingFromCache() {
  sqlite3_stmt* select = nullptr;
  if (sqlite3_prepare_v2(db_, "SELECT key FROM preferences", -1, &select, nullptr) != SQLITE_OK) {
    return false;
  }
  std::vector<std::string> stale;
  int rc;
  while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
    std::string_view key = ColumnText(select, 0);
    if (!cache_.HasKey(key)) stale.emplace_back(key);
  }
  sqlite3_finalize(select);
  if (rc != SQLITE_DONE) return false;
  for (const std::string& key : stale) {
    if (!DeleteRow(key)) return false;
  }
  return true;
}

// Brings the disk in line with the cache after refused writes, all or nothing.
bool SqlitePreferences::WritePending() {
  if (pending_.empty() && !pendingDeleteAll_) return true;
  std::string reason;
  if (!Exec(db_, "BEGIN IMMEDIATE", &reason)) {
    Log::Errorf("Preferences: could not retry {} unsaved change(s): {}",
                pending_.size() + (pendingDeleteAll_ ? 1 : 0), reason);
    return false;
  }
  bool ok = !pendingDeleteAll_ || DeleteRowsMissingFromCache();
  for (auto it = pending_.begin(); ok && it != pending_.end(); ++it) {
    const PreferenceValue* value = cache_.Find(*it);
    ok = value ? WriteRow(*it, *value) : DeleteRow(*it);
  }
  if (ok && Exec(db_, "COMMIT", &reason)) {
    pending_.clear();
    pendingDeleteAll_ = false;
    return true;
  }
  if (!reason.empty()) Log::Errorf("Preferences: could not commit unsaved changes: {}", reason);
  Exec(db_, "ROLLBACK", nullptr);
  return false;
}

}  // namespace fw
