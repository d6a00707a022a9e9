/*
 * Turns album entries of the gift catalogue into gifts, and those gifts into items the player
 * owns. The reader parses and checks an entry, GetGiftItem builds a fresh knife or table item from
 * it, and GetAlbumItemGift adds that item to the player and saves. Registering both item classes
 * lets stored player records be read back.
 */
#include "album/album_items.h"

#include <algorithm>
#include <cctype>

#include "engine/core/world.h"
#include "engine/log/log.h"

namespace fw {

std::shared_ptr<IItem> AlbumItemGiftConfig::GetGiftItem() const {
  std::shared_ptr<Item> item;
  if (m_kind == EKind::table)
    item = std::make_shared<TableSkinItem>();
  else
    item = std::make_shared<KnifeSkinItem>();
  item->SetId(m_id);
  item->SetValue(1.0);
  return item;
}

GiftsResources::TypeReaders AlbumGiftConfigReaders() {
  GiftsResources::TypeReaders readers;
  readers.emplace_back(kAlbumItemGiftType, [](const Json& cfg, const std::string& where,
                                              std::vector<std::string>* errors) -> std::shared_ptr<GiftConfig> {
    // The list may already hold messages from earlier entries, so success means that it has not
    // grown since this point, not that it is empty.
    const size_t before = errors->size();
    auto gift = std::make_shared<AlbumItemGiftConfig>();
    for (auto it = cfg.begin(); it != cfg.end(); ++it)
      if (it.key() != "type" && it.key() != "name" && it.key() != "m_id" && it.key() != "m_kind")
        errors->push_back(where + "." + it.key() + ": unknown field");
    const bool idOk = cfg.contains("m_id") && cfg["m_id"].is_string() &&
                      !std::all_of(cfg["m_id"].get_ref<const std::string&>().begin(),
                                   cfg["m_id"].get_ref<const std::string&>().end(),
                                   [](unsigned char c) { return std::isspace(c) != 0; });
    if (!idOk)
      errors->push_back(where + ".m_id: a non-blank item id is needed");
    else
      gift->m_id = cfg["m_id"].get<std::string>();
    gift->name = cfg.contains("name") && cfg["name"].is_string() ? cfg["name"].get<std::string>() : gift->m_id;
    const std::string kind = cfg.contains("m_kind") && cfg["m_kind"].is_string() ? cfg["m_kind"].get<std::string>() : "";
    bool known = false;
    for (const auto& [name, value] : EnumNames<AlbumItemGiftConfig::EKind>::values)
      if (name == kind) {
        gift->m_kind = value;
        known = true;
      }
    if (!known) errors->push_back(where + ".m_kind: '" + kind + "' is no album item kind (knife, table)");
    return errors->size() == before ? gift : nullptr;
  });
  return readers;
}

// A further kind needs its class registered here, a name in EnumNames and a branch in GetGiftItem,
// which treats whatever is not a table as a knife.
void RegisterAlbumItemTypes(ItemTypes& types) {
  types.Register<KnifeSkinItem>();
  types.Register<TableSkinItem>();
}

void GetAlbumItemGift::Apply(const GiftConfig& config) {
  const auto* albumGift = dynamic_cast<const AlbumItemGiftConfig*>(&config);
  if (!albumGift) {
    Log::Errorf("GetAlbumItemGift: {} is no album item; nothing granted", config.ToString());
    return;
  }
  if (!m_user) m_user = world().GetService<User>();
  if (!m_user) return;
  m_user->AddItem(albumGift->GetGiftItem());
  // With either part of the factory unset, the item is added in memory only and this call saves
  // nothing.
  if (m_saveUserCommandFactory.storage && m_saveUserCommandFactory.user) m_saveUserCommandFactory.Create()->Execute();
}

}  // namespace fw
