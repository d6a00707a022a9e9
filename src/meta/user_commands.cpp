#include "meta/user_commands.h"

#include "engine/log/log.h"
#include "meta/currency.h"

namespace fw {

void CreateNewUserCommand::Execute() {
  auto coins = std::make_shared<CoinsCurrency>();
  coins->SetValue(0);
  coins->SetId("Coins");
  auto crystals = std::make_shared<CrystalsCurrency>();
  crystals->SetValue(0);
  crystals->SetId("Crystals");
  auto model = std::make_shared<UserModel>();
  model->Id = "TestUserId";
  model->Items = {coins, crystals};
  _user.SetUserModel(std::move(model));
  _storage.Save(_user, "User");
  OnCompleted(true);
}

bool LoadUserCommand::LoadStored() {
  bool loaded = false;
  _storage.Load(_user, USER_KEY).Subscribe([&](bool result) { loaded = result; });
  return loaded;
}

void LoadUserCommand::Execute() {
  auto self = shared_from_this();  // a listener may drop the last owner
  bool stored = false;
  _storage.HasProperty(USER_KEY).Subscribe([&](bool has) { stored = has; });
  if (!stored) {
    CreateThenLoad();
    return;
  }
  if (LoadStored()) {
    OnCompleted(true);
    return;
  }
  // The store has kept the unreadable text under its backup key; going on
  // with a new player beats a game that cannot start.
  Log::Error("LoadUserCommand: the stored player cannot be read; starting with a new player");
  CreateThenLoad();
}

void LoadUserCommand::CreateThenLoad() {
  create_ = _createUserCommandFactory.Create();
  createToken_ = create_->AddCompleted([this](ICommand& command, bool result) {
    auto self = shared_from_this();
    command.RemoveCompleted(createToken_);
    if (!result) {
      OnCompleted(false);
      return;
    }
    OnCompleted(LoadStored());
  });
  create_->Execute();
}

void SaveUserCommand::Execute() {
  _storage.Save(_user, "User");
  OnCompleted(true);
}

}  // namespace fw
