#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/log/log.h"
#include "engine/prefs/memory_preferences.h"
#include "engine/prefs/sqlite_preferences.h"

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

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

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

TEST_F(SqlitePreferencesTest, UnusablePathsGiveAClearErrorAndKeepTheFile) {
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

  struct BadPath {
    fs::path path;
    std::string reason;
  };
  const BadPath bad[] = {
      {dir / "folder.db", "is a folder"},
      {dir / "garbage.db", "not a readable database"},
      {damaged, "damaged"},
      {dir / "blocker" / "prefs.db", "cannot create its folder"},
      {"", "no database path"},
  };
  for (const BadPath& b : bad) {
    SCOPED_TRACE(b.path);
    std::string before = fs::is_regular_file(b.path) ? ReadFile(b.path) : "";
    std::string error;
    EXPECT_EQ(SqlitePreferences::Open(b.path.string(), &error), nullptr);
    EXPECT_NE(error.find(b.reason), std::string::npos) << error;
    EXPECT_NE(error.find(b.path.string()), std::string::npos) << error;
    if (!before.empty()) {
      EXPECT_TRUE(ReadFile(b.path) == before) << "the player's file changed";
    }
  }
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
