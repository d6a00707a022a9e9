#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "album/album_items.h"
#include "engine/camera/camera.h"
#include "engine/core/world.h"
#include "engine/json/json_reader.h"
#include "engine/reactive/frame_timers.h"
#include "engine/render/mesh_renderer.h"
#include "engine/time/clock.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "meta/currency.h"
#include "meta/gifts.h"
#include "meta/user.h"

namespace fw {
namespace {

Json ShippedGifts() {
  std::ifstream in(std::string(FW_SOURCE_DIR) + "/assets/" + kGiftsFile);
  return Json::parse(in);
}

TEST(GiftsTest, ModelPathsForTheInterfaceShareOneCoinModel) {
  struct Case {
    const char* id;
    std::optional<std::string> path;
  } cases[] = {{"coins", "Gifts/ui_Coins"}, {"coin_pile", "Gifts/ui_Coins"}, {"Coins", "Gifts/ui_Coins"},
               {"toy_duck", "Gifts/ui_toy_duck"}, {"", std::nullopt}, {"  ", std::nullopt}};
  for (const Case& c : cases) EXPECT_EQ(GiftsResources::GetItemModelForUIPath(c.id), c.path) << c.id;
  EXPECT_EQ(GiftsResources::GetItemModelPath("toy_duck"), "Models/toy_duck");
  EXPECT_EQ(GiftsResources::GetItemModelPath(" "), std::nullopt);
}

TEST(GiftsTest, TheShippedCatalogueReadsAndResolvesIdsNamesAndIcons) {
  GiftsResources gifts;
  std::vector<std::string> errors;
  // The kinds of the folders above (workshop characters) read as plain gifts here.
  struct OtherGift : GiftConfig {
    std::shared_ptr<IItem> GetGiftItem() const override { return nullptr; }
  };
  const GiftsResources::TypeReaders above{
      {"CharacterGiftConfig", [](const Json& c, const std::string&, std::vector<std::string>*) {
         auto g = std::make_shared<OtherGift>();
         g->name = c.value("name", "");
         g->m_id = c.value("m_id", "");
         return std::shared_ptr<GiftConfig>(g);
       }}};
  // Album items are read by the album's gift reader.
  GiftsResources::TypeReaders readers = above;
  for (auto& album : AlbumGiftConfigReaders()) readers.push_back(std::move(album));
  ASSERT_TRUE(GiftsResources::Read(ShippedGifts(), kGiftsFile, &gifts, &errors, readers)) << errors.front();
  auto large = gifts.GetGiftConfig("coins_large");
  ASSERT_NE(large, nullptr);
  EXPECT_EQ(large->ToString(), "[GiftConfig m_id = Coins]");
  EXPECT_EQ(gifts.GetGiftConfig("nothing"), nullptr);
  // The first entry of the id decides; it has no small icon of its own.
  EXPECT_EQ(gifts.GetItemIconSprite("Coins"), "icons/coin");
  EXPECT_EQ(gifts.GetItemSmallIconSprite("Coins"), "icons/coin");
  EXPECT_EQ(gifts.GetItemIconSprite("unknown"), std::nullopt);
  EXPECT_EQ(gifts.GetItemSmallIconSprite(""), std::nullopt);
}

TEST(GiftsTest, BrokenEntriesAreNamedByFileAndEntryAndNothingIsRead) {
  const Json broken = Json::parse(R"({"m_GiftsResourcesGroups": [{"giftResourcesDatas": [
      {"giftConfig": {"type": "CoinsGiftConfig", "m_id": "Coins", "m_value": 10}, "giftIconSprite": "icons/coin"},
      {"giftConfig": {"type": "CoinsGiftConfig", "m_id": "Coins", "m_value": -3}, "giftIconSprite": "icons/coin"},
      {"giftConfig": {"type": "Mystery", "m_id": "x"}, "giftIconSprite": "icons/coin"}]}]})");
  GiftsResources gifts;
  std::vector<std::string> errors;
  EXPECT_FALSE(GiftsResources::Read(broken, kGiftsFile, &gifts, &errors));
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[0], "config/gifts.json: m_GiftsResourcesGroups[0].giftResourcesDatas[1].giftConfig.m_value: "
                       "a number of coins, 0 or more, is needed");
  EXPECT_NE(errors[1].find("giftResourcesDatas[2].giftConfig.type"), std::string::npos);
  EXPECT_TRUE(gifts.GiftsResourcesGroups().empty());
}

TEST(GiftsTest, ACoinsGiftMergesIntoThePlayersCoinsWhateverItsId) {
  ManualClock clock;
  FrameTimers timers;
  User user(clock, timers);
  auto coins = std::make_shared<CoinsCurrency>();
  coins->SetValue(40);
  user.UserModel().Items.push_back(coins);
  World world;
  world.SetService<User>(&user);
  CoinsGiftConfig gift;
  gift.m_id = "coins_bag";
  gift.m_value = 60;
  EXPECT_EQ(gift.GetGiftItem()->Id(), "Coins");
  world.CreateObject("Gift")->AddComponent<GetCoinsGift>()->Apply(gift, "wheel");
  EXPECT_DOUBLE_EQ(coins->Value(), 100);
  EXPECT_EQ(user.GetItems<CoinsCurrency>().size(), 1u);
}

TEST(GiftsTest, AModelIsScaledToFitItsBoxAndAModelWithoutMeshIsNotShown) {
  World world;
  auto* box = world.CreateObject("Box")->AddComponent<UI3DObject>();
  box->m_BorderBounds = Bounds{{0, 0, 0}, {1, 1, 1}};  // 2 x 2 x 2
  GameObject* model = world.CreateObject("Model");
  model->AddComponent<MeshRenderer>();  // a unit box
  model->transform().SetLocalScale({4, 1, 2});  // twice as wide, half as tall, as deep as the box
  model->transform().SetPosition({5, 5, 5});
  GameObject* shown = box->Setup(model, false);
  ASSERT_EQ(shown, model);
  EXPECT_EQ(box->GetTargetTransform(), model);
  EXPECT_EQ(model->transform().localScale(), glm::vec3(2, 0.5f, 1));
  Bounds fitted;
  ASSERT_TRUE(UI3DObject::GetObjectBounds(*model, &fitted));
  EXPECT_NEAR(glm::length(fitted.center), 0.f, 1e-5f);

  GameObject* empty = world.CreateObject("Empty");
  EXPECT_EQ(box->Setup(empty, false), model);  // the previous model stays referenced
  EXPECT_EQ(box->GetTargetTransform(), model);
  EXPECT_FALSE(empty->activeSelf());
}

// Where the model's world box lands on screen through the camera.
UiRect ScreenBox(const Camera& camera, GameObject& model) {
  Bounds b;
  EXPECT_TRUE(UI3DObject::GetObjectBounds(model, &b));
  // The model faces the camera: its front face is the nearest.
  const glm::vec3 lo = camera.WorldToScreenPoint({b.min().x, b.min().y, b.center.z});
  const glm::vec3 hi = camera.WorldToScreenPoint({b.max().x, b.max().y, b.center.z});
  return {glm::vec2(lo), glm::vec2(hi - lo)};
}

TEST(GiftsTest, WithAnOverlayCameraTheModelFillsItsFramesRectangleAndTurnsInPlace) {
  World world;
  world.screen().Resize(540, 960);  // half the reference canvas: 0.5 pixels per unit
  GameObject* cameraObject = world.CreateObject("Camera");
  cameraObject->transform().SetPosition({100, 0, 0});
  auto* camera = cameraObject->AddComponent<Camera>();
  camera->fieldOfView = 25.f;
  GameObject* canvas = world.CreateObject("Canvas");
  canvas->AddComponent<Canvas>();
  GameObject* card = world.CreateObject("Card", &canvas->transform());
  auto* rect = card->AddComponent<RectTransform>();
  rect->anchorMin = rect->anchorMax = {0.25f, 0.75f};
  rect->sizeDelta = {400, 400};  // 200 x 200 pixels centred on (135, 720)
  auto* view = world.CreateObject("Model", &card->transform())->AddComponent<UI3DObject>();
  view->m_BorderBounds = Bounds{{0, 0, 0}, {0.5f, 0.5f, 0.5f}};
  view->m_Camera = camera;
  view->m_TurnSpeed = 90.f;
  GameObject* model = world.CreateObject("Figure");
  model->AddComponent<MeshRenderer>();
  model->transform().SetLocalScale({1, 2, 1});  // twice as tall as wide: its height fills the frame
  ASSERT_EQ(view->Setup(model, false), model);

  const UiRect shown = ScreenBox(*camera, *model);
  EXPECT_NEAR(shown.center().x, 135.f, 1.f);
  EXPECT_NEAR(shown.center().y, 720.f, 1.f);
  EXPECT_NEAR(shown.size.y, 200.f, 2.f);
  EXPECT_NEAR(shown.size.x, 100.f, 2.f);
  EXPECT_GT(glm::dot(model->transform().position() - cameraObject->transform().position(),
                     cameraObject->transform().forward()),
            camera->nearClipPlane);  // in front of the camera

  // A second later it has turned a quarter about the screen's vertical,
  // still on the frame's centre; a card shrunk to half shrinks it too.
  card->transform().SetLocalScale({0.5f, 0.5f, 1.f});
  for (int i = 0; i < 10; ++i) world.Frame(0.1f);
  EXPECT_NEAR(view->turnAngle(), 90.f, 9.1f);  // give or take a frame
  const UiRect turned = ScreenBox(*camera, *model);
  EXPECT_NEAR(turned.center().x, 135.f, 1.f);
  EXPECT_NEAR(turned.center().y, 720.f, 1.f);
  EXPECT_NEAR(turned.size.y, 100.f, 2.f);

  // A frame scaled to nothing (a closing card) leaves the placement as it was.
  card->transform().SetLocalScale({0.f, 0.f, 1.f});
  EXPECT_FALSE(view->PlaceOnFrame());
}

}  // namespace
}  // namespace fw
