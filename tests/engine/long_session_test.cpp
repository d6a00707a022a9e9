// What a long session leaves behind: journals kept for checks stay bounded
// while the counts callers act on stay exact, and handlers that are replaced
// or removed do not pile up.
#include <gtest/gtest.h>

#include <string>

#include "engine/animation/animator.h"
#include "engine/core/event.h"
#include "engine/core/world.h"
#include "engine/log/call_journal.h"

namespace fw {
namespace {

TEST(LongSessionTest, CallJournalKeepsTheLatestCallsAndCountsEveryOne) {
  CallJournal journal;
  const int n = static_cast<int>(CallJournal::kCountKeep) * 5 + 7;
  for (int i = 0; i < n; ++i) {
    journal.Record(i % 2 ? "Show" : "Hide(" + std::to_string(i) + ")");
    if (i % 10 == 0) journal.Record("Hide(true)");
  }
  EXPECT_EQ(journal.Count("Show"), n / 2);         // exact past the bound: the bot acts on it
  EXPECT_EQ(journal.Count("Hide(true)"), n / 10 + 1);  // with arguments, recorded all along: exact
  EXPECT_EQ(journal.Count("Hide(" + std::to_string(n - 1) + ")"), 1);
  EXPECT_EQ(journal.Count("Hide(0)"), 0);  // one of many, long ago: no longer counted
  EXPECT_GE(journal.calls().size(), CallJournal::kJournalKeep);
  EXPECT_LE(journal.calls().size(), 2 * CallJournal::kJournalKeep);
  EXPECT_EQ(journal.calls().back(), "Hide(" + std::to_string(n - 1) + ")");
  EXPECT_EQ(journal.calls()[journal.calls().size() - 2], "Show");
  journal.ClearJournal();
  EXPECT_EQ(journal.Count("Show"), 0);
  EXPECT_TRUE(journal.calls().empty());
}

TEST(LongSessionTest, AnimatorJournalIsBoundedAndTriggerCountsStayExact) {
  World world;
  Animator* animator = world.CreateObject("a")->AddComponent<Animator>();
  const int n = static_cast<int>(Animator::kJournalKeep) * 4 + 3;
  for (int i = 0; i < n; ++i) {
    animator->SetTrigger("Flash");
    animator->ResetTrigger("Flash");
  }
  animator->SetTrigger("Reset");
  EXPECT_EQ(animator->TriggerCount("Flash"), n);
  EXPECT_EQ(animator->TriggerCount("Reset"), 1);
  EXPECT_EQ(animator->TriggerCount("Never"), 0);
  const auto& journal = animator->journal();
  EXPECT_LE(journal.size(), 2 * Animator::kJournalKeep);
  ASSERT_GE(journal.size(), 2u);
  EXPECT_EQ(journal[journal.size() - 2], "reset:Flash");
  EXPECT_EQ(journal.back(), "trigger:Reset");
}

// An event's handler list only shrank when the event was raised; one whose
// handler is replaced at every bomb but seldom raised kept every old entry.
TEST(LongSessionTest, ReplacedAndRemovedHandlersDoNotPileUp) {
  Event<int> event;
  Event<int>::Token token = 0;
  int last = -1, calls = 0;
  for (int i = 0; i < 10000; ++i) event.Replace(token, [&last, &calls, i](int) {
    last = i;
    ++calls;
  });
  EXPECT_EQ(event.EntryCount(), 1u);
  event(1);
  EXPECT_EQ(last, 9999);
  EXPECT_EQ(calls, 1);
  event.Remove(token);
  EXPECT_EQ(event.EntryCount(), 0u);
  event(2);
  EXPECT_EQ(calls, 1);

  // Removing during an emission still spares the handlers still to come.
  Event<> e;
  Event<>::Token first = 0;
  int secondCalls = 0;
  first = e.Add([&] { e.Remove(first); });
  e.Add([&] { ++secondCalls; });
  e();
  e();
  EXPECT_EQ(secondCalls, 2);
  EXPECT_EQ(e.EntryCount(), 1u);
  e.Clear();
  e();
  EXPECT_EQ(secondCalls, 2);
}

}  // namespace
}  // namespace fw
