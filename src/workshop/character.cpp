/*
 * Saves and loads the character's own fields, and hands a character to the player as a gift. The
 * gift configuration passes out its shared template item, which the applier adds to the player,
 * equips in place of the current character and then saves.
 */
#include "workshop/character.h"

#include <fmt/format.h>

#include "engine/log/log.h"

namespace fw {

// Returning data() as a C string works because the names in the table are string literals, which
// end in a null and live as long as the program.
const char* RarityName(CharacterItem::ECharacterRare rare) {
  for (const auto& [name, value] : EnumNames<CharacterItem::ECharacterRare>::values)
    if (value == rare) return name.data();
  return "undefined";
}

void CharacterItem::WriteExtraFields(Json& out) const {
  out["m_incomeValue"] = m_incomeValue;
  out["m_incomePeriod"] = m_incomePeriod;
  // Stored as a number, so renumbering the rarities would change the meaning of existing saves.
  out["characterRare"] = static_cast<int>(characterRare);
}

void CharacterItem::ReadExtraFields(const JsonFieldReader& in) {
  in.Optional("m_incomeValue", m_incomeValue);
  // Read into a local first, so a rejected value leaves the member unchanged.
  int period = m_incomePeriod;
  if (in.Optional("m_incomePeriod", period)) {
    // Income is coins per period: a period of 0 or less would divide by it.
    if (period < 1)
      JsonFieldReader(in.value()["m_incomePeriod"], in.errors(), in.MemberPath("m_incomePeriod"))
          .Error(fmt::format("{} minutes: the income period must be at least 1", period));
    else
      m_incomePeriod = period;
  }
  int rare = static_cast<int>(characterRare);
  if (in.Optional("characterRare", rare)) {
    // These limits mirror the enum; a new rarity needs them and the EnumNames table extended
    // together.
    if (rare < 0 || rare > 3)
      JsonFieldReader(in.value()["characterRare"], in.errors(), in.MemberPath("characterRare"))
          .Error(fmt::format("{} is no rarity (0..3)", rare));
    else
      characterRare = static_cast<ECharacterRare>(rare);
  }
}

std::string CharacterItem::ToString() const {
  return fmt::format("[CharacterItem Id={} Value={} m_incomeValue={} m_incomePeriod={} characterRare={}]",
                     Id().value_or(""), Value(), m_incomeValue, m_incomePeriod, RarityName(characterRare));
}

// Although const, this changes the item behind the shared pointer, so anyone still holding it from
// an earlier call sees the change.
std::shared_ptr<IItem> CharacterGiftConfig::GetGiftItem() const {
  characterItem->SetId(m_id);
  characterItem->SetValue(1);
  return characterItem;
}

void GetCharacterGift::Apply(const GiftConfig& config) {
  if (!m_user) {
    Log::Error("GetCharacterGift: no player to give the character to");
    return;
  }
  auto item = config.GetGiftItem();
  // The id is dereferenced further down, so an item without one has to stop here, before the
  // player is touched.
  if (!item || !item->Id()) {
    Log::Errorf("GetCharacterGift: {} gives no item", config.ToString());
    return;
  }
  m_user->AddItem(item);
  // The old character is taken off before the new one goes on, and saving comes last so that it
  // covers the whole change.
  if (auto equipped = m_user->GetEquippedItem<CharacterItem>()) m_user->UnequipItem(equipped.get());
  m_user->EquipItem(*item->Id());
  if (m_saveUserCommandFactory.storage) m_saveUserCommandFactory.Create()->Execute();
}

}  // namespace fw
