#pragma once
// The commands of the periodic reward: load, create and save its record
// under "PeriodicReward", tell whether the reward may be displayed and
// whether its collect panel is open, load the record before the feature's
// scenes; and the feature's loading step.
#include <memory>
#include <string>
#include <vector>

#include "engine/reactive/signal_bus.h"
#include "frame/commands/command.h"
#include "frame/loading/loading.h"
#include "meta/storage.h"
#include "periodic_reward/periodic_reward.h"

namespace fw {

class CreatePeriodicRewardCommand : public AbstractCommand {
 public:
  struct Factory {
    IStorage* storage = nullptr;
    PeriodicReward* reward = nullptr;
    std::shared_ptr<CreatePeriodicRewardCommand> Create(std::string key) const {
      return std::make_shared<CreatePeriodicRewardCommand>(std::move(key), *storage, *reward);
    }
  };
  CreatePeriodicRewardCommand(std::string key, IStorage& storage, PeriodicReward& reward)
      : key_(std::move(key)), storage_(storage), reward_(reward) {}
  // Saves the record held now (its defaults on a first start).
  void Execute() override;
  std::string ToString() const override { return "CreatePeriodicRewardCommand"; }

 private:
  std::string key_;
  IStorage& storage_;
  PeriodicReward& reward_;
};

class LoadPeriodicRewardCommand : public AbstractCommand {
 public:
  static constexpr const char* Key = "PeriodicReward";
  struct Factory {
    IStorage* storage = nullptr;
    PeriodicReward* reward = nullptr;
    CreatePeriodicRewardCommand::Factory createFactory;
    std::shared_ptr<LoadPeriodicRewardCommand> Create() const {
      return std::make_shared<LoadPeriodicRewardCommand>(*storage, *reward, createFactory);
    }
  };
  LoadPeriodicRewardCommand(IStorage& storage, PeriodicReward& reward, CreatePeriodicRewardCommand::Factory create)
      : storage_(storage), reward_(reward), createFactory_(std::move(create)) {}
  // Loads the stored record; with none (or an empty text) the default is
  // saved first and read back the same way. An unreadable text completes
  // false, the store keeping it aside.
  void Execute() override;
  std::string ToString() const override { return "LoadPeriodicRewardCommand"; }

 private:
  bool LoadStored();
  IStorage& storage_;
  PeriodicReward& reward_;
  CreatePeriodicRewardCommand::Factory createFactory_;
  std::shared_ptr<CreatePeriodicRewardCommand> create_;
  ICommand::ListenerToken createToken_ = 0;
};

class SavePeriodicRewardCommand : public AbstractCommand {
 public:
  static constexpr const char* Key = "PeriodicReward";
  struct Factory {
    IStorage* storage = nullptr;
    PeriodicReward* reward = nullptr;
    std::shared_ptr<SavePeriodicRewardCommand> Create() const {
      return std::make_shared<SavePeriodicRewardCommand>(*storage, *reward);
    }
  };
  SavePeriodicRewardCommand(IStorage& storage, PeriodicReward& reward) : storage_(storage), reward_(reward) {}
  // May be executed any number of times.
  void Execute() override;
  std::string ToString() const override { return "SavePeriodicRewardCommand"; }

 private:
  IStorage& storage_;
  PeriodicReward& reward_;
};

// Fires ShowRewardSignal.
class ShowPeriodicRewardCommand : public AbstractCommand {
 public:
  struct Factory {
    SignalBus* signals = nullptr;
    std::shared_ptr<ShowPeriodicRewardCommand> Create(bool isShowReward) const {
      return std::make_shared<ShowPeriodicRewardCommand>(*signals, isShowReward);
    }
    explicit operator bool() const { return signals != nullptr; }
  };
  ShowPeriodicRewardCommand(SignalBus& signals, bool isShowReward) : signals_(signals), show_(isShowReward) {}
  void Execute() override;
  std::string ToString() const override { return "ShowPeriodicRewardCommand"; }

 private:
  SignalBus& signals_;
  bool show_;
};

// Fires OpenRewardSignal.
class OpenPeriodicRewardCommand : public AbstractCommand {
 public:
  struct Factory {
    SignalBus* signals = nullptr;
    std::shared_ptr<OpenPeriodicRewardCommand> Create(bool isOpening) const {
      return std::make_shared<OpenPeriodicRewardCommand>(*signals, isOpening);
    }
    explicit operator bool() const { return signals != nullptr; }
  };
  OpenPeriodicRewardCommand(SignalBus& signals, bool isOpening) : signals_(signals), open_(isOpening) {}
  void Execute() override;
  std::string ToString() const override { return "OpenPeriodicRewardCommand"; }

 private:
  SignalBus& signals_;
  bool open_;
};

// The record load, then the feature's scenes, as one sequence.
class InitPeriodicRewardCommand : public AbstractCommand {
 public:
  struct Factory {
    const MacroCommandsFactory* macroCommandsFactory = nullptr;
    LoadPeriodicRewardCommand::Factory loadFactory;
    LoadSceneCommand::Factory loadSceneCommandFactory;
    std::shared_ptr<InitPeriodicRewardCommand> Create(std::vector<SceneLoadingSettings> scenes) const {
      return std::make_shared<InitPeriodicRewardCommand>(*this, std::move(scenes));
    }
  };
  InitPeriodicRewardCommand(const Factory& factory, std::vector<SceneLoadingSettings> scenes)
      : factory_(factory), scenes_(std::move(scenes)) {}
  void Execute() override;
  std::string ToString() const override { return "InitPeriodicRewardCommand"; }

 private:
  Factory factory_;
  std::vector<SceneLoadingSettings> scenes_;
  std::shared_ptr<MacroCommand> sequence_;
};

// The feature's loading step: the record, then its scenes.
class LoadingPeriodicReward : public Loading {
  FW_COMPONENT(LoadingPeriodicReward)
 public:
  void Initialize(InitPeriodicRewardCommand::Factory factory) { factory_ = std::move(factory); }
  // Does not wait for the result.
  void Run() override;
  const std::shared_ptr<InitPeriodicRewardCommand>& lastCommand() const { return last_; }

 private:
  InitPeriodicRewardCommand::Factory factory_;
  std::shared_ptr<InitPeriodicRewardCommand> last_;
  // Every run is kept until it reports, even when a later run replaced last_.
  std::vector<std::shared_ptr<InitPeriodicRewardCommand>> running_;
};

}  // namespace fw
