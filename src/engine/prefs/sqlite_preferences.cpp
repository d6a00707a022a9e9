#include "engine/prefs/sqlite_preferences.h"

#include <sqlite3.h>

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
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
// Copies a row as it is, whatever its type and value.
constexpr const char* kCopyRow =
    "INSERT INTO preferences (key, type, value) SELECT ?2, type, value FROM preferences WHERE key = ?1 "
    "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr const char* kSameRows =
    "SELECT a.type IS b.type AND a.value IS b.value FROM preferences a, preferences b "
    "WHERE a.key = ?1 AND b.key = ?2";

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
// the next use.
int Step(sqlite3_stmt* s) {
  int rc = sqlite3_step(s);
  sqlite3_reset(s);
  sqlite3_clear_bindings(s);
  return rc == SQLITE_DONE || rc == SQLITE_ROW ? SQLITE_OK : rc;
}

int Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

// A failed system call's error in the player's terms; "" when it has none.
std::string SystemProblem(int err) {
  switch (err) {
    case ENOSPC:
    case EDQUOT: return "the disk is full";
    case EROFS:
    case EACCES:
    case EPERM: return "the system does not let the game write there (read-only)";
    case ENOTDIR:
    case EEXIST: return "a file stands where a folder of its path should be";
    case EFBIG: return "the file has grown too large for the disk";
    case EIO: return "the disk failed to read or write";
    default: return "";
  }
}

// What SQLite's failure `rc` on the file at `path` means to the player.
std::string Problem(sqlite3* db, int rc, const std::string& path) {
  namespace fs = std::filesystem;
  const int primary = rc & 0xff;
  const int sys = db ? sqlite3_system_errno(db) : 0;
  const std::string detail = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  std::string what;
  if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) {
    what = "it is locked by another program (is the game running twice?)";
  } else if (primary == SQLITE_FULL) {
    what = "the disk is full";
  } else if (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT) {
    what = "the file is damaged";
  } else if (primary == SQLITE_IOERR || primary == SQLITE_CANTOPEN || primary == SQLITE_READONLY ||
             primary == SQLITE_PERM) {
    // SQLite's errno may come from its last fallback (opening read-only after
    // a refused read-write open), so the folder and file are asked directly
    // unless the disk itself said what is wrong.
    const fs::path parent = fs::path(path).parent_path();
    const std::string folder = parent.empty() ? "." : parent.string();
    if (sys == ENOSPC || sys == EDQUOT || sys == EFBIG || sys == EIO) {
      what = SystemProblem(sys) + " (" + detail + ": " + std::strerror(sys) + ")";
      return what;
    }
    if (access(folder.c_str(), W_OK) != 0 && errno != ENOENT) {
      what = errno == ENOTDIR ? SystemProblem(ENOTDIR) : "the folder '" + folder + "' is read-only";
    } else if (access(path.c_str(), F_OK) == 0 && access(path.c_str(), W_OK) != 0) {
      what = "the file is read-only";
    } else if (primary == SQLITE_READONLY) {
      what = SystemProblem(EROFS);
    } else if (std::string known = SystemProblem(sys); !known.empty()) {
      what = known;
    } else {
      what = "the system refused to read or write it";
    }
  } else {
    what = "the database reported an error";
  }
  return what + " (" + detail + ")";
}

// What an SQLite value is, for messages.
std::string DescribeColumn(sqlite3_stmt* s, int column) {
  switch (sqlite3_column_type(s, column)) {
    case SQLITE_INTEGER: return "the integer " + std::to_string(sqlite3_column_int64(s, column));
    case SQLITE_FLOAT: return "a decimal number";
    case SQLITE_TEXT: return "a text";
    case SQLITE_BLOB: return "a " + std::to_string(sqlite3_column_bytes(s, column)) + "-byte blob";
    default: return "no value";
  }
}

// The one reading of a stored row (key, type, value). It takes what this or
// another version may have written for a type it knows (a text bound as a
// blob, a whole number stored as a float, ...); anything else is answered as
// an UnreadableValue, its row left on disk as it is.
PreferenceValue DecodeRow(sqlite3_stmt* s) {
  const int type = sqlite3_column_type(s, 1) == SQLITE_INTEGER ? sqlite3_column_int(s, 1) : 0;
  const int valueType = sqlite3_column_type(s, 2);
  switch (type) {
    case kInt:
      if (valueType == SQLITE_INTEGER) {
        const sqlite3_int64 v = sqlite3_column_int64(s, 2);
        if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) {
          return static_cast<int>(v);
        }
        return UnreadableValue{DescribeColumn(s, 2) + ", beyond this version's range", true};
      }
      if (valueType == SQLITE_FLOAT) {
        const double d = sqlite3_column_double(s, 2);
        if (d == std::trunc(d) && d >= std::numeric_limits<int>::min() && d <= std::numeric_limits<int>::max()) {
          return static_cast<int>(d);
        }
      }
      break;
    case kFloat:
      // SQLite stores a NaN as NULL.
      if (valueType == SQLITE_NULL) return std::numeric_limits<float>::quiet_NaN();
      if (valueType == SQLITE_FLOAT || valueType == SQLITE_INTEGER) {
        const double d = sqlite3_column_double(s, 2);
        if (!std::isfinite(d) || std::abs(d) <= std::numeric_limits<float>::max()) return static_cast<float>(d);
      }
      break;
    case kString:
      if (valueType == SQLITE_TEXT) return std::string(ColumnText(s, 2));
      if (valueType == SQLITE_BLOB) {
        const auto* bytes = static_cast<const char*>(sqlite3_column_blob(s, 2));
        return std::string(bytes ? bytes : "", static_cast<size_t>(sqlite3_column_bytes(s, 2)));
      }
      // Another version's empty text bound through a null pointer.
      if (valueType == SQLITE_NULL) return std::string();
      break;
    default:
      break;
  }
  return UnreadableValue{DescribeColumn(s, 2) + " under type code " +
                         (sqlite3_column_type(s, 1) == SQLITE_NULL ? std::string("none")
                                                                   : std::string(ColumnText(s, 1)))};
}

// Answers "" when the file holds nothing yet or only this store's table, and
// otherwise what is wrong with it. Reads only.
std::string CheckLayout(sqlite3* db, const std::string& path) {
  sqlite3_stmt* s = nullptr;
  int rc = sqlite3_prepare_v2(db, "SELECT type, name FROM sqlite_schema", -1, &s, nullptr);
  if (rc != SQLITE_OK) return Problem(db, rc, path);
  bool table = false;
  std::string foreign;
  while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
    const std::string type(ColumnText(s, 0)), name(ColumnText(s, 1));
    if (type == "table" && name == "preferences") {
      table = true;
    } else if (!(type == "index" && name == "sqlite_autoindex_preferences_1")) {
      foreign += (foreign.empty() ? "" : ", ") + type + " '" + name + "'";
    }
  }
  sqlite3_finalize(s);
  if (rc != SQLITE_DONE) return Problem(db, rc, path);
  if (!foreign.empty()) return "it holds another program's data (" + foreign + ")";
  if (!table) return {};

  struct Column {
    const char* name;
    const char* type;
    int notNull, primaryKey;
  };
  static constexpr Column kColumns[] = {{"key", "TEXT", 1, 1}, {"type", "INTEGER", 1, 0}, {"value", "", 0, 0}};
  rc = sqlite3_prepare_v2(db, "PRAGMA table_info(preferences)", -1, &s, nullptr);
  if (rc != SQLITE_OK) return Problem(db, rc, path);
  size_t n = 0;
  bool same = true;
  while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
    same = same && n < std::size(kColumns) && ColumnText(s, 1) == kColumns[n].name &&
           ColumnText(s, 2) == kColumns[n].type && sqlite3_column_int(s, 3) == kColumns[n].notNull &&
           sqlite3_column_int(s, 5) == kColumns[n].primaryKey;
    ++n;
  }
  sqlite3_finalize(s);
  if (rc != SQLITE_DONE) return Problem(db, rc, path);
  if (!same || n != std::size(kColumns)) return "it holds another program's data (a table of another shape)";

  rc = sqlite3_prepare_v2(db, "PRAGMA quick_check(1)", -1, &s, nullptr);
  if (rc != SQLITE_OK) return Problem(db, rc, path);
  rc = sqlite3_step(s);
  std::string verdict = rc == SQLITE_ROW ? std::string(ColumnText(s, 0)) : std::string();
  if (rc != SQLITE_ROW) verdict = Problem(db, rc, path);
  sqlite3_finalize(s);
  if (rc != SQLITE_ROW) return verdict;
  std::replace(verdict.begin(), verdict.end(), '\n', ' ');
  if (verdict != "ok") return "the file is damaged (" + verdict + ")";
  return {};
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
  sqlite3_stmt* copyRow = nullptr;
  sqlite3_stmt* sameRows = nullptr;

  ~Statements() {
    for (sqlite3_stmt* s : {upsert, remove, removeAll, copyRow, sameRows}) sqlite3_finalize(s);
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
  if (path.empty()) return Fail(error, "Saved game: no database path given");
  const std::string where = "Saved game '" + path + "'";

  std::error_code ec;
  fs::path parent = fs::path(path).parent_path();
  if (!parent.empty() && !fs::is_directory(parent, ec)) {
    fs::create_directories(parent, ec);
    if (ec) {
      const std::string known = SystemProblem(ec.value());
      return Fail(error, where + ": cannot create its folder '" + parent.string() +
                             "': " + (known.empty() ? ec.message() : known + " (" + ec.message() + ")"));
    }
  }
  if (fs::is_directory(path, ec)) return Fail(error, where + " is a folder, not a file");

  // A file with data in it is looked at read-only first: nothing may change it
  // before it is known to be this store's.
  const bool existing = fs::is_regular_file(path, ec) && fs::file_size(path, ec) > 0;
  // Said of every refusal until the journal mode may have been written.
  std::string untouched = existing ? "; the file was left untouched" : "";
  if (existing) {
    sqlite3* ro = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &ro, SQLITE_OPEN_READONLY, nullptr);
    std::string problem;
    if (rc != SQLITE_OK) {
      problem = Problem(ro, rc, path);
    } else {
      sqlite3_extended_result_codes(ro, 1);
      sqlite3_busy_timeout(ro, kBusyTimeoutMs);
      problem = CheckLayout(ro, path);
    }
    sqlite3_close_v2(ro);
    if (!problem.empty()) return Fail(error, where + " cannot be used: " + problem + untouched);
  }

  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    std::string problem = Problem(db, rc, path);
    sqlite3_close_v2(db);
    return Fail(error, where + " cannot be opened: " + problem + untouched);
  }
  // From here the object owns the connection and closes it on every path.
  std::unique_ptr<SqlitePreferences> prefs(new SqlitePreferences(db, path));
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, kBusyTimeoutMs);
  // Until the file is accepted, closing must not fold a journal into it.
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  auto failWith = [&](const std::string& what, int code) {
    return Fail(error, where + " " + what + ": " + Problem(db, code, path) + untouched);
  };

  // Again on this connection: another program may have changed the file since.
  if (std::string problem = existing ? CheckLayout(db, path) : ""; !problem.empty()) {
    return Fail(error, where + " cannot be used: " + problem + untouched);
  }
  // A write lock taken and given back changes nothing, and tells a read-only
  // folder or file, or another program holding the file, before any write.
  if (sqlite3_db_readonly(db, "main") == 1) return failWith("cannot be written", SQLITE_READONLY);
  if ((rc = Exec(db, "BEGIN IMMEDIATE")) != SQLITE_OK) return failWith("cannot be written", rc);
  Exec(db, "ROLLBACK");

  sqlite3_stmt* mode = nullptr;
  std::string journal;
  rc = sqlite3_prepare_v2(db, "PRAGMA journal_mode=WAL", -1, &mode, nullptr);
  if (rc == SQLITE_OK && (rc = sqlite3_step(mode)) == SQLITE_ROW) {
    journal = std::string(ColumnText(mode, 0));
    rc = SQLITE_OK;
  }
  sqlite3_finalize(mode);
  if (rc != SQLITE_OK) return failWith("cannot be prepared", rc);
  untouched.clear();
  if (journal == "wal") {
    Exec(db, "PRAGMA synchronous=NORMAL");
  } else {
    // Without WAL, NORMAL could leave a torn database after a power loss.
    Log::Warningf("{}: WAL journal unavailable (journal mode '{}'), syncing every write", where,
                  journal);
    Exec(db, "PRAGMA synchronous=FULL");
  }

  if ((rc = Exec(db, kCreateTable)) != SQLITE_OK) return failWith("cannot hold the game's data", rc);
  Statements& st = *prefs->statements_;
  for (auto [sql, stmt] : {std::pair{kUpsert, &st.upsert}, std::pair{kDelete, &st.remove},
                           std::pair{kDeleteAll, &st.removeAll}, std::pair{kCopyRow, &st.copyRow},
                           std::pair{kSameRows, &st.sameRows}}) {
    if ((rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr)) != SQLITE_OK) {
      return failWith("cannot be used", rc);
    }
  }

  sqlite3_stmt* select = nullptr;
  if ((rc = sqlite3_prepare_v2(db, kSelectAll, -1, &select, nullptr)) != SQLITE_OK) {
    return failWith("cannot be read", rc);
  }
  while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
    const std::string_view key = ColumnText(select, 0);
    PreferenceValue value = DecodeRow(select);
    if (const auto* unreadable = std::get_if<UnreadableValue>(&value)) {
      Log::Warningf("{}: key '{}' holds {}, which this version cannot read; it is kept as it is", where, key,
                    unreadable->what);
      prefs->rowsToKeep_.insert_or_assign(std::string(key), value);
    }
    prefs->cache_.Set(key, std::move(value));
  }
  sqlite3_finalize(select);
  if (rc != SQLITE_DONE) return failWith("cannot be read", rc);
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  return prefs;
}

std::string SqlitePreferences::Why() const {
  return Problem(db_, sqlite3_extended_errcode(db_), path_) + " in '" + path_ + "'";
}

PreferenceRead<int> SqlitePreferences::ReadInt(std::string_view key) const { return cache_.ReadInt(key); }

PreferenceRead<float> SqlitePreferences::ReadFloat(std::string_view key) const {
  return cache_.ReadFloat(key);
}

PreferenceRead<std::string> SqlitePreferences::ReadString(std::string_view key) const {
  return cache_.ReadString(key);
}

bool SqlitePreferences::HasKey(std::string_view key) const { return cache_.HasKey(key); }

void SqlitePreferences::SetInt(std::string_view key, int value) { Store(key, value); }

void SqlitePreferences::SetFloat(std::string_view key, float value) { Store(key, value); }

void SqlitePreferences::SetString(std::string_view key, std::string_view value) {
  Store(key, std::string(value));
}

void SqlitePreferences::Store(std::string_view key, const PreferenceValue& value) {
  // A value the row on disk already holds needs no commit: records saved on a
  // timer (the periodic reward's every second) often write what is there.
  // The row is known to hold it only when no write of the key is behind and
  // no row of it waits to be copied aside.
  if (const PreferenceValue* held = cache_.Find(key);
      held && *held == value && !pendingDeleteAll_ && pending_.find(key) == pending_.end() &&
      rowsToKeep_.find(key) == rowsToKeep_.end()) {
    return;
  }
  cache_.Set(key, value);
  TrackWrite(key, WriteRow(key, value));
}

void SqlitePreferences::DeleteKey(std::string_view key) {
  cache_.Erase(key);
  TrackWrite(key, DeleteRow(key));
}

void SqlitePreferences::TrackWrite(std::string_view key, bool written) {
  auto pending = pending_.find(key);
  if (written) {
    if (pending != pending_.end()) pending_.erase(pending);
    if (committed_) committed_();
  } else if (pending == pending_.end()) {
    pending_.emplace(key);
  }
}

void SqlitePreferences::DeleteAll() {
  cache_.DeleteAll();
  if (Step(statements_->removeAll) == SQLITE_OK) {
    pending_.clear();
    pendingDeleteAll_ = false;
    if (committed_) committed_();
  } else {
    Log::Errorf("Saved game: could not delete all keys: {}", Why());
    pendingDeleteAll_ = true;
  }
  rowsToKeep_.clear();
}

std::string SqlitePreferences::KeepAside(std::string_view key) {
  if (auto kept = rowsToKeep_.find(key); kept != rowsToKeep_.end()) {
    std::string backup = CopyRowAside(key, kept->second);
    if (!backup.empty()) rowsToKeep_.erase(kept);
    return backup;
  }
  const PreferenceValue* held = cache_.Find(key);
  if (!held) return {};
  const PreferenceValue value = *held;
  // The row on disk is the cached value unless a write of it was refused:
  // copying the row keeps it exactly as it was stored, the cache only its value.
  if (!pendingDeleteAll_ && pending_.find(key) == pending_.end()) {
    std::string backup = CopyRowAside(key, value);
    // Whatever writes over the key next copies the row first.
    if (backup.empty()) rowsToKeep_.insert_or_assign(std::string(key), value);
    return backup;
  }
  // Never on disk: its value is kept like any other write.
  std::string backup = BackupKey(key, [&](const std::string& candidate) {
    const PreferenceValue* other = cache_.Find(candidate);
    return !other || *other == value;
  });
  Store(backup, value);
  return backup;
}

std::string SqlitePreferences::CopyRowAside(std::string_view key, const PreferenceValue& row) {
  const bool unreadable = std::holds_alternative<UnreadableValue>(row);
  std::string backup = BackupKey(key, [&](const std::string& candidate) {
    const PreferenceValue* other = cache_.Find(candidate);
    if (!other) return true;
    // Rows both on disk as they were read: the same when their type and value are.
    if (unreadable != std::holds_alternative<UnreadableValue>(*other)) return false;
    if (pending_.find(candidate) != pending_.end()) return false;
    sqlite3_stmt* s = statements_->sameRows;
    BindText(s, 1, key);
    BindText(s, 2, candidate);
    const bool same = sqlite3_step(s) == SQLITE_ROW && sqlite3_column_int(s, 0) == 1;
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    return same;
  });
  sqlite3_stmt* s = statements_->copyRow;
  BindText(s, 1, key);
  BindText(s, 2, backup);
  if (Step(s) != SQLITE_OK) {
    Log::Errorf("Saved game: could not keep key '{}' aside under '{}': {}", key, backup, Why());
    return {};
  }
  cache_.Set(backup, row);
  TrackWrite(backup, true);
  if (unreadable) rowsToKeep_.insert_or_assign(backup, row);
  return backup;
}

bool SqlitePreferences::KeepRowBeforeWrite(std::string_view key) {
  auto kept = rowsToKeep_.find(key);
  if (kept == rowsToKeep_.end()) return true;
  const PreferenceValue row = kept->second;
  const std::string backup = CopyRowAside(key, row);
  if (backup.empty()) return false;
  if (const auto* unreadable = std::get_if<UnreadableValue>(&row)) {
    Log::Errorf("Saved game: key '{}' held {}, which this version cannot read; kept under '{}' before it "
                "was written over",
                key, unreadable->what, backup);
  }
  // Inside a transaction the copy counts only once it commits (WritePending).
  if (sqlite3_get_autocommit(db_)) rowsToKeep_.erase(kept);
  return true;
}

void SqlitePreferences::Save() {
  if (!WritePending()) return;
  // With synchronous=NORMAL a checkpoint fsyncs the WAL, copies it into the
  // database and fsyncs that: past this point even a power loss keeps the data.
  int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
  if (rc != SQLITE_OK) Log::Warningf("Saved game: could not flush the journal: {}", Why());
  if (committed_) committed_();
}

bool SqlitePreferences::WriteRow(std::string_view key, const PreferenceValue& value) {
  if (!KeepRowBeforeWrite(key)) return false;
  sqlite3_stmt* s = statements_->upsert;
  BindText(s, 1, key);
  if (const int* i = std::get_if<int>(&value)) {
    sqlite3_bind_int(s, 2, kInt);
    sqlite3_bind_int(s, 3, *i);
  } else if (const float* f = std::get_if<float>(&value)) {
    sqlite3_bind_int(s, 2, kFloat);
    sqlite3_bind_double(s, 3, *f);
  } else if (const std::string* text = std::get_if<std::string>(&value)) {
    sqlite3_bind_int(s, 2, kString);
    BindText(s, 3, *text);
  } else {
    // Only ever read from disk, where its row stays as it is.
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    return true;
  }
  if (Step(s) == SQLITE_OK) return true;
  // The value may be private (a record, an identifier): the key says enough.
  Log::Errorf("Saved game: could not store key '{}': {}; the game keeps it and tries again at the next save",
              key, Why());
  return false;
}

bool SqlitePreferences::DeleteRow(std::string_view key) {
  if (!KeepRowBeforeWrite(key)) return false;
  sqlite3_stmt* s = statements_->remove;
  BindText(s, 1, key);
  if (Step(s) == SQLITE_OK) return true;
  Log::Errorf("Saved game: could not delete key '{}': {}", key, Why());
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
  if (Exec(db_, "BEGIN IMMEDIATE") != SQLITE_OK) {
    Log::Errorf("Saved game: could not retry {} unsaved change(s): {}",
                pending_.size() + (pendingDeleteAll_ ? 1 : 0), Why());
    return false;
  }
  bool ok = !pendingDeleteAll_ || DeleteRowsMissingFromCache();
  for (auto it = pending_.begin(); ok && it != pending_.end(); ++it) {
    const PreferenceValue* value = cache_.Find(*it);
    ok = value ? WriteRow(*it, *value) : DeleteRow(*it);
  }
  if (ok && Exec(db_, "COMMIT") == SQLITE_OK) {
    // The rows kept aside before their keys were written over are safe now.
    for (const std::string& key : pending_) {
      if (auto kept = rowsToKeep_.find(key); kept != rowsToKeep_.end()) rowsToKeep_.erase(kept);
    }
    pending_.clear();
    pendingDeleteAll_ = false;
    return true;
  }
  if (ok) Log::Errorf("Saved game: could not commit unsaved changes: {}", Why());
  Exec(db_, "ROLLBACK");
  return false;
}

}  // namespace fw
