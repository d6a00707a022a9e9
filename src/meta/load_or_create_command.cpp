/*
 * Loads a stored record, running the create command first when the key holds nothing, and
 * completes with the outcome.
 */
#include "meta/load_or_create_command.h"

namespace fw {

bool LoadOrCreateRecordCommand::LoadStored() {
  bool loaded = false;
  // The result is returned right after Subscribe, so the store has to deliver it during that call.
  storage_.Load(record_, key_).Subscribe([&](bool result) { loaded = result; });
  return loaded;
}

void LoadOrCreateRecordCommand::Execute() {
  auto self = shared_from_this();  // a listener may drop the last owner
  bool stored = false;
  storage_.HasProperty(key_).Subscribe([&](bool has) { stored = has; });
  if (stored) {
    OnCompleted(LoadStored());
    return;
  }
  creating_ = create_();
  // Listening starts before Execute, so a create command that finishes at once is still heard.
  createToken_ = creating_->AddCompleted([this](ICommand& command, bool result) {
    auto keep = shared_from_this();
    command.RemoveCompleted(createToken_);
    OnCompleted(result && LoadStored());
  });
  creating_->Execute();
}

}  // namespace fw
