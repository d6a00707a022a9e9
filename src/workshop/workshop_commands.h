#pragma once
// The commands that load, create and save the workshop record under
// "Workshop", the one that loads it before the workshop's scenes, and the
// workshop's loading step.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "frame/commands/command.h"
#include "frame/loading/loading.h"
#include "meta/load_or_create_command.h"
#include "meta/storage.h"
#include "workshop/workshop.h"

namespace fw {

class CreateWorkshopCommand : public AbstractCommand {
 public:
  struct Factory {
    IStorage* storage = nullptr;
    Workshop* workshop = nullptr;
    std::shared_ptr<CreateWorkshopCommand> Create(std::string key) const {
      return std::make_shared<CreateWorkshopCommand>(std::move(key), *storage, *workshop);
    }
  };
  CreateWorkshopCommand(std::string key, IStorage& storage, Workshop& workshop)
      : key_(std::move(key)), storage_(storage), workshop_(workshop) {}
  // Saves the record the workshop holds (its defaults on a first start).
  void Execute() override;
  std::string ToString() const override { return "CreateWorkshopCommand"; }

 private:
  std::string key_;
  IStorage& storage_;
  Workshop& workshop_;
};

class LoadWorkshopCommand : public LoadOrCreateRecordCommand {
 public:
  static constexpr const char* Key = "Workshop";
  struct Factory {
    IStorage* storage = nullptr;
    Workshop* workshop = nullptr;
    CreateWorkshopCommand::Factory createWorkshopFactory;
    std::shared_ptr<LoadWorkshopCommand> Create() const {
      return std::make_shared<LoadWorkshopCommand>(*storage, *workshop, createWorkshopFactory);
    }
  };
  // With no record stored the default one is saved first.
  LoadWorkshopCommand(IStorage& storage, Workshop& workshop, CreateWorkshopCommand::Factory createWorkshopFactory)
      : LoadOrCreateRecordCommand(storage, workshop, Key,
                                  [create = std::move(createWorkshopFactory)] { return create.Create(Key); }) {}
  std::string ToString() const override { return "LoadWorkshopCommand"; }
};

class SaveWorkshopCommand : public AbstractCommand {
 public:
  static constexpr const char* Key = "Workshop";
  struct Factory {
    IStorage* storage = nullptr;
    Workshop* workshop = nullptr;
    std::shared_ptr<SaveWorkshopCommand> Create() const {
      return std::make_shared<SaveWorkshopCommand>(*storage, *workshop);
    }
  };
  SaveWorkshopCommand(IStorage& storage, Workshop& workshop) : storage_(storage), workshop_(workshop) {}
  // May be executed any number of times.
  void Execute() override;
  std::string ToString() const override { return "SaveWorkshopCommand"; }

 private:
  IStorage& storage_;
  Workshop& workshop_;
};

// The record load, then the workshop's scenes, as one sequence.
class InitWorkshopCommand : public AbstractCommand {
 public:
  struct Factory {
    const MacroCommandsFactory* macroCommandsFactory = nullptr;
    LoadWorkshopCommand::Factory loadWorkshopCommandFactory;
    LoadSceneCommand::Factory loadSceneCommandFactory;
    std::shared_ptr<InitWorkshopCommand> Create(std::vector<SceneLoadingSettings> scenes) const {
      return std::make_shared<InitWorkshopCommand>(*this, std::move(scenes));
    }
  };
  InitWorkshopCommand(const Factory& factory, std::vector<SceneLoadingSettings> scenes)
      : factory_(factory), scenes_(std::move(scenes)) {}
  void Execute() override;
  std::string ToString() const override { return "InitWorkshopCommand"; }

 private:
  Factory factory_;
  std::vector<SceneLoadingSettings> scenes_;
  std::shared_ptr<MacroCommand> sequence_;
};

// The workshop feature's loading step: the record, then its scenes.
class LoadingWorkshop : public Loading {
  FW_COMPONENT(LoadingWorkshop)
 public:
  void Initialize(InitWorkshopCommand::Factory factory) { factory_ = std::move(factory); }
  // Does not wait for the result.
  void Run() override;
  const std::shared_ptr<InitWorkshopCommand>& lastCommand() const { return last_; }

 private:
  InitWorkshopCommand::Factory factory_;
  std::shared_ptr<InitWorkshopCommand> last_;
  // Every run is kept until it reports, even when a later run replaced last_.
  std::vector<std::shared_ptr<InitWorkshopCommand>> running_;
};

}  // namespace fw
