/*
 * Checks when and how often commands report their result, for sequences, parallel groups and
 * function commands. Scripted children write each run into a shared trace and report either inside
 * Execute or when the test calls Finish, while a collecting listener keeps each result of the
 * command under test. Comparing the two shows which children were started and what the owner
 * heard. The listener has to be attached before Execute, because a command may report before that
 * call returns.
 */
#include <gtest/gtest.h>

#include "engine/log/log.h"
#include "frame/commands/command.h"

namespace fw {
namespace {

// A child that reports when told to (or at once when `sync` is set).
class StepCommand : public AbstractCommand {
 public:
  // The trace is borrowed and must outlive the command. An unset sync leaves the command pending
  // until Finish; true or false is the result reported before Execute returns.
  StepCommand(std::string name, std::vector<std::string>* trace, std::optional<bool> sync = std::nullopt)
      : name_(std::move(name)), trace_(trace), sync_(sync) {}
  void Execute() override {
    trace_->push_back("run " + name_);
    if (sync_) OnCompleted(*sync_);
  }
  // Reports on each call with no guard of its own, so a test can send a late or second report.
  void Finish(bool result) { OnCompleted(result); }
  std::string ToString() const override { return name_; }

 private:
  std::string name_;
  std::vector<std::string>* trace_;
  std::optional<bool> sync_;
};

struct Reports {
  std::vector<bool> results;
  // The listener holds this object's address, so it must neither move nor die before the command's
  // last report. Results are appended, not overwritten, so a double report shows as an extra
  // element.
  void Attach(ICommand& c) {
    c.AddCompleted([this](ICommand&, bool r) { results.push_back(r); });
  }
};

TEST(CommandTest, EmptyMacroCommandsReportTrueAtOnce) {
  CustomMacroCommandsFactory factory;
  for (auto type : {MacroCommandType::Sequence, MacroCommandType::Parallel}) {
    auto cmd = factory.Create(type);
    Reports r;
    r.Attach(*cmd);
    cmd->Execute();
    EXPECT_EQ(r.results, std::vector<bool>{true});
  }
  EXPECT_EQ(factory.Create(static_cast<MacroCommandType>(7)), nullptr);
}

TEST(CommandTest, SequenceRunsInOrderAndStopsAtTheFirstFailure) {
  std::vector<std::string> trace;
  auto seq = std::make_shared<SequenceCommand>();
  auto a = std::make_shared<StepCommand>("A", &trace);
  auto b = std::make_shared<StepCommand>("B", &trace);
  auto c = std::make_shared<StepCommand>("C", &trace);
  seq->Add(a);
  seq->Add(b);
  seq->Add(c);
  Reports r;
  r.Attach(*seq);
  LogCapture capture;
  seq->Execute();
  EXPECT_EQ(trace, std::vector<std::string>{"run A"});
  a->Finish(true);
  EXPECT_EQ(trace, (std::vector<std::string>{"run A", "run B"}));
  b->Finish(false);
  b->Finish(false);  // a second report of a child is not heard
  EXPECT_EQ(r.results, std::vector<bool>{false});
  EXPECT_EQ(trace.size(), 2u);  // C never runs
  EXPECT_EQ(capture.Texts(LogLevel::Error),
            std::vector<std::string>{"Error on execute command B. Sequence command failed."});
}

TEST(CommandTest, SynchronousChildrenAllRunInsideTheFirstExecute) {
  std::vector<std::string> trace;
  auto seq = std::make_shared<SequenceCommand>();
  for (int i = 0; i < 10000; ++i) seq->Add(std::make_shared<StepCommand>("S", &trace, true));
  Reports r;
  r.Attach(*seq);
  seq->Execute();  // deep chains of synchronous children must not nest calls
  EXPECT_EQ(trace.size(), 10000u);
  EXPECT_EQ(r.results, std::vector<bool>{true});
}

TEST(CommandTest, ParallelReportsFalseOnceAndTrueOnlyWhenAllSucceed) {
  std::vector<std::string> trace;
  auto par = std::make_shared<ParallelCommand>();
  auto a = std::make_shared<StepCommand>("A", &trace);
  auto b = std::make_shared<StepCommand>("B", &trace);
  auto c = std::make_shared<StepCommand>("C", &trace);
  par->Add(a);
  par->Add(b);
  par->Add(c);
  Reports r;
  r.Attach(*par);
  LogCapture capture;
  par->Execute();
  EXPECT_EQ(trace, (std::vector<std::string>{"run A", "run B", "run C"}));
  // B's failure settles the result at once. The later reports add nothing to it, but C's failure
  // is still logged: two errors, one result.
  b->Finish(false);
  a->Finish(true);
  c->Finish(false);  // logged, but the command has reported already
  EXPECT_EQ(r.results, std::vector<bool>{false});
  EXPECT_EQ(capture.Count(LogLevel::Error), 2);

  auto ok = std::make_shared<ParallelCommand>();
  auto x = std::make_shared<StepCommand>("X", &trace);
  ok->Add(x);
  // Y reports inside Execute while X is pending, so one success of two must not settle the result.
  ok->Add(std::make_shared<StepCommand>("Y", &trace, true));
  Reports r2;
  r2.Attach(*ok);
  ok->Execute();
  EXPECT_TRUE(r2.results.empty());
  x->Finish(true);
  EXPECT_EQ(r2.results, std::vector<bool>{true});
}

// The owner of a macro command may drop it while a child still runs (a
// loading scene unloaded while its scene load waits): the child's late report
// must reach nobody.
TEST(CommandTest, AMacroCommandDroppedWhileAChildRunsHearsNothingLater) {
  CustomMacroCommandsFactory factory;
  for (auto type : {MacroCommandType::Sequence, MacroCommandType::Parallel}) {
    std::vector<std::string> trace;
    auto a = std::make_shared<StepCommand>("A", &trace);
    auto b = std::make_shared<StepCommand>("B", &trace);
    // Declared outside the block, so a late callback would land in a live vector and fail the
    // check below.
    std::vector<bool> results;
    {
      std::shared_ptr<MacroCommand> macro = factory.Create(type);
      macro->Add(a);
      macro->Add(b);
      macro->AddCompleted([&](ICommand&, bool r) { results.push_back(r); });
      macro->Execute();
    }
    a->Finish(true);
    b->Finish(false);
    EXPECT_TRUE(results.empty());
  }
}

TEST(CommandTest, FunctionCommandReportsOnce) {
  auto cmd = std::make_shared<FunctionCommand>("Twice", [](std::function<void(bool)> done) {
    // Both callables are used, so a once-only flag held by value inside the function object would
    // be duplicated here and let the second report through.
    auto copy = done;
    done(true);
    copy(false);
  });
  Reports r;
  r.Attach(*cmd);
  cmd->Execute();
  EXPECT_EQ(r.results, std::vector<bool>{true});
}

}  // namespace
}  // namespace fw
