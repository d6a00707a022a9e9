#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <sched.h>
#include <unistd.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/log/log.h"
#include "engine/prefs/memory_preferences.h"
#include "engine/prefs/sqlite_preferences.h"
#include "support/read_file.h"

namespace fw {
namespace {

namespace fs = std::filesystem;

class TempDir {
 public:
  TempDir() {
    std::string pattern = (fs::temp_directory_path() / "fw-prefs-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~TempDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

using test::ReadFile;

void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

std::unique_ptr<SqlitePreferences> OpenOrFail(const fs::path& path) {
  std::string error;
  auto prefs = SqlitePreferences::Open(path.string(), &error);
  EXPECT_TRUE(prefs) << error;
  return prefs;
}

struct Case {
  std::string key;
  PreferenceValue value;
};

std::string LargeText() {
  std::string text;
  for (int i = 0; text.size() < 100 * 1024; ++i) {
    text += "{\"slot\":" + std::to_string(i) + ",\"é\":\"✓\"}";
  }
  return text;
}

// Every key is distinct, so writing them all also shows that no two collide.
const std::vector<Case>& Cases() {
  using F = std::numeric_limits<float>;
  static const std::vector<Case> cases = {
      {"int", 42},
      {"int_min", std::numeric_limits<int>::min()},
      {"int_max", std::numeric_limits<int>::max()},
      {"float", 3.25f},
      {"float_negative_zero", -0.f},
      {"float_smallest", F::denorm_min()},
      {"float_largest", F::max()},
      {"float_infinity", -F::infinity()},
      {"float_nan", F::quiet_NaN()},
      {"string", std::string("hello")},
      {"string_empty", std::string()},
      {"", std::string("under the empty key")},
      {"ключ-鍵-🔑", std::string("значение-値-✓")},
      {"nul_inside", std::string("a\0b", 3)},
      {std::string("nul\0key", 7), 7},
      {"not_utf8", std::string("\xff\xfe\x80")},
      {"it's", std::string("O'Brien")},
      {"\"quoted\"", std::string("\"")},
      {"'); DROP TABLE preferences; --", std::string("' OR '1'='1")},
      {"?1", std::string("%s {} ?2 :key")},
      {"large", LargeText()},
  };
  return cases;
}

void Put(IPreferences& prefs, const Case& c) {
  if (const int* i = std::get_if<int>(&c.value)) {
    prefs.SetInt(c.key, *i);
  } else if (const float* f = std::get_if<float>(&c.value)) {
    prefs.SetFloat(c.key, *f);
  } else {
    prefs.SetString(c.key, std::get<std::string>(c.value));
  }
}

void ExpectStored(const IPreferences& prefs, const Case& c) {
  SCOPED_TRACE(testing::Message() << "key '" << c.key << "'");
  EXPECT_TRUE(prefs.HasKey(c.key));
  if (const int* i = std::get_if<int>(&c.value)) {
    EXPECT_EQ(prefs.GetInt(c.key, -1), *i);
  } else if (const float* f = std::get_if<float>(&c.value)) {
    float got = prefs.GetFloat(c.key, -1.f);
    if (std::isnan(*f)) {
      EXPECT_TRUE(std::isnan(got)) << got;
    } else {
      // Bitwise, so that -0 and 0 differ.
      EXPECT_EQ(std::bit_cast<uint32_t>(got), std::bit_cast<uint32_t>(*f)) << got << " vs " << *f;
    }
  } else {
    const std::string& s = std::get<std::string>(c.value);
    std::string got = prefs.GetString(c.key, "<default>");
    EXPECT_EQ(got.size(), s.size());
    EXPECT_TRUE(got == s);  // No dump of a 100 KB string on failure.
  }
}

void ExpectAbsent(const IPreferences& prefs, std::string_view key) {
  SCOPED_TRACE(testing::Message() << "key '" << key << "'");
  EXPECT_FALSE(prefs.HasKey(key));
  EXPECT_EQ(prefs.GetInt(key, -1), -1);
  EXPECT_EQ(prefs.GetFloat(key, -1.f), -1.f);
  EXPECT_EQ(prefs.GetString(key, "<default>"), "<default>");
}

// ---------------------------------------------------------------------------
// One behaviour table, run against both stores.

struct MemoryStore {
  static constexpr bool kDurable = false;
  static std::unique_ptr<IPreferences> Open(const fs::path&) {
    return std::make_unique<MemoryPreferences>();
  }
};

struct SqliteStore {
  static constexpr bool kDurable = true;
  static std::unique_ptr<IPreferences> Open(const fs::path& dir) {
    return OpenOrFail(dir / "prefs.db");
  }
};

struct StoreNames {
  template <typename T>
  static std::string GetName(int) {
    return T::kDurable ? "Sqlite" : "Memory";
  }
};

template <typename Store>
class PreferencesTest : public testing::Test {
 protected:
  PreferencesTest() : prefs_(Store::Open(dir_.path())) {}

  // Normal use never fails a write: a write refused and silently retried later
  // would still pass the value checks.
  void TearDown() override {
    prefs_.reset();
    for (const std::string& line : log_.Texts(LogLevel::Error)) ADD_FAILURE() << line;
  }

  IPreferences& prefs() { return *prefs_; }

  // Runs `check` on the store as it is and again on what a new run of the game
  // would see: the durable store read back from disk. The in-memory store has
  // nothing to read back, so it is checked as it stands.
  template <typename Check>
  void CheckLiveAndReopened(Check check) {
    {
      SCOPED_TRACE("live");
      check(*prefs_);
    }
    if constexpr (Store::kDurable) {
      prefs_.reset();
      prefs_ = Store::Open(dir_.path());
      ASSERT_TRUE(prefs_);
      SCOPED_TRACE("reopened");
      check(*prefs_);
    }
  }

  LogCapture log_;
  TempDir dir_;
  std::unique_ptr<IPreferences> prefs_;
};

using Stores = testing::Types<MemoryStore, SqliteStore>;
TYPED_TEST_SUITE(PreferencesTest, Stores, StoreNames);

TYPED_TEST(PreferencesTest, MissingKeysAnswerTheDefaults) {
  IPreferences& p = this->prefs();
  EXPECT_EQ(p.GetInt("absent"), 0);
  EXPECT_EQ(p.GetFloat("absent"), 0.f);
  EXPECT_EQ(p.GetString("absent"), "");
  ExpectAbsent(p, "absent");
}

TYPED_TEST(PreferencesTest, StoresEveryKindOfKeyAndValue) {
  for (const Case& c : Cases()) Put(this->prefs(), c);
  this->CheckLiveAndReopened([](const IPreferences& p) {
    for (const Case& c : Cases()) ExpectStored(p, c);
    ExpectAbsent(p, "nul");  // The key with a NUL inside is not cut short.
  });
}

TYPED_TEST(PreferencesTest, EmptyViewsAreAnEmptyKeyAndValue) {
  this->prefs().SetString(std::string_view(), std::string_view());
  this->CheckLiveAndReopened([](const IPreferences& p) {
    EXPECT_TRUE(p.HasKey(""));
    EXPECT_EQ(p.GetString("", "<default>"), "");
  });
}

TYPED_TEST(PreferencesTest, GetterOfAnotherTypeAnswersTheDefault) {
  IPreferences& p = this->prefs();
  p.SetInt("int", 5);
  p.SetFloat("float", 1.5f);
  p.SetString("string", "12");  // Looks like a number, is not read as one.
  this->CheckLiveAndReopened([](const IPreferences& p) {
    EXPECT_EQ(p.GetFloat("int", -1.f), -1.f);
    EXPECT_EQ(p.GetString("int", "d"), "d");
    EXPECT_EQ(p.GetInt("float", -1), -1);
    EXPECT_EQ(p.GetString("float", "d"), "d");
    EXPECT_EQ(p.GetInt("string", -1), -1);
    EXPECT_EQ(p.GetFloat("string", -1.f), -1.f);
    for (const char* key : {"int", "float", "string"}) EXPECT_TRUE(p.HasKey(key)) << key;
    // The checked reads tell a value of another type from an absent key.
    EXPECT_EQ(p.ReadInt("string").status, PreferenceStatus::kWrongType);
    EXPECT_EQ(p.ReadInt("string").stored, "a text");
    EXPECT_EQ(p.ReadString("int").status, PreferenceStatus::kWrongType);
    EXPECT_EQ(p.ReadFloat("absent").status, PreferenceStatus::kAbsent);
    EXPECT_EQ(p.ReadInt("int").status, PreferenceStatus::kOk);
    EXPECT_EQ(p.ReadInt("int").value, 5);
  });
}

TYPED_TEST(PreferencesTest, LatestSetWinsAndReplacesTheType) {
  IPreferences& p = this->prefs();
  p.SetInt("same_type", 1);
  p.SetInt("same_type", 2);
  p.SetInt("to_string", 5);
  p.SetString("to_string", "text");
  p.SetString("to_float", "text");
  p.SetFloat("to_float", 2.5f);
  p.SetFloat("to_int", 2.5f);
  p.SetInt("to_int", 9);
  this->CheckLiveAndReopened([](const IPreferences& p) {
    EXPECT_EQ(p.GetInt("same_type"), 2);
    EXPECT_EQ(p.GetString("to_string"), "text");
    EXPECT_EQ(p.GetInt("to_string", -1), -1);
    EXPECT_EQ(p.GetFloat("to_float"), 2.5f);
    EXPECT_EQ(p.GetString("to_float", "d"), "d");
    EXPECT_EQ(p.GetInt("to_int"), 9);
    EXPECT_EQ(p.GetFloat("to_int", -1.f), -1.f);
  });
}

TYPED_TEST(PreferencesTest, DeleteKeyRemovesOnlyThatKey) {
  IPreferences& p = this->prefs();
  for (const Case& c : Cases()) Put(p, c);
  p.DeleteKey("it's");
  p.DeleteKey("large");
  p.DeleteKey("never_set");
  this->CheckLiveAndReopened([](const IPreferences& p) {
    for (const Case& c : Cases()) {
      if (c.key == "it's" || c.key == "large") {
        ExpectAbsent(p, c.key);
      } else {
        ExpectStored(p, c);
      }
    }
  });
}

TYPED_TEST(PreferencesTest, DeleteAllEmptiesTheStoreWhichStaysUsable) {
  IPreferences& p = this->prefs();
  for (const Case& c : Cases()) Put(p, c);
  p.DeleteAll();
  p.SetInt("after", 1);
  p.Save();
  this->CheckLiveAndReopened([](const IPreferences& p) {
    for (const Case& c : Cases()) ExpectAbsent(p, c.key);
    EXPECT_EQ(p.GetInt("after"), 1);
  });
}

// ---------------------------------------------------------------------------
// The SQLite store's own duties: durability, opening, refused writes.

class SqlitePreferencesTest : public testing::Test {
 protected:
  fs::path DbPath() const { return dir_.path() / "prefs.db"; }

  TempDir dir_;
};

TEST_F(SqlitePreferencesTest, CreatesMissingFoldersAndWritesThroughWal) {
  fs::path path = dir_.path() / "user" / "data" / "prefs.db";
  auto prefs = OpenOrFail(path);
  ASSERT_TRUE(prefs);
  prefs->SetInt("counter", 1);
  EXPECT_TRUE(fs::is_regular_file(path));
  EXPECT_GT(fs::file_size(path.string() + "-wal"), 0u);
}

TEST_F(SqlitePreferencesTest, WritesSurviveSigkillRightAfterTheyReturn) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Child: write, tell the parent, then wait to be killed. It never returns
    // into the test runner.
    close(fds[0]);
    // The store stays open until the kill, so no destructor flushes anything.
    char status = 'E';
    auto prefs = SqlitePreferences::Open(DbPath().string(), nullptr);
    if (prefs) {
      for (const Case& c : Cases()) Put(*prefs, c);
      prefs->DeleteKey("int");
      prefs->SetString("last", "written just before the kill");
      status = 'W';
    }
    if (write(fds[1], &status, 1) != 1) _exit(1);
    for (;;) pause();
  }
  close(fds[1]);
  char status = 0;
  ssize_t got = read(fds[0], &status, 1);
  kill(child, SIGKILL);
  int wait = 0;
  waitpid(child, &wait, 0);
  close(fds[0]);
  ASSERT_EQ(got, 1);
  ASSERT_EQ(status, 'W') << "the child could not open the database";
  ASSERT_TRUE(WIFSIGNALED(wait) && WTERMSIG(wait) == SIGKILL);

  auto prefs = OpenOrFail(DbPath());
  ASSERT_TRUE(prefs);
  for (const Case& c : Cases()) {
    if (c.key == "int") {
      ExpectAbsent(*prefs, c.key);
    } else {
      ExpectStored(*prefs, c);
    }
  }
  EXPECT_EQ(prefs->GetString("last"), "written just before the kill");
}

// Runs SQL on a database file through a connection of its own, as another
// program would.
class OtherProgram {
 public:
  explicit OtherProgram(const fs::path& path) {
    EXPECT_EQ(sqlite3_open(path.string().c_str(), &db_), SQLITE_OK);
  }
  ~OtherProgram() { sqlite3_close(db_); }
  void Exec(const char* sql) {
    char* err = nullptr;
    EXPECT_EQ(sqlite3_exec(db_, sql, nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "") << " in " << sql;
    sqlite3_free(err);
  }

 private:
  sqlite3* db_ = nullptr;
};

// A file the store refuses may hold the player's progress: the refusal says
// what is wrong and where, and leaves every byte of the file as it was.
TEST_F(SqlitePreferencesTest, RefusedFilesAreNamedAndLeftByteForByte) {
  const fs::path dir = dir_.path();
  // A real database whose pages were overwritten: the header still says SQLite.
  fs::path damaged = dir / "damaged.db";
  {
    auto prefs = OpenOrFail(damaged);
    ASSERT_TRUE(prefs);
    prefs->SetString("large", LargeText());
    prefs->Save();
  }
  std::string bytes = ReadFile(damaged);
  ASSERT_GT(bytes.size(), 8192u);
  for (size_t i = 4096; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7);
  WriteFile(damaged, bytes);

  fs::create_directory(dir / "folder.db");
  WriteFile(dir / "garbage.db", std::string(8192, '\x5a') + "not a database");
  WriteFile(dir / "blocker", "a file where a folder should be");
  OtherProgram(dir / "foreign.db").Exec("CREATE TABLE scores (name TEXT, points INTEGER); "
                                        "INSERT INTO scores VALUES ('ann', 7)");
  OtherProgram(dir / "reshaped.db").Exec("CREATE TABLE preferences (name TEXT, value BLOB); "
                                         "INSERT INTO preferences VALUES ('User', x'00')");
  OtherProgram(dir / "extra.db").Exec("CREATE TABLE preferences (key TEXT PRIMARY KEY NOT NULL, "
                                      "type INTEGER NOT NULL, value); CREATE TABLE notes (t TEXT)");
  for (const char* name : {"locked.db", "writing.db"}) {
    auto prefs = OpenOrFail(dir / name);
    ASSERT_TRUE(prefs);
    prefs->SetInt("progress", 3);
  }
  OtherProgram locker(dir / "locked.db");
  locker.Exec("PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; SELECT count(*) FROM preferences");
  OtherProgram writer(dir / "writing.db");
  writer.Exec("BEGIN IMMEDIATE; INSERT INTO preferences VALUES ('other', 3, 'x')");

  struct BadPath {
    fs::path path;
    std::string reason;
  };
  const BadPath bad[] = {
      {dir / "folder.db", "is a folder"},
      {dir / "garbage.db", "is damaged"},
      {damaged, "is damaged"},
      {dir / "foreign.db", "another program's data"},
      {dir / "reshaped.db", "another program's data"},
      {dir / "extra.db", "another program's data"},
      {dir / "locked.db", "locked by another program"},
      {dir / "writing.db", "locked by another program"},
      {dir / "blocker" / "prefs.db", "cannot create its folder"},
      {"", "no database path"},
  };
  for (const BadPath& b : bad) {
    SCOPED_TRACE(b.path);
    std::string before = fs::is_regular_file(b.path) ? ReadFile(b.path) : "";
    std::string error;
    EXPECT_EQ(SqlitePreferences::Open(b.path.string(), &error), nullptr);
    EXPECT_NE(error.find(b.reason), std::string::npos) << error;
    if (!b.path.empty()) {
      EXPECT_NE(error.find("'" + b.path.string() + "'"), std::string::npos) << error;
    }
    if (!before.empty()) {
      EXPECT_TRUE(ReadFile(b.path) == before) << "the player's file changed";
    }
  }
}

// What the system does to a folder for the isolated cases below.
enum class Mount { kReadOnly, kTinyDisk };

// Runs `body` in a child process with a mount namespace of its own, after
// making `folder` read-only or putting a 256 KB disk there. The mount is real,
// so it binds root too (a chmod does not stop root from writing). Answers
// what `body` answered, or nothing with the reason in `skip` when this system
// gives no such namespace.
std::optional<std::string> InOwnMounts(const fs::path& folder, Mount mount,
                                       const std::function<std::string()>& body, std::string* skip) {
  int fds[2];
  if (pipe(fds) != 0) {
    *skip = "no pipe";
    return std::nullopt;
  }
  const uid_t uid = getuid();
  const gid_t gid = getgid();
  const pid_t child = fork();
  if (child == 0) {
    close(fds[0]);
    auto answer = [&](char kind, const std::string& text) {
      std::string message = kind + text;
      if (write(fds[1], message.data(), message.size()) < 0) _exit(2);
      _exit(0);
    };
    auto put = [](const char* file, const std::string& text) {
      std::ofstream out(file);
      out << text;
      return static_cast<bool>(out.flush());
    };
    if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) answer('S', std::string("unshare: ") + strerror(errno));
    if (!put("/proc/self/setgroups", "deny") ||
        !put("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
        !put("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1")) {
      answer('S', "cannot map the user into the namespace");
    }
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
      answer('S', std::string("private mounts: ") + strerror(errno));
    }
    const char* at = folder.c_str();
    const bool mounted = mount == Mount::kTinyDisk
                             ? ::mount("fw-tiny", at, "tmpfs", 0, "size=256k") == 0
                             : ::mount(at, at, nullptr, MS_BIND, nullptr) == 0 &&
                                   ::mount(nullptr, at, nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
    if (!mounted) answer('S', std::string("mount: ") + strerror(errno));
    answer('R', body());
  }
  close(fds[1]);
  std::string got;
  char buffer[4096];
  for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) got.append(buffer, static_cast<size_t>(n));
  close(fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (got.empty()) {
    *skip = "the child died without an answer";
    ADD_FAILURE() << *skip << " (status " << status << ")";
    return std::nullopt;
  }
  if (got[0] == 'S') {
    *skip = got.substr(1);
    return std::nullopt;
  }
  return got.substr(1);
}

// Writes to `folder` until the disk refuses.
void FillDisk(const fs::path& folder) {
  std::ofstream out(folder / "filler", std::ios::binary);
  const std::string block(4096, 'f');
  while (out.write(block.data(), static_cast<std::streamsize>(block.size())) && out.flush()) {
  }
}

// A read-only folder and a full disk, before and after the database exists:
// each is named as what it is, with the path, and an existing file is kept.
TEST_F(SqlitePreferencesTest, ReadOnlyFolderAndFullDiskAreNamed) {
  struct Case {
    const char* what;
    Mount mount;
    bool databaseFirst;  // the database exists before the folder turns bad
    bool duringPlay;     // the disk fills after the store opened
    const char* reason;
  } cases[] = {
      {"read-only folder, new database", Mount::kReadOnly, false, false, "read-only"},
      {"read-only folder, existing database", Mount::kReadOnly, true, false, "read-only"},
      {"full disk, new database", Mount::kTinyDisk, false, false, "disk is full"},
      {"full disk, existing database", Mount::kTinyDisk, true, false, "disk is full"},
      {"full disk during play", Mount::kTinyDisk, true, true, "disk is full"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const fs::path folder = dir.path() / "data";
    fs::create_directory(folder);
    const fs::path db = folder / "prefs.db";
    auto makeDatabase = [&] {
      auto prefs = SqlitePreferences::Open(db.string(), nullptr);
      if (prefs) prefs->SetString("record", "kept");
      return prefs != nullptr;
    };
    // A read-only folder is made so over the files already there.
    if (c.mount == Mount::kReadOnly && c.databaseFirst) {
      ASSERT_TRUE(makeDatabase());
    }
    std::string skip;
    std::optional<std::string> answer = InOwnMounts(
        folder, c.mount,
        [&]() -> std::string {
          // A tiny disk starts empty: what it is to hold is written on it.
          if (c.mount == Mount::kTinyDisk && c.databaseFirst && !makeDatabase()) return "could not make it";
          const std::string before = fs::exists(db) ? ReadFile(db) : "";
          std::string error;
          LogCapture log;
          if (c.duringPlay) {
            auto prefs = SqlitePreferences::Open(db.string(), &error);
            if (!prefs) return "open: " + error;
            FillDisk(folder);
            prefs->SetString("record", LargeText());
            error = log.Texts(LogLevel::Error).empty() ? "no error logged" : log.Texts(LogLevel::Error)[0];
            if (prefs->GetString("record") != LargeText()) error += " [the game lost the value]";
          } else {
            if (c.mount == Mount::kTinyDisk) FillDisk(folder);
            if (SqlitePreferences::Open(db.string(), &error)) return "opened";
          }
          if (!before.empty() && ReadFile(db) != before) error += " [the file changed]";
          return error;
        },
        &skip);
    if (!answer) GTEST_SKIP() << "no mount namespace here (" << skip << "): cannot make a folder read-only or "
                                 "a disk full for this process";
    EXPECT_NE(answer->find(c.reason), std::string::npos) << *answer;
    EXPECT_NE(answer->find(db.string()), std::string::npos) << *answer;
    EXPECT_EQ(answer->find("[the"), std::string::npos) << *answer;
  }
}

// Rows as another version may have written them. What this version can take
// is read; anything else stays on disk as it is, and the first write or
// delete of its key copies the row aside first.
TEST_F(SqlitePreferencesTest, StoredRowsOfEveryTypeAreReadOrKeptAsTheyAre) {
  struct Row {
    const char* key;
    const char* sql;  // type code, value
    PreferenceStatus asInt, asFloat, asText;
  };
  using S = PreferenceStatus;
  const Row rows[] = {
      {"int", "1, 42", S::kOk, S::kWrongType, S::kWrongType},
      {"int_as_whole_float", "1, 7.0", S::kOk, S::kWrongType, S::kWrongType},
      {"int_beyond_32_bits", "1, 9999999999", S::kOutOfRange, S::kWrongType, S::kWrongType},
      {"int_with_fraction", "1, 7.5", S::kUnreadable, S::kUnreadable, S::kUnreadable},
      {"int_as_text", "1, '12'", S::kUnreadable, S::kUnreadable, S::kUnreadable},
      {"float_as_int", "2, 3", S::kWrongType, S::kOk, S::kWrongType},
      {"float_beyond_float", "2, 1e300", S::kUnreadable, S::kUnreadable, S::kUnreadable},
      {"text_as_blob", "3, x'616263'", S::kWrongType, S::kWrongType, S::kOk},
      {"text_null", "3, NULL", S::kWrongType, S::kWrongType, S::kOk},
      {"text_as_number", "3, 42", S::kUnreadable, S::kUnreadable, S::kUnreadable},
      {"unknown_code", "9, 'x'", S::kUnreadable, S::kUnreadable, S::kUnreadable},
      {"code_as_text", "'string', 'x'", S::kUnreadable, S::kUnreadable, S::kUnreadable},
  };
  { ASSERT_TRUE(OpenOrFail(DbPath())); }
  auto rowOf = [&](const std::string& key) {
    sqlite3* db = nullptr;
    sqlite3_open(DbPath().string().c_str(), &db);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, "SELECT quote(type) || ' ' || quote(value) FROM preferences WHERE key = ?1", -1, &s,
                       nullptr);
    sqlite3_bind_text(s, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    std::string out = sqlite3_step(s) == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(s, 0)) : "";
    sqlite3_finalize(s);
    sqlite3_close(db);
    return out;
  };
  {
    OtherProgram other(DbPath());
    for (const Row& r : rows) {
      const std::string sql = std::string("INSERT INTO preferences VALUES ('") + r.key + "', " + r.sql + ")";
      other.Exec(sql.c_str());
    }
  }
  std::vector<std::string> before;
  for (const Row& r : rows) before.push_back(rowOf(r.key));

  LogCapture log;
  {
    auto prefs = OpenOrFail(DbPath());
    ASSERT_TRUE(prefs);
    for (const Row& r : rows) {
      SCOPED_TRACE(r.key);
      EXPECT_TRUE(prefs->HasKey(r.key));
      EXPECT_EQ(prefs->ReadInt(r.key).status, r.asInt);
      EXPECT_EQ(prefs->ReadFloat(r.key).status, r.asFloat);
      EXPECT_EQ(prefs->ReadString(r.key).status, r.asText);
    }
    EXPECT_EQ(prefs->GetInt("int_as_whole_float"), 7);
    EXPECT_EQ(prefs->GetInt("int_beyond_32_bits", -1), -1);
    EXPECT_EQ(prefs->GetFloat("float_as_int"), 3.f);
    EXPECT_EQ(prefs->GetString("text_as_blob"), "abc");
    EXPECT_EQ(prefs->ReadInt("int_beyond_32_bits").stored, "the integer 9999999999, beyond this version's range");
    // Nothing was written by opening and reading.
    for (size_t i = 0; i < std::size(rows); ++i) EXPECT_EQ(rowOf(rows[i].key), before[i]) << rows[i].key;

    // Writing over every key, and deleting one: the unreadable rows go aside first.
    for (const Row& r : rows) prefs->SetInt(r.key, 1);
    prefs->DeleteKey("int_with_fraction");
    prefs->SetInt("unknown_code", 2);  // kept once, not again
  }
  auto prefs = OpenOrFail(DbPath());
  ASSERT_TRUE(prefs);
  for (size_t i = 0; i < std::size(rows); ++i) {
    const Row& r = rows[i];
    SCOPED_TRACE(r.key);
    const std::string backup = std::string(r.key) + ".unreadable";
    if (r.asInt == S::kUnreadable || r.asInt == S::kOutOfRange) {
      EXPECT_EQ(rowOf(backup), before[i]) << "the row was not kept as it was";
      EXPECT_TRUE(log.Contains(LogLevel::Error, "'" + backup + "'"));
    } else {
      EXPECT_FALSE(prefs->HasKey(backup));
    }
    EXPECT_FALSE(prefs->HasKey(backup + ".2"));
  }
  EXPECT_FALSE(prefs->HasKey("int_with_fraction"));
  EXPECT_EQ(prefs->GetInt("unknown_code"), 2);
  EXPECT_EQ(prefs->GetInt("int"), 1);
}

// Caps the size any file of this process may grow to: writes past it fail as
// on a full disk. With a cap of 1 byte every commit is refused, since the WAL
// only grows between checkpoints.
class FileSizeCap {
 public:
  explicit FileSizeCap(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    savedHandler_ = signal(SIGXFSZ, SIG_IGN);
    rlimit cap = saved_;
    cap.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &cap);
  }
  ~FileSizeCap() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    signal(SIGXFSZ, savedHandler_);
  }

 private:
  rlimit saved_{};
  sighandler_t savedHandler_;
};

TEST_F(SqlitePreferencesTest, RefusedWriteKeepsTheValueLogsOnlyTheKeyAndSaveRetries) {
  auto prefs = OpenOrFail(DbPath());
  ASSERT_TRUE(prefs);
  prefs->SetString("record", "old");
  prefs->SetInt("gone", 1);
  const std::string secret = "secret-token:" + LargeText() + LargeText();

  LogCapture log;
  {
    FileSizeCap cap(1);
    prefs->SetString("record", secret);
    prefs->DeleteKey("gone");
  }
  EXPECT_TRUE(prefs->GetString("record") == secret) << "the game must go on with the new value";
  EXPECT_FALSE(prefs->HasKey("gone"));
  ASSERT_EQ(log.Count(LogLevel::Error), 2);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "'record'"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "'gone'"));
  EXPECT_FALSE(log.Contains("secret-token")) << "a value reached the log";

  {
    auto disk = OpenOrFail(DbPath());
    ASSERT_TRUE(disk);
    EXPECT_EQ(disk->GetString("record"), "old") << "the refused write left the disk as it was";
    EXPECT_TRUE(disk->HasKey("gone"));
  }
  prefs->Save();
  EXPECT_EQ(log.Count(LogLevel::Error), 2);
  auto disk = OpenOrFail(DbPath());
  ASSERT_TRUE(disk);
  EXPECT_TRUE(disk->GetString("record") == secret) << "Save did not store the refused write";
  EXPECT_FALSE(disk->HasKey("gone"));
}

// Records saved on a timer often write what their row already holds: such a
// write commits nothing. A row that is behind its value (its write was
// refused) is written again by the same value.
TEST_F(SqlitePreferencesTest, AWriteOfTheStoredValueCommitsNothingUnlessTheRowIsBehind) {
  auto prefs = OpenOrFail(DbPath());
  ASSERT_TRUE(prefs);
  prefs->SetString("record", "same");
  prefs->SetInt("counter", 3);
  const fs::path wal = DbPath().string() + "-wal";
  const auto size = fs::file_size(wal);
  prefs->SetString("record", "same");
  prefs->SetInt("counter", 3);
  EXPECT_EQ(fs::file_size(wal), size) << "an unchanged value was committed";
  prefs->SetInt("counter", 4);
  EXPECT_GT(fs::file_size(wal), size);

  const std::string big = LargeText();
  LogCapture log;
  {
    FileSizeCap cap(1);
    prefs->SetString("record", big);
  }
  ASSERT_EQ(log.Count(LogLevel::Error), 1);
  prefs->SetString("record", big);  // the disk takes writes again
  auto disk = OpenOrFail(DbPath());
  ASSERT_TRUE(disk);
  EXPECT_TRUE(disk->GetString("record") == big) << "the row stayed behind its value";
  EXPECT_EQ(disk->GetInt("counter"), 4);
}

TEST_F(SqlitePreferencesTest, RefusedDeleteAllIsRetriedBySave) {
  auto prefs = OpenOrFail(DbPath());
  ASSERT_TRUE(prefs);
  for (const Case& c : Cases()) Put(*prefs, c);

  LogCapture log;
  {
    FileSizeCap cap(1);
    prefs->DeleteAll();
    prefs->SetInt("after", 1);
  }
  EXPECT_EQ(log.Count(LogLevel::Error), 2);
  EXPECT_FALSE(prefs->HasKey("int"));
  EXPECT_EQ(prefs->GetInt("after"), 1);

  prefs->Save();
  auto disk = OpenOrFail(DbPath());
  ASSERT_TRUE(disk);
  for (const Case& c : Cases()) ExpectAbsent(*disk, c.key);
  EXPECT_EQ(disk->GetInt("after"), 1);
}

}  // namespace
}  // namespace fw
