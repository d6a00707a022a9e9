/*
 * Wraps the storage calls, signals and scene loading of the periodic reward as commands that
 * report through OnCompleted. A loading run builds one sequence: the record is loaded, or first
 * created when the storage has none, and then the scenes follow. When the record had to be
 * created, the load finishes in the create command's listener.
 */
#include "periodic_reward/periodic_reward_commands.h"

#include "engine/log/log.h"

namespace fw {

void CreatePeriodicRewardCommand::Execute() {
  storage_.Save(reward_, key_);
  OnCompleted(true);
}

bool LoadPeriodicRewardCommand::LoadStored() {
  bool loaded = false;
  // The handler writes a local by reference, so the storage must answer before Subscribe returns.
  storage_.Load(reward_, Key).Subscribe([&](bool result) { loaded = result; });
  return loaded;
}

void LoadPeriodicRewardCommand::Execute() {
  auto self = shared_from_this();  // a listener may drop the last owner
  bool stored = false;
  storage_.HasProperty(Key).Subscribe([&](bool has) { stored = has; });
  if (stored) {
    OnCompleted(LoadStored());
    return;
  }
  create_ = createFactory_.Create(Key);
  // The token is stored before Execute below, so the listener can remove itself although the
  // create command completes inside that call.
  createToken_ = create_->AddCompleted([this](ICommand& command, bool result) {
    auto keep = shared_from_this();
    command.RemoveCompleted(createToken_);
    OnCompleted(result && LoadStored());
  });
  create_->Execute();
}

void SavePeriodicRewardCommand::Execute() {
  storage_.Save(reward_, Key);
  OnCompleted(true);
}

void ShowPeriodicRewardCommand::Execute() {
  signals_.Fire(ShowRewardSignal{show_});
  OnCompleted(true);
}

void OpenPeriodicRewardCommand::Execute() {
  signals_.Fire(OpenRewardSignal{open_});
  OnCompleted(true);
}

void InitPeriodicRewardCommand::Execute() {
  sequence_ = factory_.macroCommandsFactory ? factory_.macroCommandsFactory->Create(MacroCommandType::Sequence)
                                            : nullptr;
  // The load factory's Create dereferences storage and reward, so both are checked before it is
  // called.
  if (!sequence_ || !factory_.loadFactory.storage || !factory_.loadFactory.reward) {
    OnCompleted(false);
    return;
  }
  // The record is in memory before any of the feature's scenes starts.
  sequence_->Add(factory_.loadFactory.Create());
  for (const SceneLoadingSettings& s : scenes_) sequence_->Add(factory_.loadSceneCommandFactory.Create(s));
  sequence_->AddCompleted([this](ICommand&, bool result) {
    auto self = shared_from_this();
    OnCompleted(result);
  });
  sequence_->Execute();
}

void LoadingPeriodicReward::Run() {
  last_ = factory_.Create(m_scenes);
  running_.push_back(last_);
  // The listener holds a bare pointer: a shared one would make the command own itself through its
  // own listener.
  InitPeriodicRewardCommand* raw = last_.get();
  last_->AddCompleted([this, raw](ICommand&, bool result) {
    if (!result) Log::Error("LoadingPeriodicReward: the periodic reward record or its scenes did not load");
    std::erase_if(running_,
                  [raw](const std::shared_ptr<InitPeriodicRewardCommand>& c) { return c.get() == raw; });
  });
  std::shared_ptr<InitPeriodicRewardCommand> keep = last_;  // it may report, and leave running_, at once
  keep->Execute();
}

}  // namespace fw
