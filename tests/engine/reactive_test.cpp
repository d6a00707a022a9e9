/*
 * Drives disposable handles, reactive properties, subjects, operator chains, WhenAll, frame timers
 * and a signal bus by hand, with no threads and no real clock. Callbacks mostly append to a local
 * vector or bump a counter, and the test then compares the whole record, so order, count and value
 * are checked together. Many cases change the source from inside its own callback: disposing,
 * subscribing, emitting again or destroying it. Subscriptions stay alive after their returned
 * handle is dropped, which is why many calls ignore it; a handle is kept where the test disposes
 * it later. Timer tests move time only through Tick.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/log/log.h"
#include "engine/reactive/reactive.h"

namespace fw {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// ---------------------------------------------------------------- disposables

TEST(DisposableTest, DisposesOnceAndOnlyWhenAsked) {
  int calls = 0;
  {
    // The handle dies at the end of this block without Dispose being called, and the action must
    // not run. Tests below that drop the result of Subscribe rely on the same rule.
    Disposable forgotten = Disposable::Create([&] { ++calls; });
  }
  EXPECT_EQ(calls, 0) << "destroying an undisposed handle must not dispose it";

  Disposable a = Disposable::Create([&] { ++calls; });
  // Moving hands the action over: the source handle then reports itself disposed and its Dispose
  // does nothing, so the action still runs once, through b.
  Disposable b = std::move(a);
  EXPECT_TRUE(a.IsDisposed());
  a.Dispose();
  EXPECT_EQ(calls, 0);
  b.Dispose();
  b.Dispose();
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(b.IsDisposed());

  // An action that disposes its own handle again.
  Disposable self;
  // The lambda refers to the handle it is stored in, so self has to exist before the assignment.
  // The inner Dispose arrives while the action is still running; calls goes from 1 to 2 and not
  // further, which requires the handle to count as disposed before its action starts.
  self = Disposable::Create([&] {
    ++calls;
    self.Dispose();
  });
  self.Dispose();
  EXPECT_EQ(calls, 2);
}

TEST(DisposableTest, CompositeDisposesInOrderAndLateAddsAtOnce) {
  std::vector<int> order;
  CompositeDisposable c;
  for (int i = 0; i < 3; ++i) c.Add(Disposable::Create([&order, i] { order.push_back(i); }));
  // A member that adds another while the collection is being disposed.
  c.Add(Disposable::Create([&] { c.Add(Disposable::Create([&] { order.push_back(9); })); }));
  // Three numbered members plus the one that adds another. The extra member does not exist until
  // Dispose runs that fourth action; by then the collection is closing, so the newcomer is
  // disposed on the spot and logs 9 last.
  EXPECT_EQ(c.Count(), 4u);
  c.Dispose();
  EXPECT_THAT(order, ElementsAre(0, 1, 2, 9));
  EXPECT_TRUE(c.IsDisposed());

  Disposable::Create([&] { order.push_back(5); }).AddTo(c);
  EXPECT_THAT(order, ElementsAre(0, 1, 2, 9, 5)) << "adding after Dispose disposes at once";
  EXPECT_EQ(c.Count(), 0u);
  c.Dispose();
  EXPECT_EQ(order.size(), 5u);

  CompositeDisposable reusable;
  int cleared = 0;
  reusable.Add(Disposable::Create([&] { ++cleared; }));
  // Clear disposes the current member, bringing cleared to 1, but unlike Dispose it does not close
  // the collection. The second member therefore waits for the final Dispose instead of running
  // when it is added.
  reusable.Clear();
  reusable.Add(Disposable::Create([&] { ++cleared; }));
  EXPECT_EQ(cleared, 1) << "Clear leaves the collection open";
  EXPECT_FALSE(reusable.IsDisposed());
  reusable.Dispose();
  EXPECT_EQ(cleared, 2);
}

TEST(DisposableTest, SerialDisposesPreviousOnSet) {
  std::vector<std::string> log;
  SerialDisposable serial;
  serial.Set(Disposable::Create([&] { log.push_back("a"); }));
  serial.Set(Disposable::Create([&] { log.push_back("b"); }));
  EXPECT_THAT(log, ElementsAre("a"));
  serial.Dispose();
  // After Dispose the slot is closed, so a handle set now is disposed immediately, and "c" is
  // logged with no further call.
  serial.Set(Disposable::Create([&] { log.push_back("c"); }));
  EXPECT_THAT(log, ElementsAre("a", "b", "c"));
}

// ---------------------------------------------------------- reactive property

TEST(ReactivePropertyTest, DeliversCurrentValueFirstThenChangesOnly) {
  ReactiveProperty<int> prop(1);
  std::vector<int> seen;
  std::vector<int> changes;
  Disposable sub = prop.Subscribe([&](int v) { seen.push_back(v); });
  // This observer skips the value held at subscription, so its record is that of the first
  // observer without the leading 1.
  prop.SkipLatestValueOnSubscribe().Subscribe([&](int v) { changes.push_back(v); });
  EXPECT_THAT(seen, ElementsAre(1));

  // Setting 1 over 1 is silent, 2 notifies, the second 2 is silent, the forced 2 notifies although
  // nothing changed, and 3 notifies. That gives 2, 2, 3 after the initial 1.
  prop.SetValue(1);
  prop.SetValue(2);
  prop = 2;
  prop.SetValueAndForceNotify(2);
  prop = 3;
  EXPECT_THAT(seen, ElementsAre(1, 2, 2, 3));
  EXPECT_THAT(changes, ElementsAre(2, 2, 3));
  EXPECT_EQ(prop.Value(), 3);

  // Read through the view; a late subscriber gets the current value first.
  const IReadOnlyReactiveProperty<int>& view = prop;
  std::vector<int> late;
  view.AsObservable().Subscribe([&](int v) { late.push_back(v); });
  EXPECT_EQ(view.Value(), 3);
  EXPECT_THAT(late, ElementsAre(3));

  sub.Dispose();
  prop = 4;
  EXPECT_THAT(seen, ElementsAre(1, 2, 2, 3));
  EXPECT_THAT(late, ElementsAre(3, 4));
}

TEST(ReactivePropertyTest, DoubleChangeIsInequality) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    double initial;
    double set;
    bool notifies;
  };
  // Change is decided by plain inequality, with no tolerance. 0.0 and -0.0 compare equal, so
  // nothing is sent; 0.1 + 0.2 differs from 0.3 in its last bits, so it is. NaN is unequal even to
  // itself, so setting NaN over NaN notifies.
  const Case cases[] = {
      {1500.0, 1500.0, false}, {0.0, -0.0, false}, {0.0, 1e-300, true},
      {0.1 + 0.2, 0.3, true},  {nan, nan, true},   {1.0, nan, true},
  };
  for (const Case& c : cases) {
    ReactiveProperty<double> prop(c.initial);
    int calls = 0;
    prop.SkipLatestValueOnSubscribe().Subscribe([&](double) { ++calls; });
    prop.SetValue(c.set);
    EXPECT_EQ(calls, c.notifies ? 1 : 0) << c.initial << " -> " << c.set;
  }
}

TEST(ReactivePropertyTest, SetDuringNotificationLeavesEveryObserverOnCurrentValue) {
  ReactiveProperty<int> prop(0);
  std::vector<int> a;
  std::vector<int> b;
  prop.Subscribe([&](int v) {
    a.push_back(v);
    if (v == 1) prop = 2;  // e.g. a clamp
  });
  prop.Subscribe([&](int v) { b.push_back(v); });
  // The first observer receives 1 and sets 2 from inside its callback. That nested change delivers
  // 2 to both observers before the outer round gets to b, so the outer round must drop its
  // outdated 1.
  prop = 1;
  EXPECT_THAT(a, ElementsAre(0, 1, 2));
  EXPECT_THAT(b, ElementsAre(0, 2)) << "a stale 1 after 2 would leave b on the wrong value";

  // An observer that changes the value while it receives the current one.
  std::vector<int> c;
  // The property holds 2 here, so the callback sets 5 while Subscribe is still delivering the
  // initial value. The new observer must see 5 exactly once: neither missed because it is not
  // fully attached yet, nor repeated when Subscribe finishes.
  prop.Subscribe([&](int v) {
    c.push_back(v);
    if (v == 2) prop = 5;
  });
  EXPECT_THAT(c, ElementsAre(2, 5));
  EXPECT_EQ(b.back(), 5);
}

// -------------------------------------------------------------------- subject

TEST(SubjectTest, ObserversDisposingDuringOnNext) {
  Subject<int> subject;
  std::vector<std::string> log;
  Disposable self;
  Disposable later;
  subject.Subscribe([&](int v) {
    log.push_back("a" + std::to_string(v));
    if (v == 1) later.Dispose();  // an observer after this one
  });
  self = subject.Subscribe([&](int v) {
    log.push_back("b" + std::to_string(v));
    self.Dispose();
  });
  later = subject.Subscribe([&](int v) { log.push_back("c" + std::to_string(v)); });
  subject.Subscribe([&](int v) { log.push_back("d" + std::to_string(v)); });

  // In the first round a disposes c before its turn, so c logs nothing at all. Then b logs once
  // and removes itself, and d must still be reached although the list changed twice during the
  // walk. The second round finds only a and d.
  subject.OnNext(1);
  subject.OnNext(2);
  EXPECT_THAT(log, ElementsAre("a1", "b1", "d1", "a2", "d2"));
}

TEST(SubjectTest, SubscribingDuringOnNextStartsWithTheNextValue) {
  Subject<int> subject;
  std::vector<std::string> log;
  std::vector<Disposable> added;
  subject.Subscribe([&](int v) {
    log.push_back("outer" + std::to_string(v));
    if (added.size() < 2) {
      // The inner callback copies v because the outer parameter is gone by the time it runs; the
      // other captures are locals of the test. The size check stops the growth after two
      // additions, so the third value reaches the outer observer and both added ones.
      added.push_back(subject.Subscribe(
          [&, v](int w) { log.push_back(std::to_string(v) + ":" + std::to_string(w)); }));
    }
  });
  subject.OnNext(1);
  subject.OnNext(2);
  subject.OnNext(3);
  EXPECT_THAT(log, ElementsAre("outer1", "outer2", "1:2", "outer3", "1:3", "2:3"));
}

TEST(SubjectTest, CompletionAndLifetime) {
  auto subject = std::make_unique<Subject<int>>();
  std::vector<std::string> log;
  subject->Subscribe([&](int v) { log.push_back(std::to_string(v)); },
                     [&] { log.push_back("done"); });
  EXPECT_TRUE(subject->HasObservers());
  subject->OnNext(1);
  subject->OnCompleted();
  // Completion is final: this value and the second OnCompleted are ignored, and the observers have
  // been released. Someone who subscribes afterwards gets only the completion, at once.
  subject->OnNext(2);
  subject->OnCompleted();
  EXPECT_FALSE(subject->HasObservers());
  subject->Subscribe([&](int) { log.push_back("late value"); },
                     [&] { log.push_back("late done"); });
  EXPECT_THAT(log, ElementsAre("1", "done", "late done"));

  // An observer that destroys its subject mid-emission; the next one still runs.
  auto doomed = std::make_unique<Subject<int>>();
  Observable<int> copy = doomed->AsObservable();
  // The callback destroys the subject whose OnNext is still on the stack. The second observer must
  // nevertheless run, so the emission cannot depend on the Subject object staying alive.
  Disposable kept = doomed->Subscribe([&](int) { doomed.reset(); });
  int second = 0;
  doomed->Subscribe([&](int) { ++second; });
  doomed->OnNext(1);
  EXPECT_EQ(doomed, nullptr);
  EXPECT_EQ(second, 1);
  kept.Dispose();  // the subject is gone: a no-op
  int never = 0;
  // An observable taken from a subject that has since been destroyed yields neither a value nor a
  // completion, unlike a subject that completed normally.
  copy.Subscribe([&](int) { ++never; }, [&] { ++never; });
  EXPECT_EQ(never, 0);
}

// ------------------------------------------------------------------ operators

struct OperatorCase {
  const char* name;
  // Builds the chain under test on top of the source it is given, so each row can run against a
  // fresh Subject.
  std::function<Observable<int>(const Observable<int>&)> apply;
  std::vector<int> expected;
  bool completes_early;  // before the source completes
};

TEST(ObservableTest, OperatorTable) {
  // Each row is fed 1, 2, 2, 3, 1. DistinctUntilChanged compares only with the previous value, so
  // the final 1 passes again. Return(7) emits during Subscribe, which puts 7 first, and its
  // completion does not end the merge while the source is open. Take(0) completes without waiting
  // for any value.
  const OperatorCase cases[] = {
      {"Select",
       [](auto& o) { return o.Select([](int v) { return v * 10; }); },
       {10, 20, 20, 30, 10},
       false},
      {"Where", [](auto& o) { return o.Where([](int v) { return v != 2; }); }, {1, 3, 1}, false},
      {"Take(2)", [](auto& o) { return o.Take(2); }, {1, 2}, true},
      {"Take(0)", [](auto& o) { return o.Take(0); }, {}, true},
      {"First", [](auto& o) { return o.First(); }, {1}, true},
      {"Skip(3)", [](auto& o) { return o.Skip(3); }, {3, 1}, false},
      {"Skip(9)", [](auto& o) { return o.Skip(9); }, {}, false},
      {"DistinctUntilChanged",
       [](auto& o) { return o.DistinctUntilChanged(); },
       {1, 2, 3, 1},
       false},
      {"Merge(Return)",
       [](auto& o) { return o.Merge(Observable<int>::Return(7)); },
       {7, 1, 2, 2, 3, 1},
       false},
      {"Where.Select.Take",
       [](auto& o) {
         // Where leaves 2, 2, 3, Select negates them, and Take(2) completes on the second -2, so
         // the 3 never reaches the output.
         return o.Where([](int v) { return v >= 2; }).Select([](int v) { return -v; }).Take(2);
       },
       {-2, -2},
       true},
  };
  const std::vector<int> input = {1, 2, 2, 3, 1};
  for (const OperatorCase& c : cases) {
    SCOPED_TRACE(c.name);
    Subject<int> source;
    std::vector<int> out;
    bool completed = false;
    c.apply(source.AsObservable())
        .Subscribe([&](int v) { out.push_back(v); }, [&] { completed = true; });
    // The whole input is sent even to chains that complete early, so a value leaking through after
    // completion would show up in out.
    for (int v : input) source.OnNext(v);
    EXPECT_EQ(out, c.expected);
    EXPECT_EQ(completed, c.completes_early);
    EXPECT_EQ(source.HasObservers(), !c.completes_early)
        << "an early completion detaches from the source";
    source.OnCompleted();
    EXPECT_TRUE(completed);
  }
}

TEST(ObservableTest, SynchronousCompletionAndDisposalDetachFromSources) {
  // First on a property completes inside Subscribe; it must not stay subscribed.
  ReactiveProperty<int> prop(4);
  std::vector<int> firsts;
  prop.First().Subscribe([&](int v) { firsts.push_back(v); });
  // Skip(1) swallows the current value 4, so First waits for the change to 5 and records 500. The
  // later 6 must find no observer left.
  prop.Skip(1).First().Subscribe([&](int v) { firsts.push_back(v * 100); });
  prop = 5;
  prop = 6;
  EXPECT_THAT(firsts, ElementsAre(4, 500));
  EXPECT_FALSE(prop.HasObservers());

  // Disposing the end of a chain unsubscribes its start; disposing inside onNext stops at once.
  Subject<int> a;
  Subject<int> b;
  std::vector<int> merged;
  Disposable sub;
  // The callback disposes sub, which is therefore declared before the chain and assigned before
  // any value is sent. 0 arrives as 1, then 2 arrives as 3 and triggers the disposal, which has to
  // travel up through Select and Merge to both sources; the following 4 is not recorded.
  sub = a.Merge(b).Select([](int v) { return v + 1; }).Subscribe([&](int v) {
    merged.push_back(v);
    if (v == 3) sub.Dispose();
  });
  a.OnNext(0);
  b.OnNext(2);
  a.OnNext(4);
  EXPECT_THAT(merged, ElementsAre(1, 3));
  EXPECT_FALSE(a.HasObservers());
  EXPECT_FALSE(b.HasObservers());

  // Merge completes only when every source has.
  Subject<int> c;
  Subject<int> d;
  bool done = false;
  // A null value callback is accepted, since only the completion matters here.
  c.Merge(d).Subscribe(nullptr, [&] { done = true; });
  c.OnCompleted();
  EXPECT_FALSE(done);
  d.OnCompleted();
  EXPECT_TRUE(done);
}

TEST(ObservableTest, UndisposedChainIsFreedWithItsSource) {
  // Handles are only weak links: a chain nobody disposed must not keep itself
  // (and what its callbacks captured) alive once its source is gone.
  auto token = std::make_shared<int>(0);
  auto source = std::make_unique<Subject<int>>();
  // Nothing in this chain ends by itself: Never keeps the merge open and Take(5) sees a single
  // value. Destroying the source is thus the only thing that can release the callback and its copy
  // of token.
  Disposable kept = source->Merge(Observable<int>::Never())
                        .Where([](int v) { return v > 0; })
                        .Take(5)
                        .Subscribe([token](int v) { *token += v; });
  source->OnNext(2);
  EXPECT_EQ(*token, 2);
  // Only a lower bound is checked, because the number of copies of the callback held inside the
  // chain is not part of the contract.
  EXPECT_GT(token.use_count(), 1);
  source.reset();
  EXPECT_EQ(token.use_count(), 1);
  kept.Dispose();
}

// -------------------------------------------------------------------- WhenAll

TEST(WhenAllTest, UnitEmitsOnceAfterEveryCompletion) {
  Subject<Unit> a;
  Subject<Unit> b;
  int values = 0;
  int completions = 0;
  // Return is complete from the start, so the result waits on a and b. After b completes nothing
  // may be emitted; a then completes without having sent a value, and that still counts.
  Observable<Unit>::WhenAll({a, b, Observable<Unit>::Return(Unit{})})
      .Subscribe([&](Unit) { ++values; }, [&] { ++completions; });
  b.OnNext(Unit{});
  b.OnCompleted();  // in any order, with or without a value
  EXPECT_EQ(values, 0);
  a.OnCompleted();
  EXPECT_EQ(values, 1);
  EXPECT_EQ(completions, 1);

  values = completions = 0;
  Observable<Unit>::WhenAll({}).Subscribe([&](Unit) { ++values; }, [&] { ++completions; });
  EXPECT_EQ(values, 1) << "an empty list is done at once";
  EXPECT_EQ(completions, 1);
}

TEST(WhenAllTest, GathersLastValuesAndStopsOnDispose) {
  Subject<int> a;
  Subject<int> empty;
  std::vector<std::vector<int>> out;
  // Results follow the order of the list, not of completion: 9 is ready first but comes last. From
  // a only the latest value, 2, is kept, and a source that completes without a value contributes
  // 0.
  Observable<int>::WhenAll({a, empty, Observable<int>::Return(9)})
      .Subscribe([&](const std::vector<int>& v) { out.push_back(v); });
  a.OnNext(1);
  a.OnNext(2);
  a.OnCompleted();
  empty.OnCompleted();
  ASSERT_EQ(out.size(), 1u);
  EXPECT_THAT(out[0], ElementsAre(2, 0, 9));

  Subject<Unit> x;
  Subject<Unit> y;
  bool fired = false;
  Disposable wait = Observable<Unit>::WhenAll({x, y}).Subscribe([&](Unit) { fired = true; });
  x.OnCompleted();
  // One of the two sources is already complete. Disposing must also detach from the one still
  // pending, so that its completion cannot fire the result.
  wait.Dispose();
  EXPECT_FALSE(y.HasObservers());
  y.OnCompleted();
  EXPECT_FALSE(fired);
}

// ---------------------------------------------------------------- frame timers

class FrameTimersTest : public ::testing::Test {
 protected:
  // Ticks `n` frames of the given steps.
  void Run(int n, float scaled, float unscaled) {
    // Steps such as 0.25 and 0.125 are exact in binary, so repeated Ticks add up to 0.5 or 1.0
    // without rounding and the tests can name the exact frame in which a timer fires.
    for (int i = 0; i < n; ++i) timers.Tick(scaled, unscaled);
  }

  FrameTimers timers;
  std::vector<std::string> log;
};

TEST_F(FrameTimersTest, ScaledAndUnscaledClocks) {
  Timer(timers, 1.0f)
      .Subscribe([&](Unit) { log.push_back("scaled"); }, [&] { log.push_back("done"); });
  Timer(timers, 1.0f, /*ignore_time_scale=*/true).Subscribe([&](Unit) {
    log.push_back("unscaled");
  });
  timers.After(
      0.5f, [&] { log.push_back("after"); }, true);

  // Only the unscaled clock moves: it reaches 0.75, past the 0.5 second timer but short of the 1
  // second one, which fires on the fourth frame. The scaled timer has gathered nothing so far and
  // needs four more frames of 0.25.
  Run(3, 0.0f, 0.25f);  // paused game
  EXPECT_THAT(log, ElementsAre("after"));
  Run(1, 0.0f, 0.25f);
  EXPECT_THAT(log, ElementsAre("after", "unscaled"));
  Run(3, 0.25f, 0.25f);
  EXPECT_THAT(log, ElementsAre("after", "unscaled"));
  Run(1, 0.25f, 0.25f);
  EXPECT_THAT(log, ElementsAre("after", "unscaled", "scaled", "done"));
  EXPECT_EQ(timers.ActiveCount(), 0u);
}

TEST_F(FrameTimersTest, ZeroSecondTimerFiresOnNextTickEvenWhenCreatedInsideOne) {
  Timer(timers, 0.0f).Subscribe([&](Unit) {
    log.push_back("first");
    // Created during a Tick, this timer is already due but has to wait for the next one. If it ran
    // in the same Tick, a zero-delay callback that schedules itself again would keep that Tick
    // from ending.
    timers.After(0.0f, [&] { log.push_back("second"); });
  });
  EXPECT_THAT(log, IsEmpty());
  timers.Tick(0.0f, 0.0f);
  EXPECT_THAT(log, ElementsAre("first"));
  timers.Tick(0.0f, 0.0f);
  EXPECT_THAT(log, ElementsAre("first", "second"));
}

TEST_F(FrameTimersTest, IntervalEmitsEachPeriodOfALongFrameInOrder) {
  std::vector<long> ticks;
  Interval(timers, 0.25f).Subscribe([&](long i) { ticks.push_back(i); });
  // One long frame covers four periods of 0.25 and emits them one by one. After that, 0.125 is too
  // short and is carried over; another 0.125 completes index 4, and 0.5 yields 5 and 6.
  timers.Tick(1.0f, 1.0f);
  EXPECT_THAT(ticks, ElementsAre(0, 1, 2, 3));
  timers.Tick(0.125f, 0.125f);
  EXPECT_EQ(ticks.size(), 4u);
  timers.Tick(0.125f, 0.125f);
  timers.Tick(0.5f, 0.5f);
  EXPECT_THAT(ticks, ElementsAre(0, 1, 2, 3, 4, 5, 6));
}

TEST_F(FrameTimersTest, DisposalStopsTimersAlsoFromInsideCallbacks) {
  std::vector<long> ticks;
  Disposable interval;
  interval = Interval(timers, 0.25f).Subscribe([&](long i) {
    ticks.push_back(i);
    if (i == 1) interval.Dispose();  // mid long frame
  });
  Disposable victim;
  timers.After(0.5f, [&] {
    log.push_back("killer");
    victim.Dispose();  // due in this same Tick, later in the list
  });
  victim = timers.After(1.0f, [&] { log.push_back("victim"); });
  Disposable never = Timer(timers, 0.5f).Subscribe([&](Unit) { log.push_back("never"); });
  never.Dispose();

  // This frame is long enough for eight interval periods and for every timer above. The interval
  // stops after index 1, in the middle of its catch-up, and the victim is skipped although it is
  // already due.
  timers.Tick(2.0f, 2.0f);
  EXPECT_THAT(ticks, ElementsAre(0, 1));
  EXPECT_THAT(log, ElementsAre("killer"));
  EXPECT_EQ(timers.ActiveCount(), 0u);

  // Handles and observables outlive the timers without harm.
  auto owned = std::make_unique<FrameTimers>();
  Disposable orphan = owned->After(1.0f, [&] { log.push_back("orphan"); });
  // The observable is made while the timers exist but subscribed after they are destroyed; it must
  // then stay silent.
  Observable<Unit> late = Timer(*owned, 0.0f);
  owned.reset();
  orphan.Dispose();
  late.Subscribe([&](Unit) { log.push_back("late"); });
  EXPECT_THAT(log, ElementsAre("killer"));
}

TEST_F(FrameTimersTest, BadInputIsReportedAndHarmless) {
  // Created before the first bad call, so the error count below covers the set-up calls as well as
  // the Ticks.
  LogCapture capture;
  std::vector<long> ticks;
  timers.Every(0.0f, [&](long i) { ticks.push_back(i); });
  timers.After(std::nanf(""), [&] { log.push_back("nan delay"); });
  timers.After(-3.0f, [&] { log.push_back("negative delay"); });
  EXPECT_TRUE(timers.After(1.0f, nullptr).IsDisposed());
  // Shows whether a bad step moved the scaled clock: the nested Tick of one second would fire it
  // early, while an applied -5 or NaN would keep it from firing on the valid Tick at the end.
  Disposable slow = timers.After(1.0f, [&] { log.push_back("slow"); });
  timers.After(0.0f, [&] { timers.Tick(1.0f, 1.0f); });  // a Tick inside a Tick is refused

  timers.Tick(-5.0f, std::numeric_limits<float>::infinity());
  timers.Tick(std::nanf(""), 0.0f);
  EXPECT_THAT(ticks, ElementsAre(0, 1)) << "a zero period runs once per Tick, never without end";
  EXPECT_THAT(log, ElementsAre("nan delay", "negative delay"));
  EXPECT_EQ(capture.Count(LogLevel::Error), 7);
  timers.Tick(1.0f, 1.0f);
  EXPECT_THAT(log, ElementsAre("nan delay", "negative delay", "slow"));
}

// ------------------------------------------------------------------ signal bus

struct ScoreSignal {
  int value;
};
// Carries no data; its type alone decides which subscribers receive it.
struct OtherSignal {};

TEST(SignalBusTest, DeliversByTypeInSubscriptionOrder) {
  SignalBus bus;
  std::vector<std::string> log;
  // A signal without subscribers is dropped, not stored: the log below starts at a2.
  bus.Fire(ScoreSignal{1});  // nobody listens yet
  EXPECT_FALSE(bus.HasSubscribers<ScoreSignal>());
  bus.Subscribe<ScoreSignal>(
      [&](const ScoreSignal& s) { log.push_back("a" + std::to_string(s.value)); });
  bus.Subscribe<OtherSignal>([&](const OtherSignal&) { log.push_back("other"); });
  // The const is ignored when matching types, so this subscriber shares the list of the plain
  // ScoreSignal ones.
  Disposable b = bus.Subscribe<const ScoreSignal>(
      [&](const ScoreSignal& s) { log.push_back("b" + std::to_string(s.value)); });
  bus.Fire(ScoreSignal{2});
  bus.Fire<OtherSignal>();
  b.Dispose();
  bus.Fire(ScoreSignal{3});
  EXPECT_THAT(log, ElementsAre("a2", "b2", "other", "a3"));
  EXPECT_TRUE(bus.HasSubscribers<ScoreSignal>());
}

TEST(SignalBusTest, SubscribeUnsubscribeAndFireDuringFire) {
  auto bus = std::make_unique<SignalBus>();
  std::vector<std::string> log;
  Disposable self;
  Disposable later;
  std::vector<Disposable> added;
  // The callback goes on using its captures after disposing its own subscription, so the bus must
  // keep a running callback alive until it returns.
  self = bus->Subscribe<ScoreSignal>([&](const ScoreSignal& s) {
    log.push_back("self" + std::to_string(s.value));
    self.Dispose();
    later.Dispose();
    added.push_back(bus->Subscribe<ScoreSignal>(
        [&](const ScoreSignal& t) { log.push_back("new" + std::to_string(t.value)); }));
    // The nested Fire starts after the changes above, so it reaches "last" and then the new
    // subscriber, giving last11 and new11. Back in the outer Fire, "later" is skipped as disposed,
    // "last" gets 1, and the new subscriber is left out because it joined after that Fire began.
    bus->Fire(ScoreSignal{s.value + 10});  // nested
  });
  later = bus->Subscribe<ScoreSignal>([&](const ScoreSignal&) { log.push_back("later"); });
  bus->Subscribe<ScoreSignal>([&](const ScoreSignal& s) {
    log.push_back("last" + std::to_string(s.value));
    if (s.value == 2) bus.reset();  // the bus dies mid-Fire
  });
  bus->Fire(ScoreSignal{1});
  EXPECT_THAT(log, ElementsAre("self1", "last11", "new11", "last1"));

  log.clear();
  // "last" destroys the bus on the value 2, yet the subscriber after it still has to receive the
  // signal, so the list being walked must outlive the bus object.
  bus->Fire(ScoreSignal{2});
  EXPECT_EQ(bus, nullptr);
  EXPECT_THAT(log, ElementsAre("last2", "new2")) << "a Fire in progress finishes";
  for (Disposable& d : added) d.Dispose();  // after the bus: a no-op
}

}  // namespace
}  // namespace fw
