#pragma once
// Workshop characters as the player owns them, the gift that hands one out,
// and the applier that gives, equips and saves it.
#include <memory>
#include <string>

#include "engine/assets/field_codec.h"
#include "meta/gifts.h"
#include "meta/item.h"
#include "meta/user.h"
#include "meta/user_commands.h"

namespace fw {

class CharacterItem : public Item {
 public:
  enum class ECharacterRare : int { undefined = 0, common = 1, rare = 2, epic = 3 };

  int m_incomeValue = 0;   // coins per m_incomePeriod minutes
  int m_incomePeriod = 1;  // minutes
  ECharacterRare characterRare = ECharacterRare::common;

  CharacterItem() = default;
  std::string_view TypeFullName() const override { return "Model.Item.CharacterItem"; }
  std::string_view TypeModule() const override { return "Assembly-CSharp"; }
  void WriteExtraFields(Json& out) const override;
  void ReadExtraFields(const JsonFieldReader& in) override;
  // "[CharacterItem Id=.. Value=.. m_incomeValue=.. m_incomePeriod=.. characterRare=..]"
  std::string ToString() const override;
};

const char* RarityName(CharacterItem::ECharacterRare rare);

template <>
struct EnumNames<CharacterItem::ECharacterRare> {
  static constexpr std::array<std::pair<std::string_view, CharacterItem::ECharacterRare>, 4> values{
      {{"undefined", CharacterItem::ECharacterRare::undefined},
       {"common", CharacterItem::ECharacterRare::common},
       {"rare", CharacterItem::ECharacterRare::rare},
       {"epic", CharacterItem::ECharacterRare::epic}}};
};

class CharacterGiftConfig : public GiftConfig {
 public:
  CharacterGiftConfig() : characterItem(std::make_shared<CharacterItem>()) {}
  std::shared_ptr<CharacterItem> characterItem;  // the template, set up from the table
  // The template itself, its id set to m_id and its value to 1: every call
  // hands out the same object.
  std::shared_ptr<IItem> GetGiftItem() const override;
};

class GetCharacterGift : public GetGift {
  FW_COMPONENT(GetCharacterGift)
 public:
  User* m_user = nullptr;
  SaveUserCommand::Factory m_saveUserCommandFactory;
  using GetGift::Apply;
  // Gives the character, equips it in place of the one equipped, saves the player.
  void Apply(const GiftConfig& config) override;
};

}  // namespace fw
