#pragma once
// The album's collectibles as the player owns them: one item class per kind,
// so that "the equipped item of this class" is the equipped knife or the
// equipped table. The gift that hands one out names its kind; the wheel and
// the gift box can give album items through the same gift.
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "engine/assets/field_codec.h"
#include "meta/gifts.h"
#include "meta/item.h"
#include "meta/item_types.h"
#include "meta/user.h"
#include "meta/user_commands.h"

namespace fw {

class KnifeSkinItem : public Item {
 public:
  KnifeSkinItem() = default;
  std::string_view TypeFullName() const override { return "Model.Item.KnifeSkinItem"; }
  std::string_view TypeModule() const override { return "Assembly-CSharp"; }
};

class TableSkinItem : public Item {
 public:
  TableSkinItem() = default;
  std::string_view TypeFullName() const override { return "Model.Item.TableSkinItem"; }
  std::string_view TypeModule() const override { return "Assembly-CSharp"; }
};

class AlbumItemGiftConfig : public GiftConfig {
 public:
  enum class EKind : int { knife = 0, table = 1 };
  EKind m_kind = EKind::knife;
  // A new item of the kind's class, id m_id, value 1.
  std::shared_ptr<IItem> GetGiftItem() const override;
};

template <>
struct EnumNames<AlbumItemGiftConfig::EKind> {
  static constexpr std::array<std::pair<std::string_view, AlbumItemGiftConfig::EKind>, 2> values{
      {{"knife", AlbumItemGiftConfig::EKind::knife}, {"table", AlbumItemGiftConfig::EKind::table}}};
};

// The gift type name the catalogue file uses for album items.
inline constexpr const char* kAlbumItemGiftType = "AlbumItemGiftConfig";

// The readers the gift catalogue needs for album gifts:
// {"type": "AlbumItemGiftConfig", "name": .., "m_id": "knife_01", "m_kind": "knife"}.
GiftsResources::TypeReaders AlbumGiftConfigReaders();

// The stored classes of album items, for reading player records back.
void RegisterAlbumItemTypes(ItemTypes& types);

// Grants an album item: adds it (a second copy only raises its amount) and
// saves the player. Other gifts are refused with a log line.
class GetAlbumItemGift : public GetGift {
  FW_COMPONENT(GetAlbumItemGift)
 public:
  User* m_user = nullptr;  // the world's player when not handed in
  SaveUserCommand::Factory m_saveUserCommandFactory;
  using GetGift::Apply;
  void Apply(const GiftConfig& config) override;
};

}  // namespace fw
