#pragma once
// Loading a record that a first start creates: the store is asked for the key;
// with nothing stored the create command saves the defaults, which are then
// read back the same way, so a first start and a later one take one path.
#include <functional>
#include <memory>
#include <string>

#include "frame/commands/command.h"
#include "meta/persistence.h"
#include "meta/storage.h"

namespace fw {

class LoadOrCreateRecordCommand : public AbstractCommand {
 public:
  using CreateCommand = std::function<std::shared_ptr<ICommand>()>;
  LoadOrCreateRecordCommand(IStorage& storage, IPersistence& record, std::string key,
                            CreateCommand create)
      : storage_(storage), record_(record), key_(std::move(key)), create_(std::move(create)) {}
  // Loads the stored record; with none stored (or an empty text) the create
  // command runs first. A stored text that cannot be read completes false,
  // the store keeping it aside.
  void Execute() override;

 private:
  bool LoadStored();

  IStorage& storage_;
  IPersistence& record_;
  std::string key_;
  CreateCommand create_;
  std::shared_ptr<ICommand> creating_;
  ICommand::ListenerToken createToken_ = 0;
};

}  // namespace fw
