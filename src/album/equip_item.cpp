/*
 * Swaps the equipped item and saves the user before the signal tells listeners of it.
 */
#include "album/equip_item.h"

namespace fw {

void EquipItemAlbumCommand::Execute() {
  user_.UnequipItem(oldEquippedItemId_);
  user_.EquipItem(newEquippedItemId_);
  storage_.Save(user_, "User");
  signals_.Fire(EquipItemSignal{oldEquippedItemId_, newEquippedItemId_});
  OnCompleted(true);
}

}  // namespace fw
