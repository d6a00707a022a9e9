#include "frame/commands/command.h"

#include <algorithm>

#include "engine/log/log.h"

namespace fw {

SequenceCommand::~SequenceCommand() {
  if (current_) current_->RemoveCompleted(token_);
}

void SequenceCommand::Add(CommandPtr command) {
  if (command) _commands.push_back(std::move(command));
}

void SequenceCommand::Execute() { RunNext(); }

void SequenceCommand::RunNext() {
  // Children that complete inside their own Execute would otherwise nest one
  // call per child; the loop runs them one after another at the same depth.
  if (advancing_) {
    nextPending_ = true;
    return;
  }
  auto self = shared_from_this();  // a listener may drop the last owner
  advancing_ = true;
  do {
    nextPending_ = false;
    if (_commands.empty()) {
      advancing_ = false;
      OnCompleted(true);
      return;
    }
    current_ = std::move(_commands.front());
    _commands.pop_front();
    CommandPtr child = current_;
    token_ = child->AddCompleted([this](ICommand& c, bool result) {
      CommandPtr keep = current_;
      if (keep.get() != &c) return;
      keep->RemoveCompleted(token_);
      current_.reset();
      if (result) {
        RunNext();
        return;
      }
      Log::Errorf("Error on execute command {}. Sequence command failed.", c.ToString());
      _commands.clear();
      advancing_ = false;
      OnCompleted(false);
    });
    child->Execute();
  } while (nextPending_);
  advancing_ = false;
}

ParallelCommand::~ParallelCommand() {
  // Children still listed have not reported; the others are detached already.
  for (const CommandPtr& child : _commands)
    for (auto& [cmd, token] : tokens_)
      if (cmd == child.get()) child->RemoveCompleted(token);
}

void ParallelCommand::Add(CommandPtr command) {
  if (command) _commands.push_back(std::move(command));
}

void ParallelCommand::Execute() {
  if (_commands.empty()) {
    OnCompleted(true);
    return;
  }
  auto self = shared_from_this();
  const std::vector<CommandPtr> children = _commands;
  for (const CommandPtr& child : children) {
    ICommand* raw = child.get();
    tokens_.push_back({raw, 0});
    tokens_.back().second = child->AddCompleted([this, raw](ICommand& c, bool result) {
      auto self = shared_from_this();
      for (auto& [cmd, token] : tokens_)
        if (cmd == raw) raw->RemoveCompleted(token);
      if (!result) {
        Log::Errorf("Error on execute command {}. Parallel command failed.", c.ToString());
        // The command reports once: a second failure is logged, not reported.
        if (!failed_) {
          failed_ = true;
          OnCompleted(false);
        }
        return;
      }
      auto it = std::find_if(_commands.begin(), _commands.end(), [raw](const CommandPtr& p) { return p.get() == raw; });
      if (it == _commands.end()) return;
      _commands.erase(it);
      if (_commands.empty() && !failed_) OnCompleted(true);
    });
    child->Execute();  // the others run on even after a failure
  }
}

std::shared_ptr<MacroCommand> CustomMacroCommandsFactory::Create(MacroCommandType commandType) const {
  switch (commandType) {
    case MacroCommandType::Sequence: return _sequenceCommandFactory.Create();
    case MacroCommandType::Parallel: return _parallelCommandFactory.Create();
  }
  return nullptr;
}

void FunctionCommand::Execute() {
  auto self = shared_from_this();
  auto reported = std::make_shared<bool>(false);
  body_([this, self, reported](bool result) {
    if (*reported) return;  // the body may call back more than once
    *reported = true;
    OnCompleted(result);
  });
}

}  // namespace fw
