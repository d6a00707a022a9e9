#pragma once
// Commands: objects with one asynchronous operation that report, once,
// whether it succeeded. Macro commands run their children one after another
// (SequenceCommand) or all at once (ParallelCommand).
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/event.h"

namespace fw {

class ICommand;
using CommandPtr = std::shared_ptr<ICommand>;
// (command, result): result true means success.
using CommandListener = std::function<void(ICommand& command, bool result)>;

class ICommand : public std::enable_shared_from_this<ICommand> {
 public:
  using ListenerToken = Event<ICommand&, bool>::Token;
  virtual ~ICommand() = default;
  virtual ListenerToken AddCompleted(CommandListener listener) = 0;
  virtual void RemoveCompleted(ListenerToken& token) = 0;
  virtual void Execute() = 0;
  // How the command names itself in log lines.
  virtual std::string ToString() const = 0;
};

class AbstractCommand : public ICommand {
 public:
  ListenerToken AddCompleted(CommandListener listener) override { return Completed.Add(std::move(listener)); }
  void RemoveCompleted(ListenerToken& token) override { Completed.Remove(token); }

 protected:
  // Calls every listener with (this, result); with none it does nothing.
  void OnCompleted(bool result) { Completed(*this, result); }
  Event<ICommand&, bool> Completed;
};

enum class MacroCommandType : std::int32_t { Sequence = 0, Parallel = 1 };

class MacroCommand : public AbstractCommand {
 public:
  virtual void Add(CommandPtr command) = 0;
};

class SequenceCommand : public MacroCommand {
 public:
  struct Factory {
    std::shared_ptr<SequenceCommand> Create() const { return std::make_shared<SequenceCommand>(); }
  };
  // A child still running may outlive its sequence (a scene load holds
  // itself): it must not call back into a sequence that is gone.
  ~SequenceCommand() override;
  void Add(CommandPtr command) override;
  void Execute() override;
  std::string ToString() const override { return "SequenceCommand"; }

 private:
  void RunNext();
  std::deque<CommandPtr> _commands;
  CommandPtr current_;
  ListenerToken token_ = 0;
  bool advancing_ = false;  // inside RunNext: synchronous children loop, not recurse
  bool nextPending_ = false;
};

class ParallelCommand : public MacroCommand {
 public:
  struct Factory {
    std::shared_ptr<ParallelCommand> Create() const { return std::make_shared<ParallelCommand>(); }
  };
  ~ParallelCommand() override;  // as the sequence's
  void Add(CommandPtr command) override;
  void Execute() override;
  std::string ToString() const override { return "ParallelCommand"; }

 private:
  std::vector<CommandPtr> _commands;
  std::vector<std::pair<ICommand*, ListenerToken>> tokens_;
  bool failed_ = false;
};

class MacroCommandsFactory {
 public:
  virtual ~MacroCommandsFactory() = default;
  virtual std::shared_ptr<MacroCommand> Create(MacroCommandType commandType) const = 0;
};

class CustomMacroCommandsFactory final : public MacroCommandsFactory {
 public:
  CustomMacroCommandsFactory(SequenceCommand::Factory sequence = {}, ParallelCommand::Factory parallel = {})
      : _sequenceCommandFactory(sequence), _parallelCommandFactory(parallel) {}
  // Sequence or Parallel; any other value gives null.
  std::shared_ptr<MacroCommand> Create(MacroCommandType commandType) const override;

 private:
  SequenceCommand::Factory _sequenceCommandFactory;
  ParallelCommand::Factory _parallelCommandFactory;
};

// A command made of a function: it calls `done(result)` once, now or later.
class FunctionCommand : public AbstractCommand {
 public:
  using Body = std::function<void(std::function<void(bool)> done)>;
  FunctionCommand(std::string name, Body body) : name_(std::move(name)), body_(std::move(body)) {}
  void Execute() override;
  std::string ToString() const override { return name_; }

 private:
  std::string name_;
  Body body_;
};

}  // namespace fw
