/*
 * Loads the gift catalogue from JSON, answers lookups on it, grants coin gifts to the player and
 * fits 3D models into interface rectangles. A catalogue replaces the caller's copy only when
 * reading it adds no fault; lookups then scan the groups in order and the first match wins.
 * Granting turns a coin configuration into an item, adds it to the user and then saves. For a
 * model, Setup clears the old children, places the holder on its frame, then measures and scales
 * the model in that pose. LateUpdate repeats only the placement, so the model follows its frame
 * without being fitted again.
 */
#include "meta/gifts.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

#include "engine/assets/asset_library.h"
#include "engine/camera/camera.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/rect_transform.h"
#include "meta/currency.h"
#include "meta/user.h"

namespace fw {

namespace {
// An empty string counts as blank too, since all_of holds on an empty range. The unsigned char
// parameter keeps bytes above 127 from reaching isspace as negative values, which is undefined.
bool Blank(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}
}  // namespace

std::shared_ptr<IItem> CoinsGiftConfig::GetGiftItem() const {
  auto coins = std::make_shared<CoinsCurrency>();
  coins->SetValue(m_value);
  return coins;
}

// Falls back to the id when the name is empty: an id "coins_100" reads "COINS 100". Works byte by
// byte.
std::string GiftDisplayName(const GiftConfig& gift) {
  std::string text = gift.name.empty() ? gift.m_id : gift.name;
  for (char& c : text) c = c == '_' ? ' ' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

std::string GiftResourcesData::ToString() const {
  return "[GiftResourcesData giftConfig=" + (giftConfig ? giftConfig->ToString() : std::string()) +
         " giftIconSprite=" + giftIconSprite + " giftSmallIconSprite=" + giftSmallIconSprite + "]";
}

// ---- catalogue -----------------------------------------------------------------------

bool GiftsResources::Read(const Json& j, std::string_view file, GiftsResources* out, std::vector<std::string>* errors) {
  // With no extra readers, CoinsGiftConfig is the one type accepted.
  return Read(j, file, out, errors, {});
}

bool GiftsResources::Read(const Json& j, std::string_view file, GiftsResources* out, std::vector<std::string>* errors,
                          const TypeReaders& moreTypes) {
  // The caller's list may already hold faults from other files, so success is judged by whether it
  // grew during this call, not by whether it is empty.
  const size_t before = errors->size();
  auto fault = [&](const std::string& where, const std::string& what) {
    errors->push_back(std::string(file) + ": " + where + ": " + what);
  };
  // Filled aside and moved to the caller at the end, so a failed read leaves *out as it was.
  GiftsResources read;
  const Json* groups = j.is_object() && j.contains("m_GiftsResourcesGroups") ? &j["m_GiftsResourcesGroups"] : nullptr;
  if (!groups || !groups->is_array()) {
    fault("m_GiftsResourcesGroups", "an array of groups is needed");
    return false;
  }
  for (size_t g = 0; g < groups->size(); ++g) {
    const Json& group = (*groups)[g];
    const std::string gw = "m_GiftsResourcesGroups[" + std::to_string(g) + "]";
    if (!group.is_object() || !group.contains("giftResourcesDatas") || !group["giftResourcesDatas"].is_array()) {
      fault(gw, "needs an array giftResourcesDatas");
      // Faulty groups and entries are skipped rather than ending the read, so one pass reports
      // faults from several entries.
      continue;
    }
    GiftsResourcesGroup outGroup;
    const Json& datas = group["giftResourcesDatas"];
    for (size_t d = 0; d < datas.size(); ++d) {
      const Json& data = datas[d];
      const std::string dw = gw + ".giftResourcesDatas[" + std::to_string(d) + "]";
      if (!data.is_object() || !data.contains("giftConfig") || !data["giftConfig"].is_object()) {
        fault(dw, "needs an object giftConfig");
        continue;
      }
      const Json& cfg = data["giftConfig"];
      // Every kind of gift shows the same icons.
      auto add = [&](std::shared_ptr<GiftConfig> gift) {
        GiftResourcesData entry;
        entry.giftConfig = std::move(gift);
        entry.giftIconSprite = data.value("giftIconSprite", std::string());
        entry.giftSmallIconSprite = data.value("giftSmallIconSprite", std::string());
        if (entry.giftIconSprite.empty()) {
          fault(dw + ".giftIconSprite", "every gift needs an icon");
          return;
        }
        outGroup.giftResourcesDatas.push_back(std::move(entry));
      };
      // A missing or non-string type becomes an empty string and goes through the same lookup as
      // an unfamiliar one.
      const std::string type = cfg.contains("type") && cfg["type"].is_string() ? cfg["type"].get<std::string>() : "";
      if (type != "CoinsGiftConfig") {
        const TypeReader* reader = nullptr;
        // There is no break, so when a name is registered twice the later reader is used.
        for (const auto& [name, r] : moreTypes)
          if (name == type) reader = &r;
        if (!reader) {
          fault(dw + ".giftConfig.type", "unknown gift type '" + type + "'");
          continue;
        }
        Json rest = cfg;
        rest.erase("type");
        // The reader writes to the same error list, so a line it adds fails the whole read even if
        // it also returns a gift. A null result adds no entry.
        auto gift = (*reader)(rest, std::string(file) + ": " + dw + ".giftConfig", errors);
        if (gift) add(std::move(gift));
        continue;
      }
      auto coins = std::make_shared<CoinsGiftConfig>();
      if (!cfg.contains("m_id") || !cfg["m_id"].is_string() || Blank(cfg["m_id"].get<std::string>())) {
        fault(dw + ".giftConfig.m_id", "a non-blank id is needed");
        continue;
      }
      coins->m_id = cfg["m_id"].get<std::string>();
      // The id stands in for a missing name, so GetGiftConfig, which searches by name, can still
      // find the gift.
      coins->name = cfg.value("name", coins->m_id);
      // The type is tested before get, and NaN and infinity are refused along with negative
      // amounts. Zero and fractions pass.
      if (!cfg.contains("m_value") || !cfg["m_value"].is_number() || !std::isfinite(cfg["m_value"].get<double>()) ||
          cfg["m_value"].get<double>() < 0.0) {
        fault(dw + ".giftConfig.m_value", "a number of coins, 0 or more, is needed");
        continue;
      }
      coins->m_value = cfg["m_value"].get<double>();
      add(std::move(coins));
    }
    read.m_GiftsResourcesGroups.push_back(std::move(outGroup));
  }
  if (errors->size() != before) return false;
  *out = std::move(read);
  return true;
}

// Matches the name, not m_id. The shared pointer keeps the configuration alive even if the
// catalogue is replaced.
std::shared_ptr<GiftConfig> GiftsResources::GetGiftConfig(std::string_view name) const {
  for (const auto& group : m_GiftsResourcesGroups)
    for (const auto& data : group.giftResourcesDatas)
      if (data.giftConfig && data.giftConfig->name == name) return data.giftConfig;
  return nullptr;
}

// Built from the id alone without consulting the catalogue, so a path does not prove that the gift
// or model exists.
std::optional<std::string> GiftsResources::GetItemModelPath(std::string_view itemId) {
  if (Blank(itemId)) return std::nullopt;
  return "Models/" + std::string(itemId);
}

// Ids starting with lower-case "coin" share one model whatever the amount: "coins_500" gives
// "Gifts/ui_Coins", while "robot" gives "Gifts/ui_robot".
std::optional<std::string> GiftsResources::GetItemModelForUIPath(std::string_view itemId) {
  if (Blank(itemId)) return std::nullopt;
  if (itemId.starts_with("coin")) return std::string("Gifts/ui_Coins");
  return "Gifts/ui_" + std::string(itemId);
}

// Read does not reject duplicate ids; the first entry in group order hides later ones. The pointer
// goes into the group vectors, so it must not be kept across a change to them.
const GiftResourcesData* GiftsResources::Find(std::string_view itemId) const {
  if (Blank(itemId)) return nullptr;
  for (const auto& group : m_GiftsResourcesGroups)
    for (const auto& data : group.giftResourcesDatas)
      if (data.giftConfig && data.giftConfig->m_id == itemId) return &data;
  return nullptr;
}

std::optional<std::string> GiftsResources::GetItemIconSprite(std::string_view itemId) const {
  const GiftResourcesData* data = Find(itemId);
  if (!data) return std::nullopt;
  return data->giftIconSprite;
}

std::optional<std::string> GiftsResources::GetItemSmallIconSprite(std::string_view itemId) const {
  const GiftResourcesData* data = Find(itemId);
  if (!data) return std::nullopt;
  // The small icon is optional, so the main one replaces it; nullopt is left to mean an unknown
  // id.
  return data->giftSmallIconSprite.empty() ? data->giftIconSprite : data->giftSmallIconSprite;
}

// ---- granting ---------------------------------------------------------------------------

void GetCoinsGift::Apply(const GiftConfig& config) {
  const auto* coinsGift = dynamic_cast<const CoinsGiftConfig*>(&config);
  if (!coinsGift) {
    Log::Errorf("GetCoinsGift: {} gives no coins; nothing granted", config.ToString());
    return;
  }
  // The user found here is kept for later calls. With no user in the world, nothing is granted or
  // logged.
  if (!m_user) m_user = world().GetService<User>();
  if (!m_user) return;
  m_user->AddItem(coinsGift->GetGiftItem());
  // Runs after AddItem so that the save includes the new coins. Without both storage and user in
  // the factory, the coins are added but not saved here.
  if (m_saveUserCommandFactory.storage && m_saveUserCommandFactory.user) m_saveUserCommandFactory.Create()->Execute();
}

// ---- layers -------------------------------------------------------------------------------

int Layers::Index(World& world, const char* name) {
  int layer = -1;
  if (auto* assets = world.GetService<AssetLibrary>())
    if (!assets->layers().Find(name, &layer)) layer = -1;
  return layer;
}

// ---- 3D models in the interface --------------------------------------------------------

bool UI3DObject::GetObjectBounds(GameObject& object, Bounds* out) {
  bool any = false;
  for (MeshRenderer* r : object.GetComponentsInChildren<MeshRenderer>(true)) {
    const Bounds b = r->bounds();
    // A mesh of no size would otherwise stretch the box to its position, and would count as
    // something to show.
    if (b.size() == glm::vec3(0.f)) continue;
    if (!any)
      *out = b;
    else
      out->Encapsulate(b);
    any = true;
  }
  return any;
}

float UI3DObject::Calculate3DObjectScale(const glm::vec3& border, const glm::vec3& model) {
  float k = std::numeric_limits<float>::max();
  for (int i = 0; i < 3; ++i)
    if (model[i] != 0.f) k = std::min(k, std::abs(border[i] / model[i]));
  return k == std::numeric_limits<float>::max() ? 1.f : k;
}

// Removes every child, not just the model last shown, so nothing else should be parented here.
// m_TargetTransform is not reset.
void UI3DObject::ClearModel() {
  for (Transform* child : transform().children()) {
    child->gameObject().SetActive(false);
    world().Destroy(&child->gameObject());
  }
}

GameObject* UI3DObject::Setup(const std::string& pathToModel, std::string* error) {
  AssetLibrary* assets = world().GetService<AssetLibrary>();
  std::string why = "no asset library";
  // Built outside this object: setting up clears every child first.
  GameObject* model = assets ? assets->Instantiate(world(), pathToModel, nullptr, &why) : nullptr;
  // Nothing has been cleared yet, so a template that fails to build leaves the current model on
  // display.
  if (!model) {
    if (error) *error = why;
    return m_TargetTransform.get();
  }
  return Setup(model, false);
}

// Each check that can fail comes before the first transform write, which is what leaves the object
// untouched on false.
bool UI3DObject::PlaceOnFrame() {
  if (!m_Camera) return false;
  const Transform* parent = transform().parent();
  const GameObject* frame = m_Frame ? m_Frame.get() : parent ? &parent->gameObject() : nullptr;
  UiRect r;
  if (!frame || frame == &gameObject() || !UiScreenRect(*frame, &r)) return false;
  if (r.size.x <= 0.f || r.size.y <= 0.f) return false;
  const Camera& camera = *m_Camera;
  const float distance = std::isfinite(m_Distance) && m_Distance > 0.f ? m_Distance : 10.f;
  const glm::vec2 c = r.center();
  const glm::vec3 at = camera.ScreenToWorldPoint({c.x, c.y, distance});
  // World length of one screen pixel at this distance, which converts the frame's pixel size to
  // world units.
  const float perPixel = glm::length(camera.ScreenToWorldPoint({c.x, c.y + 1.f, distance}) - at);
  const glm::vec3 box = m_BorderBounds.size();
  // Width and height alone decide the scale; depth is ignored. A 200 by 100 pixel frame at 0.01
  // units per pixel with a 2 by 2 box gives 1 and 0.5, so s is 0.5.
  float s = std::numeric_limits<float>::max();
  for (int i = 0; i < 2; ++i)
    if (box[i] > 0.f) s = std::min(s, r.size[i] * perPixel / box[i]);
  if (s == std::numeric_limits<float>::max() || !std::isfinite(s) || s <= 0.f) return false;
  // A branch scaled to nothing (a closing animation) shows nothing anyway.
  const glm::vec3 parentScale = parent ? parent->lossyScale() : glm::vec3(1.f);
  for (int i = 0; i < 3; ++i)
    if (std::abs(parentScale[i]) < 1e-6f) return false;
  // The turn is applied inside the camera's rotation, so its axis is the camera's up, not the
  // world's.
  const glm::quat rotation =
      camera.transform().rotation() * glm::angleAxis(glm::radians(turn_), glm::vec3(0.f, 1.f, 0.f));
  transform().SetRotation(rotation);
  // s is a world scale, so the parent's scale is divided out; this is why near-zero parent scales
  // were refused above.
  transform().SetLocalScale(glm::vec3(s) / parentScale);
  // The border box's centre on the frame's centre, whatever the turn.
  transform().SetPosition(at - rotation * (m_BorderBounds.center * s));
  return true;
}

void UI3DObject::LateUpdate() {
  if (!m_Camera) return;
  // The angle advances only while a model is shown, and fmod keeps it from growing until float
  // precision suffers.
  if (m_TargetTransform) turn_ = std::fmod(turn_ + m_TurnSpeed * world().time().deltaTime, 360.f);
  PlaceOnFrame();
}

GameObject* UI3DObject::Setup(GameObject* model, bool instantiateCopy) {
  GameObject* previous = m_TargetTransform.get();
  // Clearing comes before the null check, so passing null empties the holder.
  ClearModel();
  if (!model) return previous;
  // A new model starts facing the camera, placed for this frame, so that it
  // is fitted in the frame's own orientation.
  turn_ = 0.f;
  PlaceOnFrame();
  GameObject* shown = model;
  if (instantiateCopy) {
    shown = InstantiateUnder(world(), *model, &transform());
    if (!shown) return previous;
  } else {
    model->transform().SetParent(&transform(), false);
  }
  // Scale, position and rotation must be final before measuring: the bounds are in world space,
  // and the offset below assumes the model's pivot sits on this object's origin.
  shown->transform().SetLocalScale(model->transform().localScale());
  shown->transform().SetLocalPosition(glm::vec3(0.f));
  shown->transform().SetLocalEulerAngles(m_EulerAngles);
  m_LastEulerAngles = m_EulerAngles;
  Bounds bounds;
  if (!GetObjectBounds(*shown, &bounds)) {
    shown->SetActive(false);
    // When no copy was asked for, this destroys the caller's own object.
    world().Destroy(shown);
    return previous;
  }
  m_TargetTransform = shown->ref();
  // Stores the world bounds as measured before the fitting scale is applied.
  m_NewObjectBounds = bounds;
  const glm::vec3 borderCenter = transform().TransformPoint(m_BorderBounds.center);
  const glm::vec3 borderSize = transform().TransformVector(m_BorderBounds.size());
  const float k = Calculate3DObjectScale(borderSize, bounds.size());
  shown->transform().SetLocalScale(shown->transform().localScale() * k);
  const glm::vec3 origin = transform().position();
  // Scaling by k about the pivot also moves the model's centre. With the border centre on the
  // origin, a model centre 1 above its pivot and k 0.5, the centre ends 0.5 above, so the offset
  // is 0.5 down.
  const glm::vec3 worldOffset = (borderCenter - origin) - (bounds.center - origin) * k;
  // Back into local units: undo the component's own rotation and scale.
  const glm::mat4 inverse = transform().worldToLocalMatrix();
  // The zero w makes this a direction, so the holder's position is not subtracted a second time.
  shown->transform().SetLocalPosition(glm::vec3(inverse * glm::vec4(worldOffset, 0.f)));
  return shown;
}

void RotationConstrait::Update() {
  // The angles are world angles, so a turn of the parent changes them and triggers a rewrite; an
  // object already at the right angles is not touched.
  if (transform().eulerAngles() != m_EulerAngles) transform().SetEulerAngles(m_EulerAngles);
}

}  // namespace fw
