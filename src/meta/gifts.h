#pragma once
// What the player can win: each gift is a configuration with a string id
// that makes the item it gives; the catalogue groups gifts with their icons
// and resolves ids to configurations, icons and model paths. UI3DObject
// shows a model inside a fixed box of the interface, scaled to fit.
#include <glm/glm.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object_ref.h"
#include "engine/json/json.h"
#include "engine/physics/bounds.h"
#include "meta/item.h"
#include "meta/user_commands.h"

namespace fw {

class Camera;
class GameObject;
class World;

class GiftConfig {
 public:
  virtual ~GiftConfig() = default;
  std::string name;  // the asset's own name
  std::string m_id;  // the gift's id, also the id of the item it gives
  // A new item describing what the gift gives.
  virtual std::shared_ptr<IItem> GetGiftItem() const = 0;
  std::string ToString() const { return "[GiftConfig m_id = " + m_id + "]"; }
};

class CoinsGiftConfig : public GiftConfig {
 public:
  double m_value = 0.0;
  // Always the "Coins" item, whatever the asset's id: it merges into the
  // player's coins.
  std::shared_ptr<IItem> GetGiftItem() const override;
};

struct GiftResourcesData {
  std::shared_ptr<GiftConfig> giftConfig;
  std::string giftIconSprite;
  std::string giftSmallIconSprite;  // optional
  std::string ToString() const;
};

struct GiftsResourcesGroup {
  std::vector<GiftResourcesData> giftResourcesDatas;
};

class GiftsResources {
 public:
  std::vector<GiftsResourcesGroup> m_GiftsResourcesGroups;
  const std::vector<GiftsResourcesGroup>& GiftsResourcesGroups() const { return m_GiftsResourcesGroups; }

  // Reads {"m_GiftsResourcesGroups": [{"giftResourcesDatas": [{"giftConfig":
  // {"type": "CoinsGiftConfig", "name": ..., "m_id": ..., "m_value": 100},
  // "giftIconSprite": ..., "giftSmallIconSprite": ...}]}]}. False with one
  // line per fault in `errors`, each naming `file` and the entry.
  static bool Read(const Json& j, std::string_view file, GiftsResources* out, std::vector<std::string>* errors);
  // Gift kinds of the folders above (workshop characters, ...): reads the
  // giftConfig object without its "type"; null with the faults, each
  // prefixed by `where`, added to `errors`.
  using TypeReader = std::function<std::shared_ptr<GiftConfig>(const Json& config, const std::string& where,
                                                               std::vector<std::string>* errors)>;
  using TypeReaders = std::vector<std::pair<std::string, TypeReader>>;
  static bool Read(const Json& j, std::string_view file, GiftsResources* out, std::vector<std::string>* errors,
                   const TypeReaders& moreTypes);

  std::shared_ptr<GiftConfig> GetGiftConfig(std::string_view name) const;
  static std::optional<std::string> GetItemModelPath(std::string_view itemId);
  static std::optional<std::string> GetItemModelForUIPath(std::string_view itemId);
  std::optional<std::string> GetItemIconSprite(std::string_view itemId) const;
  std::optional<std::string> GetItemSmallIconSprite(std::string_view itemId) const;

 private:
  const GiftResourcesData* Find(std::string_view itemId) const;
};

inline constexpr const char* kGiftsFile = "config/gifts.json";

// The gift as a prize card names it: its asset name in capitals, words apart
// ("character_robot" reads "CHARACTER ROBOT").
std::string GiftDisplayName(const GiftConfig& gift);

// Grants a gift to the player.
class GetGift : public Component {
 public:
  virtual void Apply(const GiftConfig& config) = 0;
  virtual void Apply(const GiftConfig& config, const std::string& /*placement*/) { Apply(config); }
};

class GetCoinsGift : public GetGift {
  FW_COMPONENT(GetCoinsGift)
 public:
  User* m_user = nullptr;  // the world's player when not handed in
  SaveUserCommand::Factory m_saveUserCommandFactory;
  using GetGift::Apply;
  // Adds the coins of a CoinsGiftConfig and saves the player; other gifts are refused.
  void Apply(const GiftConfig& config) override;
};

// Render layers by name (the engine's Layers holds the built-in indices and
// SetLayerOnAll).
namespace Layers {
inline constexpr const char* DEFAULT = "Default";
inline constexpr const char* UI_NAME = "UI";
inline constexpr const char* UI3D = "UI3D";
inline constexpr const char* BOMB = "Bomb";
inline constexpr const char* FLY_ITEM = "FlyItem";
// The index of a named layer in the world's asset library; -1 when unknown.
int Index(World& world, const char* name);
}  // namespace Layers

// With an overlay camera set, the object stands in front of that camera
// where its frame (an interface rectangle; the parent when unset) shows on
// screen, scaled so that the border box fills the frame, and the shown
// model turns slowly about the screen's vertical. The frame is never the
// object itself, whose scale this placement sets.
class UI3DObject : public Component {
  FW_COMPONENT(UI3DObject)
 public:
  Bounds m_BorderBounds;  // the box the model must fit, in local space
  Bounds m_NewObjectBounds;
  glm::vec3 m_EulerAngles{0.f};
  glm::vec3 m_LastEulerAngles{0.f};
  Camera* m_Camera = nullptr;  // the overlay camera that draws the model
  Ref<GameObject> m_Frame;
  float m_Distance = 10.f;   // from the camera, in world units
  float m_TurnSpeed = 0.f;   // degrees per second

  // Shows a copy of `model` (or `model` itself when `instantiateCopy` is
  // false) fitted into the border box; a model without any mesh is not
  // shown and the previous one is returned.
  GameObject* Setup(GameObject* model, bool instantiateCopy);
  // The same with the template at `pathToModel` (a name under templates/);
  // the previous model is returned when it cannot be built.
  GameObject* Setup(const std::string& pathToModel, std::string* error = nullptr);
  // Stands in front of the camera where the frame shows; false (and the
  // object left as it was) without a camera, a frame on a canvas, or a
  // frame of any size.
  bool PlaceOnFrame();
  float turnAngle() const { return turn_; }
  GameObject* GetTargetTransform() const { return m_TargetTransform.get(); }
  void ClearModel();

  // The world bounds of every mesh below `object`; false when there is none.
  static bool GetObjectBounds(GameObject& object, Bounds* out);
  // The factor that fits `model` into `border`, axis by axis the smallest.
  static float Calculate3DObjectScale(const glm::vec3& border, const glm::vec3& model);

 protected:
  void LateUpdate() override;

 private:
  Ref<GameObject> m_TargetTransform;
  float turn_ = 0.f;  // degrees turned since the model was set up
};

// Keeps its object at a fixed world orientation whatever its parent does.
class RotationConstrait : public Component {
  FW_COMPONENT(RotationConstrait)
 public:
  glm::vec3 m_EulerAngles{0.f};

 protected:
  void Update() override;
};

}  // namespace fw
