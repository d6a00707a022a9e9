#pragma once
// The commands that load, create and save the player record under "User".
// Each gets the shared store and the shared player at construction; one
// SaveUserCommand may be executed any number of times.
#include <functional>
#include <memory>
#include <string>

#include "frame/commands/command.h"
#include "meta/storage.h"
#include "meta/user.h"

namespace fw {

class CreateNewUserCommand : public AbstractCommand {
 public:
  struct Factory {
    IStorage* storage = nullptr;
    User* user = nullptr;
    std::shared_ptr<CreateNewUserCommand> Create() const {
      return std::make_shared<CreateNewUserCommand>(*storage, *user);
    }
  };
  CreateNewUserCommand(IStorage& storage, User& user) : _storage(storage), _user(user) {}
  // Installs a new player (id "TestUserId", coins and crystals at 0) and saves it.
  void Execute() override;
  std::string ToString() const override { return "CreateNewUserCommand"; }

 private:
  IStorage& _storage;
  User& _user;
};

class LoadUserCommand : public AbstractCommand {
 public:
  static constexpr const char* USER_KEY = "User";

  struct Factory {
    IStorage* storage = nullptr;
    User* user = nullptr;
    CreateNewUserCommand::Factory createUserCommandFactory;
    std::shared_ptr<LoadUserCommand> Create() const {
      return std::make_shared<LoadUserCommand>(*storage, *user, createUserCommandFactory);
    }
  };
  LoadUserCommand(IStorage& storage, User& user, CreateNewUserCommand::Factory createUserCommandFactory)
      : _storage(storage), _user(user), _createUserCommandFactory(std::move(createUserCommandFactory)) {}
  // Loads the stored player, first creating and saving a new one when none is
  // stored. A stored record that cannot be read (the store keeps its text
  // aside) is replaced by a new player in the same way, so the game starts.
  void Execute() override;
  std::string ToString() const override { return "LoadUserCommand"; }

 private:
  void CreateThenLoad();
  bool LoadStored();

  IStorage& _storage;
  User& _user;
  CreateNewUserCommand::Factory _createUserCommandFactory;
  std::shared_ptr<CreateNewUserCommand> create_;
  ICommand::ListenerToken createToken_ = 0;
};

class SaveUserCommand : public AbstractCommand {
 public:
  struct Factory {
    IStorage* storage = nullptr;
    User* user = nullptr;
    std::shared_ptr<SaveUserCommand> Create() const { return std::make_shared<SaveUserCommand>(*storage, *user); }
  };
  SaveUserCommand(IStorage& storage, User& user) : _storage(storage), _user(user) {}
  void Execute() override;
  std::string ToString() const override { return "SaveUserCommand"; }

 private:
  IStorage& _storage;
  User& _user;
};

}  // namespace fw
