/*
 * Runs the workshop's save and load steps as commands that report through OnCompleted.
 * InitWorkshopCommand chains the record load and one load per scene into a single sequence and
 * passes its result on. LoadingWorkshop starts such a command without waiting and keeps it in
 * running_ until it reports.
 */
#include "workshop/workshop_commands.h"

#include "engine/log/log.h"

namespace fw {

void CreateWorkshopCommand::Execute() {
  storage_.Save(workshop_, key_);
  OnCompleted(true);
}

void SaveWorkshopCommand::Execute() {
  storage_.Save(workshop_, Key);
  OnCompleted(true);
}

void InitWorkshopCommand::Execute() {
  sequence_ = factory_.macroCommandsFactory ? factory_.macroCommandsFactory->Create(MacroCommandType::Sequence)
                                            : nullptr;
  if (!sequence_ || !factory_.loadWorkshopCommandFactory.storage) {
    OnCompleted(false);
    return;
  }
  // The record is in memory before any workshop scene starts.
  sequence_->Add(factory_.loadWorkshopCommandFactory.Create());
  for (const SceneLoadingSettings& s : scenes_) sequence_->Add(factory_.loadSceneCommandFactory.Create(s));
  sequence_->AddCompleted([this](ICommand&, bool result) {
    // A handler of OnCompleted may drop the last pointer to this command; self holds it until the
    // call returns.
    auto self = shared_from_this();
    OnCompleted(result);
  });
  sequence_->Execute();
}

void LoadingWorkshop::Run() {
  last_ = factory_.Create(m_scenes);
  running_.push_back(last_);
  InitWorkshopCommand* raw = last_.get();
  // The handler captures a raw pointer, since a shared one stored in the command's own handler
  // would keep the command alive in a cycle.
  last_->AddCompleted([this, raw](ICommand&, bool result) {
    if (!result) Log::Error("LoadingWorkshop: the workshop record or its scenes did not load");
    std::erase_if(running_, [raw](const std::shared_ptr<InitWorkshopCommand>& c) { return c.get() == raw; });
  });
  std::shared_ptr<InitWorkshopCommand> keep = last_;  // it may report, and leave running_, at once
  keep->Execute();
}

}  // namespace fw
