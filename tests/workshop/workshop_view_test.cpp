// The workshop screen on a small scene of its own, in a booted game: price
// displays, both ways of paying, scenery, the character hand-out and the
// camera glides in and out.
#include <gtest/gtest.h>

#include <string>

#include "album/equip_item.h"
#include "engine/camera/camera_blender.h"
#include "engine/camera/virtual_camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "meta/coins_panel_view.h"
#include "meta/currency.h"
#include "support/game_fixture.h"
#include "workshop/character.h"
#include "workshop/workshop_view.h"

namespace fw {
namespace {

// Room: 2 free, 3 video-flagged at 200, 4 at 300 (the maximum).
constexpr const char* kViewRoomTable = R"({"Levels": [
  {"m_level": 1, "m_price": 0, "m_incomeValue": 2, "m_incomePeriod": 1, "m_incomeCap": 0, "m_adUpdate": false},
  {"m_level": 2, "m_price": 0, "m_incomeValue": 4, "m_incomePeriod": 1, "m_incomeCap": 0, "m_adUpdate": false},
  {"m_level": 3, "m_price": 200, "m_incomeValue": 6, "m_incomePeriod": 2, "m_incomeCap": 0, "m_adUpdate": true},
  {"m_level": 4, "m_price": 300, "m_incomeValue": 8, "m_incomePeriod": 1, "m_incomeCap": 0, "m_adUpdate": false}],
  "MinIncomeValue": 10, "UpgradeWorkshopWatchAdPeriodMinutes": 5, "UpgradeRewardWatchAdPeriodMinutes": 5})";
// Cash machine: level 2 (1,500 coins) hands out a character.
constexpr const char* kViewCashTable = R"({"Levels": [
  {"m_level": 1, "m_upgradeCost": 0, "m_incomeValue": 1, "m_incomePeriod": 1, "m_incomeCap": 0, "m_adUpdate": false,
   "m_characterItem": null},
  {"m_level": 2, "m_upgradeCost": 1500, "m_incomeValue": 3, "m_incomePeriod": 1, "m_incomeCap": 0, "m_adUpdate": false,
   "m_characterItem": {"name": "Character1", "m_id": "character_01",
     "characterItem": {"m_incomeValue": 5, "m_incomePeriod": 1, "characterRare": "rare"}}},
  {"m_level": 3, "m_upgradeCost": 900, "m_incomeValue": 4, "m_incomePeriod": 1, "m_incomeCap": 0, "m_adUpdate": false,
   "m_characterItem": null}]})";
// Rows carry no level number and are addressed by position from zero. The tests start at entry 1,
// so the first price on offer is entry 2's 100 with coefficient 1.5, followed by entry 3's 400
// with 2.25.
constexpr const char* kCoefTable = R"({"Levels": [
  {"m_coefficient": 1.0, "m_price": 0, "m_adUpdate": false},
  {"m_coefficient": 1.0, "m_price": 0, "m_adUpdate": false},
  {"m_coefficient": 1.5, "m_price": 100, "m_adUpdate": false},
  {"m_coefficient": 2.25, "m_price": 400, "m_adUpdate": false}]})";

// A model: a box with its effect.
std::string Model(const std::string& name) {
  // The name is spliced between raw string pieces, so it must need no JSON escaping. Because
  // playOnAwake is false, a test that finds the FX child playing knows something started it after
  // the model appeared.
  return R"({"name": ")" + name + R"(", "components": [{"type": "MeshRenderer", "mesh": "box"}],
    "children": [{"name": "FX", "components": [{"type": "ParticleSystem", "playOnAwake": false}]}]})";
}

// Builds one upgrade button with its level text, price row and video marker. Child ids are the
// given id plus a fixed suffix, so "room" yields roomLevel, roomRow, roomCoin, roomPrice and
// roomVideo. Refs() points at the same suffixes, so the two functions must change together.
std::string Family(const std::string& id) {
  // Image and button sit on the same object, which is why Refs() uses the bare id for both. The
  // video marker starts inactive, so a test that sees it active knows the view switched it on.
  return R"({"name": ")" + id + R"(", "id": ")" + id + R"(", "components": [{"type": "UiImage"}, {"type": "UiButton"}],
    "children": [
      {"name": "Level", "id": ")" + id + R"(Level", "components": [{"type": "UiText"}]},
      {"name": "Price Row", "id": ")" + id + R"(Row", "components": [{"type": "LayoutGroup"}], "children": [
        {"name": "Coin", "id": ")" + id + R"(Coin", "components": [{"type": "UiImage"}]},
        {"name": "Price", "id": ")" + id + R"(Price", "components": [{"type": "UiText"}]}]},
      {"name": "Video", "id": ")" + id + R"(Video", "active": false}]})";
}

// Produces the seven view fields that tie one upgrade to the objects made by Family(). The prefix
// picks the field names and the id picks the scene objects: "CashMachine" with "cashBtn" gives
// m_buttonCashMachine pointing at cashBtn. The result ends in a comma and a space, so several
// calls can be joined directly, but the last one has to be trimmed by the caller.
std::string Refs(const std::string& prefix, const std::string& id) {
  // An empty type leaves out the "component" key, so the reference names the object itself. The
  // video marker needs this, as the view switches that whole object on and off.
  auto c = [&](const std::string& field, const std::string& ref, const std::string& type) {
    return "\"" + field + "\": {\"ref\": \"" + ref + "\"" + (type.empty() ? "" : ", \"component\": \"" + type + "\"") +
           "}, ";
  };
  const bool room = prefix == "Upgrade";
  return c("m_button" + prefix, id, "UiButton") + c("m_text" + prefix + "Level", id + "Level", "UiText") +
         c("m_text" + prefix + "Price", id + "Price", "UiText") +
         c("m_button" + prefix + "MoneyImage", id + "Coin", "UiImage") +
         c("m_button" + prefix + "Image", id, "UiImage") + c("m_button" + prefix + "RewardUI", id + "Video", "") +
         c(std::string("m_") + (room ? "Upgrade" : prefix) + "LayoutGroup", id + "Row", "LayoutGroup");
}

// Assembles the scene from text: the view component first, then helpers for spots and cameras,
// then the object tree that holds the ids the view refers to. An id renamed in the tree has to be
// renamed in the references too.
std::string Scene() {
  std::string view = R"({"type": "WorkshopView", "m_moduleRegistrar": {"ref": "root", "component": "ModuleRegistrar"},
    "m_cashMachine": {"ref": "cash", "component": "CashMachineCalculation"},
    "m_incomeCounter": {"ref": "income", "component": "UiText"}, "m_incomeCounterFormat": "{parameter_of_income} / h",
    "m_playButton": {"ref": "play", "component": "UiButton"},
    "m_fxPlayerUpdate": {"ref": "fx", "component": "ParticleSystem"},
    "m_colorMaxLevelMoney": "#808080",
    "m_ToGameVirtualCamera": {"ref": "toGame", "component": "VirtualCamera"},
    "m_WorkshopVirtualCamera": {"ref": "workshopCam", "component": "VirtualCamera"},
    "m_WorkshopTransitionVirtualCamera": {"ref": "transition", "component": "VirtualCamera"},
    "m_WorkshopLevelCameraItems": [
      {"startLevel": 1, "virtualCamera": {"ref": "level1", "component": "VirtualCamera"}},
      {"startLevel": 3, "virtualCamera": {"ref": "level3", "component": "VirtualCamera"}}],
    "m_CustomBlenderSettings": [
      {"from": "**ANY CAMERA**", "to": "Transition", "blend": {"style": "EaseInOut", "time": 0.5}},
      {"from": "Transition", "to": "Workshop Camera", "blend": {"style": "Cut", "time": 0}}], )";
  // The view text above ends in a comma, so these fields continue the same JSON object. The ids
  // must match the three Family() calls in the tree below.
  view += Refs("Upgrade", "room") + Refs("CashMachine", "cashBtn") + Refs("Coef", "coef");
  // Cuts the comma and space left by the last Refs() call, since JSON allows no comma before the
  // closing brace.
  view.resize(view.size() - 2);
  view += "}";
  // Makes one scenery place. The kind decides which upgrade drives it: "WorkshopItem" places
  // follow the room level, while the "Cashmachine" place stays out of room upgrades. The rows are
  // ready-made JSON objects, placed inside the levelItems brackets.
  auto spot = [](const std::string& name, const std::string& kind, const std::string& rows) {
    return R"({"name": ")" + name + R"(", "tag": "AnchorItem", "components": [{"type": "UpdatingEnvironment",
      "m_typeEnvironment": ")" + kind + R"(", "m_configItem": {"levelItems": [)" + rows + "]}}]}";
  };
  // Cameras differ mainly in depth, and the tests tell poses apart by z alone: -6 for the way to
  // the game, -8 for the workshop and transition cameras at rest, -9 for level 1 and -12 for level
  // 3. A new camera with a repeated depth would blur those checks.
  auto camera = [](const std::string& id, const std::string& name, float z, bool enabled) {
    return R"({"name": ")" + name + R"(", "id": ")" + id + R"(", "position": [0, 1, )" + std::to_string(z) +
           R"(], "components": [{"type": "VirtualCamera", "enabled": )" + (enabled ? "true" : "false") + "}]}";
  };
  // Just the workshop camera starts enabled. The "To Game" camera hangs directly under the root,
  // while the others sit under Environment, the object the registrar names as m_environment.
  return R"({"objects": [{"name": "Workshop", "id": "root", "components": [
      {"type": "ModuleRegistrar", "m_name": "Workshop", "m_environment": {"ref": "env"}, "m_ui": {"ref": "ui"}}, )" +
         view + R"(], "children": [)" + camera("toGame", "To Game", -6.f, false) +
         R"(, {"name": "Environment", "id": "env", "children": [)" + camera("workshopCam", "Workshop Camera", -8.f, true) +
         ", " + camera("transition", "Transition", -8.f, false) + ", " + camera("level1", "Level 1", -9.f, false) +
         ", " + camera("level3", "Level 3", -12.f, false) + ", " +
         R"({"name": "Cash Machine", "id": "cash", "components": [{"type": "CashMachineCalculation"}]},
           {"name": "FX", "id": "fx", "components": [{"type": "ParticleSystem", "playOnAwake": false}]}, )" +
         spot("Shelf", "WorkshopItem", R"({"m_level": 1, "m_model": "workshop/shelf_1"}, {"m_level": 3, "m_model": "workshop/shelf_3"})") +
         ", " + spot("Lamp", "WorkshopItem", R"({"m_level": 2, "m_model": "workshop/lamp"})") + ", " +
         spot("Money", "Cashmachine", R"({"m_level": 1, "m_model": "workshop/money_1"})") +
         R"(]}, {"name": "UI", "id": "ui", "children": [)" + Family("room") + ", " + Family("cashBtn") + ", " +
         Family("coef") +
         R"(, {"name": "Play", "id": "play", "components": [{"type": "UiImage"}, {"type": "UiButton"}]},
           {"name": "Income", "id": "income", "components": [{"type": "UiText"}]}]}]}]})";
}

// Boots the game for each test with the tables above and loads the workshop scene on top of it.
// Tests then drive the view directly and read results from the view, the live data, the stored
// preferences and the recorded events.
class WorkshopViewTest : public test::GameFixture {
 protected:
  // The order matters: tables, templates and the scene are written before Boot(), the main camera
  // gets its blender before the scene loads, and one frame runs last so that Start has happened
  // before a test body begins.
  void SetUp() override {
    WriteAssets({{.sublevel = 0}}, {{0}});
    dir.Write("config/workshop.json", kViewRoomTable);
    dir.Write("config/cash_machine.json", kViewCashTable);
    dir.Write("config/coefficients.json", kCoefTable);
    // These four names are the ones used in the scenery rows of Scene(), and a row added there
    // needs its template here as well.
    for (const char* m : {"workshop/shelf_1", "workshop/shelf_3", "workshop/lamp", "workshop/money_1"})
      dir.Write(std::string("templates/") + m + ".json", Model(m));
    // A figure: its view starts hidden and appears after the hand-out.
    dir.Write("templates/Models/character_01.json", R"({"name": "Models/character_01", "components": [
      {"type": "MeshRenderer", "mesh": "box"}, {"type": "NavMeshAgent"}, {"type": "CharacterView"}]})");
    dir.Write("scenes/TestWorkshop.json", Scene());
    Boot();
    // The coin helpers below use the currency without a null check, so a player without one gets
    // it here. An existing currency is kept rather than replaced.
    if (!app->user().GetItem<CoinsCurrency>()) app->user().AddItem(std::make_shared<CoinsCurrency>());
    // The game's camera glides; the workshop scene brings the shots.
    Camera::main(*world)->gameObject().AddComponent<CameraBlender>();
    std::string error;
    // A failed assertion in SetUp makes gtest skip the test body, so the tests can use view
    // without checking it again. The loader's error text is printed with the failure.
    ASSERT_TRUE(world->LoadSceneNow("TestWorkshop", LoadSceneMode::Additive, &error)) << error;
    view = world->FindObjectOfType<WorkshopView>();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->IsInitialized());
    Frames(1);  // Start
  }
  void SetCoins(double v) { app->user().GetItem<CoinsCurrency>()->SetValue(v); }
  double Coins() { return app->user().GetItem<CoinsCurrency>()->Value(); }
  WorkshopData& data() { return app->workshop().Data(); }
  // The stored record's coefficient level.
  int StoredCoefficient() {
    // Reads the saved text rather than the live data, so a level that was raised but not saved
    // shows up as a mismatch. A missing key makes at() throw, which fails the test.
    return Json::parse(prefs.ReadString("Workshop").value).at("LevelCoefficient").at("Value").get<int>();
  }
  // Searches from the newest event backwards and returns null when the name was not sent. The
  // pointer refers to an entry in the fixture's list, so callers look it up again after an action
  // that may send more events.
  const test::GameFixture::SentEvent* Last(const std::string& name) {
    for (auto it = events.rbegin(); it != events.rend(); ++it)
      if (it->name == name) return &*it;
    return nullptr;
  }
  // Seventy frames are enough for a video to become available in this setup. Until then, a
  // video-flagged upgrade is offered for coins.
  void WaitForVideo() { Frames(70); }
  WorkshopView* view = nullptr;
};

// Walks the room button through its four states in order: free, priced in coins, offered for a
// video, and at the maximum. The coin amounts carry over from one step to the next.
TEST_F(WorkshopViewTest, PriceDisplaysFollowTheLevelsTheCoinsAndTheVideo) {
  // Level 2 is free: "FREE", pressable with no coins.
  SetCoins(0);
  EXPECT_EQ(view->m_textUpgradePrice->text, "FREE");
  EXPECT_TRUE(view->m_buttonUpgrade->interactable);
  EXPECT_TRUE(view->m_textUpgradePrice->gameObject().activeSelf());
  EXPECT_FALSE(view->m_buttonUpgradeRewardUI->activeSelf());
  // The coefficient's 100 follows the coin value as it changes.
  EXPECT_EQ(view->m_textCoefPrice->text, "100");
  EXPECT_FALSE(view->m_buttonCoef->interactable);
  // Taken while the button is still unaffordable, to compare with the colour after the coins
  // arrive.
  const glm::vec4 dimmed = view->m_buttonCoefImage->color;
  // Exactly the price, so this also shows that having 100 coins for a cost of 100 is enough. The
  // display is not refreshed by hand here, so the check covers the view's reaction to the coin
  // value itself.
  SetCoins(100);
  EXPECT_TRUE(view->m_buttonCoef->interactable);
  EXPECT_GT(view->m_buttonCoefImage->color.r, dimmed.r);  // lit up once affordable
  // The cash machine's 1,500 in the short number format.
  EXPECT_EQ(view->m_textCashMachinePrice->text, "1.50K");

  view->UpWorkshopLevel();  // free: level 2
  EXPECT_EQ(data().Level().Value(), 2);
  EXPECT_EQ(view->m_textUpgradeLevel->text, "2");
  // Level 3 is video-flagged: with no video loaded yet it is sold for coins.
  EXPECT_EQ(view->m_textUpgradePrice->text, "200");
  EXPECT_FALSE(view->m_buttonUpgradeRewardUI->activeSelf());
  // The 100 coins set earlier are still there, as level 2 was free, and they fall short of 200.
  EXPECT_FALSE(view->m_buttonUpgrade->interactable);
  WaitForVideo();
  // With a video: the marker, no price, pressable with the coins short.
  EXPECT_TRUE(view->m_buttonUpgradeRewardUI->activeSelf());
  EXPECT_FALSE(view->m_textUpgradePrice->gameObject().activeSelf());
  EXPECT_FALSE(view->m_buttonUpgradeMoneyImage->gameObject().activeSelf());
  // Still 100 coins against a price of 200, so it is the video that makes the button pressable.
  EXPECT_TRUE(view->m_buttonUpgrade->interactable);

  // At the maximum: "MAX" in the maximum colour, no coin icon, no marker, whatever the coins.
  data().Level().SetValue(4);
  SetCoins(1e6);
  // The level was written straight into the data instead of going through an upgrade method, so
  // the test asks for a refresh before reading the displays.
  view->CheckPrise();
  EXPECT_EQ(view->m_textUpgradePrice->text, "MAX");
  EXPECT_EQ(view->m_textUpgradePrice->color, view->m_colorMaxLevelMoney);
  EXPECT_FALSE(view->m_buttonUpgradeMoneyImage->gameObject().activeSelf());
  EXPECT_FALSE(view->m_buttonUpgradeRewardUI->activeSelf());
  EXPECT_EQ(view->m_buttonUpgradeImage->color, view->m_colorMaxLevelUpgrade);
  // Income per hour: room 8/1, cash machine 1/1, no characters.
  EXPECT_EQ(view->m_incomeCounter->text, "540 / h");
}

// Buys one coefficient step with coins and the next with a video, checking after each that the
// level, coins, stored values and analytics event agree.
TEST_F(WorkshopViewTest, CoinAndVideoPathsRaiseSendAndSave) {
  // Enough for the first step and not for the second: 150 - 100 leaves 50, well below the 400 of
  // entry 3.
  SetCoins(150);
  view->UpgradeRewardCoefficient();  // 100 coins: entry 2
  EXPECT_EQ(data().LevelCoefficient().Value(), 2);
  EXPECT_EQ(Coins(), 50);
  // Besides the level, the coefficient itself is stored under its own key, here the 1.5 of entry
  // 2.
  EXPECT_FLOAT_EQ(prefs.ReadFloat("reward_coef").value, 1.5f);
  const auto* e = Last("upgrade_farm");
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->mask, AnalyticsType::AppMetrica);
  EXPECT_EQ(e->params["coins_minus"], 100);
  EXPECT_EQ(e->params["upgrade_type"], "cash");
  EXPECT_EQ(e->params["upgrade_level"], 2);
  EXPECT_EQ(e->params["upgrade_by_rv"], "false");
  EXPECT_EQ(StoredCoefficient(), 2);
  // Looks for the remaining 50 in the saved player text, proving that the payment was saved and
  // not just taken in memory.
  EXPECT_NE(prefs.ReadString("User").value.find("\"Value\": 50"), std::string::npos) << prefs.ReadString("User").value;

  // Short of the 400: a press asks for a video and changes nothing yet.
  WaitForVideo();
  // Counted after the wait, so the comparison below concerns the button press alone.
  const int farmEvents = EventCount("upgrade_farm");
  view->UpgradeRewardCoefficient();
  EXPECT_EQ(data().LevelCoefficient().Value(), 2);
  EXPECT_EQ(EventCount("upgrade_farm"), farmEvents);
  // The video pays out: the entry rises with no coins taken.
  view->OnRewardVideSuccessLevelCoefficient();
  // The success handler was called directly, so the test does not depend on a video being played
  // to its end. The level goes from 2 to 3 although 50 coins could not pay for it.
  EXPECT_EQ(data().LevelCoefficient().Value(), 3);
  EXPECT_EQ(Coins(), 50);
  EXPECT_FLOAT_EQ(prefs.ReadFloat("reward_coef").value, 2.25f);
  // Looked up again because the earlier pointer refers to the coin purchase, whose values differ
  // in all three fields checked below.
  e = Last("upgrade_farm");
  EXPECT_EQ(e->params["coins_minus"], 0);
  EXPECT_EQ(e->params["upgrade_level"], 3);
  EXPECT_EQ(e->params["upgrade_by_rv"], "true");
  EXPECT_EQ(StoredCoefficient(), 3);
}

// A place shows the model of its highest row not above the current level. With rows at 1 and 3,
// the shelf keeps shelf_1 at level 2 and switches at 3, and the lamp, whose single row is 2, stays
// empty at level 1.
TEST_F(WorkshopViewTest, SceneryShowsTheRowNotAboveTheLevelAndChangesOnExactRows) {
  // Finds a place by object name, so the test does not rely on the order of the list. The cast on
  // the last return gives both returns the same type, which the lambda's deduced return type
  // requires.
  auto spot = [&](const char* name) {
    for (UpdatingEnvironment* s : view->EnvironmentObjects())
      if (s->gameObject().name() == name) return s;
    return static_cast<UpdatingEnvironment*>(nullptr);
  };
  ASSERT_EQ(view->EnvironmentObjects().size(), 3u);
  ASSERT_NE(spot("Shelf")->EnvironmentObject(), nullptr);
  EXPECT_EQ(spot("Shelf")->EnvironmentObject()->name(), "workshop/shelf_1");
  EXPECT_EQ(spot("Lamp")->EnvironmentObject(), nullptr);  // its first row is level 2
  EXPECT_EQ(spot("Money")->EnvironmentObject()->name(), "workshop/money_1");

  // Level 2 is free, so no coins need to be set here.
  view->UpWorkshopLevel();  // 2: the lamp's row
  ASSERT_NE(spot("Lamp")->EnvironmentObject(), nullptr);
  EXPECT_TRUE(spot("Lamp")->EnvironmentObject()->GetComponentInChildren<ParticleSystem>(true)->isPlaying());
  EXPECT_EQ(spot("Shelf")->EnvironmentObject()->name(), "workshop/shelf_1");

  // 3 by a paid-out video: the shelf changes, its old model goes.
  view->OnRewardVideoSuccessRoom();
  Frames(1);
  EXPECT_EQ(spot("Shelf")->EnvironmentObject()->name(), "workshop/shelf_3");
  // Counted a frame after the change. A single child means shelf_1 no longer hangs under the place
  // beside its replacement.
  EXPECT_EQ(spot("Shelf")->transform().children().size(), 1u);

  // 4 is named by no row: the scenery stays and one room spot plays its effect.
  for (UpdatingEnvironment* s : view->EnvironmentObjects())
    if (s->EnvironmentObject()) s->EnvironmentObject()->GetComponentInChildren<ParticleSystem>(true)->Stop();
  // The effects were stopped above and get 60 frames to end, so one found playing later must come
  // from the level 4 upgrade.
  Frames(60);
  SetCoins(300);
  view->UpWorkshopLevel();
  EXPECT_EQ(data().Level().Value(), 4);
  EXPECT_EQ(spot("Shelf")->EnvironmentObject()->name(), "workshop/shelf_3");
  EXPECT_EQ(spot("Lamp")->EnvironmentObject()->name(), "workshop/lamp");
  // Adds up true results as ones. The test accepts either room place, since it requires one effect
  // but not a particular one.
  int playing = 0;
  for (const char* name : {"Shelf", "Lamp"})
    playing += spot(name)->EnvironmentObject()->GetComponentInChildren<ParticleSystem>(true)->isPlaying();
  EXPECT_EQ(playing, 1);
  // The money place belongs to the cash machine, so a room upgrade must leave its effect alone.
  EXPECT_FALSE(spot("Money")->EnvironmentObject()->GetComponentInChildren<ParticleSystem>(true)->isPlaying());
}

// Follows one cash machine purchase through its consequences: the player owns the character, has
// it equipped, sees its figure in the workshop and earns its income.
TEST_F(WorkshopViewTest, ACashMachineLevelNamingACharacterOwnsEquipsAndShowsIt) {
  std::vector<EquipItemSignal> signals;
  // The handler writes to the local vector by reference, so the subscription is disposed at the
  // end of the test, while the vector still exists.
  Disposable sub = world->signals().Subscribe<EquipItemSignal>([&](const EquipItemSignal& s) { signals.push_back(s); });
  SetCoins(1500);
  view->UpdateCashMachine();
  EXPECT_EQ(data().CashMachine.Level, 2);
  auto owned = app->user().GetItem("character_01");
  ASSERT_NE(owned, nullptr);
  ASSERT_EQ(signals.size(), 1u);
  EXPECT_EQ(signals[0].oldItemId, "");
  EXPECT_EQ(signals[0].newItemId, "character_01");
  // Compares the objects themselves, not their ids: the equipped item has to be the very one the
  // player owns.
  EXPECT_EQ(app->user().GetEquippedItem<CharacterItem>(), owned);
  ASSERT_EQ(view->CharacterViews().count("character_01"), 1u);
  GameObject* shown = view->CharacterViews().at("character_01").get();
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->name(), "Models/character_01");
  // The player record with the character is saved.
  EXPECT_NE(prefs.ReadString("User").value.find("character_01"), std::string::npos);
  // The income counter counts the character: room 2 + cash 3 + character 5 per minute.
  EXPECT_EQ(view->m_incomeCounter->text, "600 / h");
  // Showing the workshop again adds no second copy.
  view->AddCharacters();
  int copies = 0;
  // The template has its single MeshRenderer on the root object, so each figure in the world is
  // counted once by its name.
  for (MeshRenderer* r : world->FindObjectsOfType<MeshRenderer>(true))
    copies += r->gameObject().name() == "Models/character_01";
  EXPECT_EQ(copies, 1);
  // The same pointer as before shows that the first figure was kept, not removed and built anew.
  EXPECT_EQ(view->CharacterViews().at("character_01").get(), shown);
  sub.Dispose();
}

// Runs the full trip twice, because the second entry starts from whatever the first exit left
// behind. Camera poses, blend settings and module visibility all have to return to their starting
// state.
TEST_F(WorkshopViewTest, EnteringGlidesInAndPlayGlidesBackToTheGame) {
  CameraBlender* blender = view->cameraBlender();
  ASSERT_NE(blender, nullptr);
  // The game's own blends, which the workshop must give back each time.
  CameraBlenderSettings game;
  // One entry here against two in the scene's own list, so the size already tells whose settings
  // are active.
  game.customBlends.push_back({"Game Shot", kAnyCamera.data(), {CameraBlendStyle::Linear, 0.3f}});
  blender->SetCustomBlends(game);
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    gm().OnClickShop();  // the menu's workshop button
    EXPECT_FALSE(app->modulesController().GetModule("Core")->IsShown());
    EXPECT_TRUE(gm().m_CoinsPanelView->gameObject().activeInHierarchy());  // the coins stay in sight
    // The workshop camera starts from the game's pose.
    EXPECT_EQ(view->m_WorkshopVirtualCamera->transform().position(), view->m_ToGameVirtualCamera->transform().position());
    // The scene's two blends replace the game's single one instead of being added to it, which
    // would make three.
    ASSERT_EQ(blender->CustomBlends().customBlends.size(), 2u);
    EXPECT_EQ(blender->CustomBlends().customBlends[0].to, "Transition");
    EXPECT_FALSE(view->IsShowed().Value());
    Frames(2);
    // The view counts as shown while the glide is still running: the transition camera is enabled
    // at this point and goes off later.
    EXPECT_TRUE(view->IsShowed().Value());
    EXPECT_TRUE(view->m_WorkshopTransitionVirtualCamera->enabled());
    EXPECT_EQ(view->m_WorkshopTransitionVirtualCamera->transform().position().z, -9.f);  // level 1's camera
    Frames(60);  // past the glide
    EXPECT_FALSE(view->m_WorkshopTransitionVirtualCamera->enabled());
    // After the glide the workshop camera itself has taken over level 1's pose, moving from the -6
    // it was given on entry to -9.
    EXPECT_EQ(view->m_WorkshopVirtualCamera->transform().position().z, -9.f);

    int hides = 0;
    // The handler captures this round's local counter, so it must be removed before the round
    // ends. Left in place, it would write to a dead variable in the next round.
    auto token = view->OnStartHideAnim.Add([&] { ++hides; });
    view->m_playButton->onClick();
    EXPECT_EQ(hides, 1);
    // Events add up over the whole test, so the expected count grows with the round.
    EXPECT_EQ(EventCount("play_button_tap"), round + 1);
    // Right after the press the workshop is still shown. It gives way to the game module once the
    // glide back has had its time.
    EXPECT_TRUE(app->modulesController().GetModule("Workshop")->IsShown());
    Frames(60);
    EXPECT_FALSE(app->modulesController().GetModule("Workshop")->IsShown());
    EXPECT_TRUE(app->modulesController().GetModule("Core")->IsShown());
    EXPECT_FALSE(view->IsShowed().Value());
    EXPECT_FALSE(view->m_WorkshopTransitionVirtualCamera->enabled());
    // The game's blend settings are back.
    ASSERT_EQ(blender->CustomBlends().customBlends.size(), 1u);
    // Name and style are checked as well as the size, so an unrelated single entry would not pass
    // for the game's settings.
    EXPECT_EQ(blender->CustomBlends().customBlends[0].from, "Game Shot");
    EXPECT_EQ(blender->CustomBlends().customBlends[0].blend.style, CameraBlendStyle::Linear);
    view->OnStartHideAnim.Remove(token);
  }
}

// Each camera item covers levels from its startLevel up to the next item's. With starts at 1 and
// 3, going from 1 to 2 stays in the first range, and going to 3 enters the second.
TEST_F(WorkshopViewTest, RoomUpgradesGlideOnlyIntoANewCameraRange) {
  app->modulesController().ShowModule("Workshop");
  // Lets the opening glide finish, so that a transition camera enabled later belongs to an
  // upgrade. The wait also matches the one used for videos.
  Frames(70);
  ASSERT_FALSE(view->m_WorkshopTransitionVirtualCamera->enabled());
  view->UpWorkshopLevel();  // 2: still level 1's camera
  EXPECT_EQ(data().Level().Value(), 2);
  EXPECT_FALSE(view->m_WorkshopTransitionVirtualCamera->enabled());
  EXPECT_FALSE(view->IsTransitionRunning());
  view->OnRewardVideoSuccessRoom();  // 3: level 3's camera
  EXPECT_TRUE(view->m_WorkshopTransitionVirtualCamera->enabled());
  // The transition camera stands at level 3's pose as soon as the upgrade returns, while the
  // workshop camera is checked there after the glide.
  EXPECT_EQ(view->m_WorkshopTransitionVirtualCamera->transform().position().z, -12.f);
  EXPECT_TRUE(view->IsShowed().Value());
  Frames(60);
  EXPECT_FALSE(view->m_WorkshopTransitionVirtualCamera->enabled());
  EXPECT_EQ(view->m_WorkshopVirtualCamera->transform().position().z, -12.f);
}

// Breaks valid scene data on purpose and checks that each fault is reported with the field it
// concerns.
TEST_F(WorkshopViewTest, SceneDataFaultsAreNamed) {
  EXPECT_TRUE(view->CheckData().empty());
  // Starting the first range at 2 leaves level 1 without a camera. The second item's missing
  // camera is a separate fault, so two messages are expected, in item order.
  view->m_WorkshopLevelCameraItems[0].startLevel = 2;
  view->m_WorkshopLevelCameraItems[1].virtualCamera = nullptr;
  const auto faults = view->CheckData();
  ASSERT_EQ(faults.size(), 2u);
  EXPECT_NE(faults[0].find("must start at room level 1"), std::string::npos);
  EXPECT_NE(faults[1].find("m_WorkshopLevelCameraItems[1].virtualCamera"), std::string::npos);
  UpdatingEnvironment* shelf = view->EnvironmentObjects().front();
  EXPECT_TRUE(shelf->CheckData(app->assets()).empty());
  // Two faults in the second row: its level 2 comes after 3, breaking the rising order, and its
  // template does not exist. The first row is valid, so both messages should concern index 1.
  shelf->m_configItem.levelItems = {{3, "workshop/shelf_3"}, {2, "workshop/nope"}};
  const auto rows = shelf->CheckData(app->assets());
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_NE(rows[0].find("levelItems[1].m_level"), std::string::npos);
  EXPECT_NE(rows[1].find("there is no template 'workshop/nope'"), std::string::npos);
}

}  // namespace
}  // namespace fw
