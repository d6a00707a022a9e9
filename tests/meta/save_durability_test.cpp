#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <random>
#include <thread>

#include "engine/prefs/sqlite_preferences.h"
#include "engine/reactive/frame_timers.h"
#include "engine/time/clock.h"
#include "meta/storage.h"
#include "meta/user_commands.h"
#include "support/temp_dir.h"

namespace fw {
namespace {

// The player's store as the game builds it, over the preferences database.
struct Store {
  explicit Store(const std::string& path) : prefs(SqlitePreferences::Open(path, &error)) {}
  bool LoadUser() {
    bool result = false;
    auto command = loadFactory.Create();
    command->AddCompleted([&](ICommand&, bool r) { result = r; });
    command->Execute();
    return result;
  }
  std::string error;
  std::unique_ptr<SqlitePreferences> prefs;
  ManualClock clock;
  FrameTimers timers;
  ItemTypes itemTypes;
  Storage storage{*prefs, itemTypes};
  User user{clock, timers};
  CreateNewUserCommand::Factory createFactory{&storage, &user};
  LoadUserCommand::Factory loadFactory{&storage, &user, createFactory};
};

// The child: loads the player, then saves a higher fails count again and
// again, telling the parent each count once its save has returned.
[[noreturn]] void SaveLoop(const std::string& path, int reportFd) {
  Store store(path);
  if (!store.prefs || !store.LoadUser()) _exit(3);
  SaveUserCommand save(store.storage, store.user);
  for (;;) {
    std::int32_t next = store.user.UserModel().FailsCount + 1;
    store.user.UserModel().FailsCount = next;
    save.Execute();
    if (write(reportFd, &next, sizeof next) != sizeof next) _exit(4);
  }
}

// Kills the save loop at random points: every time, the record must read back
// whole and hold the last save that had returned (or the one in flight, when
// the kill came after its commit but before its report).
TEST(SaveDurabilityTest, KillingASaveLoopNeverLeavesAnUnreadableOrOlderRecord) {
  test::TempDir dir;
  const std::string path = (dir.path() / "preferences.db").string();
  std::mt19937 rng(20261223);
  std::uniform_int_distribution<int> pauseUs(0, 4000);
  std::int32_t expected = 0;  // the count stored by the end of the last round
  int killsMidLoop = 0;
  for (int round = 0; round < 200; ++round) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(fds[0]);
      SaveLoop(path, fds[1]);
    }
    close(fds[1]);
    // Odd rounds strike at any point from the start (opening, loading or
    // creating the player included); even rounds once the loop is saving.
    std::int32_t reported = -1;
    std::int32_t value = 0;
    if (round % 2 == 0 && read(fds[0], &value, sizeof value) == sizeof value) reported = value;
    std::this_thread::sleep_for(std::chrono::microseconds(pauseUs(rng)));
    kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the save loop stopped by itself: " << status;
    while (read(fds[0], &value, sizeof value) == sizeof value) reported = value;
    close(fds[0]);

    Store after(path);
    ASSERT_TRUE(after.prefs) << after.error;
    ASSERT_TRUE(after.LoadUser()) << "round " << round;
    EXPECT_FALSE(after.prefs->HasKey("User.unreadable")) << "round " << round;
    const std::int32_t stored = after.user.UserModel().FailsCount;
    if (reported >= 0) {
      ++killsMidLoop;
      EXPECT_TRUE(stored == reported || stored == reported + 1)
          << "round " << round << ": stored " << stored << ", last returned save " << reported;
    } else {
      EXPECT_TRUE(stored == expected || stored == expected + 1) << "round " << round;
    }
    EXPECT_GE(stored, expected) << "round " << round << ": a completed save was lost";
    expected = stored;
  }
  EXPECT_GE(killsMidLoop, 100);
}

}  // namespace
}  // namespace fw
