#pragma once
// Equipping an owned item in place of another, as the album and the
// workshop's character hand-out do it: the change is saved at once and told
// on the signal bus.
#include <memory>
#include <string>

#include "engine/reactive/signal_bus.h"
#include "frame/commands/command.h"
#include "meta/storage.h"
#include "meta/user.h"

namespace fw {

struct EquipItemSignal {
  std::string oldItemId;  // may be empty: nothing was unequipped
  std::string newItemId;
};

class EquipItemAlbumCommand : public AbstractCommand {
 public:
  struct Factory {
    IStorage* storage = nullptr;
    User* user = nullptr;
    SignalBus* signals = nullptr;
    explicit operator bool() const { return storage && user && signals; }
    std::shared_ptr<EquipItemAlbumCommand> Create(std::string param1, std::string param2) const {
      return std::make_shared<EquipItemAlbumCommand>(*storage, *user, *signals, std::move(param1),
                                                     std::move(param2));
    }
  };

  EquipItemAlbumCommand(IStorage& storage, User& user, SignalBus& signals, std::string oldEquippedItemId,
                        std::string newEquippedItemId)
      : storage_(storage),
        user_(user),
        signals_(signals),
        oldEquippedItemId_(std::move(oldEquippedItemId)),
        newEquippedItemId_(std::move(newEquippedItemId)) {}

  // Unequips the old id, equips the new one, saves the player under "User",
  // fires EquipItemSignal, completes with true. Callers pass the equipped
  // item of the same class as the old id: that keeps one equipped per kind.
  void Execute() override;
  std::string ToString() const override {
    return "EquipItemAlbumCommand(" + oldEquippedItemId_ + " -> " + newEquippedItemId_ + ")";
  }

 private:
  IStorage& storage_;
  User& user_;
  SignalBus& signals_;
  std::string oldEquippedItemId_;
  std::string newEquippedItemId_;
};

}  // namespace fw
