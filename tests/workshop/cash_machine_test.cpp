// The cash machine and its collect popup in a booted game on a small scene of
// their own: the income by the injected wall clock, the openable signal, the
// press on the machine through the ray cast, and both ways of collecting.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "ads/ad_manager.h"
#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "engine/json/json_time.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "meta/currency.h"
#include "meta/fly_items.h"
#include "meta/ui/notification_panel_view.h"
#include "support/game_fixture.h"
#include "workshop/cash_machine.h"
#include "workshop/passive_income_popup.h"

namespace fw {
namespace {

using std::chrono::minutes;
using std::chrono::seconds;

// Room 1.5 coins a minute (3 per 2), cash machine 0.5 (1 per 2); at least 5 to collect.
constexpr const char* kRoomTable = R"({"Levels": [
  {"m_level": 1, "m_price": 0, "m_incomeValue": 3, "m_incomePeriod": 2, "m_incomeCap": 0, "m_adUpdate": false}],
  "MinIncomeValue": 5})";
constexpr const char* kCashTable = R"({"Levels": [
  {"m_level": 1, "m_upgradeCost": 0, "m_incomeValue": 1, "m_incomePeriod": 2, "m_incomeCap": 0, "m_adUpdate": false,
   "m_characterItem": null}]})";

constexpr const char* kScene = R"({"objects": [
  {"name": "Cash Machine", "id": "cash", "components": [
     {"type": "BoxCollider", "size": [0.6, 0.6, 0.6]},
     {"type": "CashMachineCalculation", "m_incomePopup": {"ref": "popup", "component": "PassiveIncomePopup"},
      "m_openableEffectAnim": {"ref": "glow", "component": "Animator"}}],
   "children": [{"name": "Glow", "id": "glow", "components": [{"type": "Animator"}]}]},
  {"name": "Popup Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Income Popup", "id": "popup", "active": false, "components": [
       {"type": "RectTransform"},
       {"type": "PassiveIncomePopup", "m_timeDelayIncomeX1": 1.0,
        "m_collectButton": {"ref": "plain", "component": "CanvasGroup"},
        "m_collectX3": {"ref": "x3", "component": "UiImage"},
        "m_incomeText": {"ref": "amount", "component": "UiText"},
        "m_incomeTextx3": {"ref": "amount3", "component": "UiText"},
        "m_iconVideoX3": {"ref": "video"},
        "m_flyItemsSpawner": {"ref": "fly", "component": "FlyItemsSpawner"}}],
     "children": [
       {"name": "Amount", "id": "amount", "components": [{"type": "RectTransform"}, {"type": "UiText"}]},
       {"name": "Triple", "id": "x3", "components": [{"type": "RectTransform", "sizeDelta": [300, 100]},
          {"type": "UiImage"}, {"type": "UiButton"}], "children": [
          {"name": "Amount x3", "id": "amount3", "components": [{"type": "RectTransform"}, {"type": "UiText"}]},
          {"name": "Video", "id": "video", "components": [{"type": "RectTransform"}, {"type": "UiImage"}]}]},
       {"name": "Plain", "id": "plain", "components": [{"type": "RectTransform", "sizeDelta": [300, 80]},
          {"type": "CanvasGroup"}, {"type": "UiImage"}, {"type": "UiButton"}]},
       {"name": "Fly Coins", "id": "fly", "components": [{"type": "RectTransform"},
          {"type": "FlyItemsSpawner", "icon": {"ref": "coin"}, "m_SpawnItemsCount": 4}], "children": [
          {"name": "Coin Icon", "id": "coin", "active": false, "components": [
             {"type": "RectTransform", "sizeDelta": [40, 40]}, {"type": "UiImage"}, {"type": "FlyItemToUI"}]}]}]}]}]})";

class CashMachineTest : public test::GameFixture {
 protected:
  void SetUp() override {
    WriteAssets({{.sublevel = 0}}, {{0}});
    dir.Write("config/workshop.json", kRoomTable);
    dir.Write("config/cash_machine.json", kCashTable);
    dir.Write("scenes/TestCash.json", kScene);
    Boot();
    if (!app->user().GetItem<CoinsCurrency>()) app->user().AddItem(std::make_shared<CoinsCurrency>());
    app->workshop().Data().StartProduceTime = ToTickTime(clock.UtcNow());
    std::string error;
    ASSERT_TRUE(world->LoadSceneNow("TestCash", LoadSceneMode::Additive, &error)) << error;
    cash = world->FindObjectOfType<CashMachineCalculation>();
    popup = world->FindObjectOfType<PassiveIncomePopup>(true);
    ASSERT_NE(cash, nullptr);
    ASSERT_NE(popup, nullptr);
    // The machine stands in front of the game's camera, nearer than the bomb.
    const Transform& eye = Camera::main(*world)->transform();
    cash->transform().SetPosition(eye.position() + eye.forward() * 1.2f);
    cash->Initialize(&app->workshop(), &app->user(), &app->config().workshop);
    cash->UpdateSetting();
    // The level's instructions cover the screen: presses would land on them.
    if (gm().instructionsShown) gm().OnInstructionsClick();
    Frames(1);
  }
  void Advance(std::chrono::seconds s) {
    clock.Advance(s);
    Frames(1);
  }
  void PressMachine() {
    runner->script().Tap(ScreenPointOf(&cash->gameObject()));
    runner->UntilScriptIdle();
  }
  double Coins() { return app->user().GetItem<CoinsCurrency>()->Value(); }
  std::vector<std::string> TapStates() {
    std::vector<std::string> states;
    for (const auto& e : events)
      if (e.name == "cashbox_tap") states.push_back(e.params.at("state").get<std::string>());
    return states;
  }
  // Runs until the coins have landed and the popup has gone.
  void UntilPaid() {
    for (int i = 0; i < 240 && popup->IsShowed(); ++i) Frames(1);
    Frames(1);
  }
  Animator* glow() { return cash->m_openableEffectAnim; }
  CashMachineCalculation* cash = nullptr;
  PassiveIncomePopup* popup = nullptr;
};

TEST(PassiveIncomeTest, EachAmountDropsItsFractionBeforeTheyAreAdded) {
  const struct {
    IncomeRates rates;
    double minutes;
    int income;
  } cases[] = {
      {{1.5f, 0.5f, 0.f}, 3.0, 5},    // int(4.5) + int(1.5), not int(6.0)
      {{1.5f, 0.5f, 2.f}, 3.0, 11},   // and the characters' 6
      {{2.f, 1.f, 0.f}, 0.0, 0},
      {{1.5f, 0.5f, 0.f}, -3.0, -5},  // a clock set back: below zero, never above
      // Far ahead, the whole number holds at the largest int instead of overflowing.
      {{1e6f, 1e6f, 1e6f}, 1e7, std::numeric_limits<int>::max()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.minutes);
    EXPECT_EQ(AccumulateIncome(c.rates, c.minutes).income, c.income);
  }
  const IncomeAccumulation a = AccumulateIncome({1.5f, 0.5f, 0.f}, 3.0);
  EXPECT_FLOAT_EQ(a.workshop, 4.5f);
  EXPECT_FLOAT_EQ(a.cash, 1.5f);
}

TEST_F(CashMachineTest, BeforeTheTutorialStepPressesAreCountedAndOpenNothing) {
  prefs.SetInt("tutorial", 3);
  Advance(minutes(10));  // 15 + 5 coins waiting
  ASSERT_TRUE(cash->IsOpenable());
  PressMachine();
  EXPECT_EQ(TapStates(), (std::vector<std::string>{"before tutorial"}));
  EXPECT_FALSE(popup->IsShowed());
  EXPECT_FALSE(cash->IsOpenableEffectRunning());
  EXPECT_EQ(glow()->TriggerCount("play"), 0);

  // The tutorial reaches the cash machine step: the next press opens (it is
  // told as before the tutorial, since the gate is read again only to open).
  prefs.SetInt("tutorial", 4);
  PressMachine();
  EXPECT_EQ(TapStates().size(), 2u);
  EXPECT_TRUE(cash->IsTutorialShow());
  EXPECT_TRUE(popup->IsShowed());
  EXPECT_EQ(popup->OfferedIncome(), 20);
}

TEST_F(CashMachineTest, ExactlyTheMinimumIsOpenableAndOfferedBelowItANoticeShows) {
  prefs.SetInt("tutorial", 4);
  cash->CheckTutorialShow();
  Advance(seconds(100));  // 2.5 + 0.83: 2 + 0 coins
  EXPECT_FALSE(cash->IsOpenable());
  PressMachine();
  EXPECT_EQ(TapStates(), (std::vector<std::string>{"empty"}));
  EXPECT_FALSE(popup->IsShowed());
  auto* toast = world->FindObjectOfType<NotificationPanelView>(true);
  ASSERT_NE(toast, nullptr);
  ASSERT_FALSE(toast->shown.empty());
  EXPECT_EQ(toast->shown.back(), kNotCollectableNotice);

  Advance(seconds(80));  // 3 minutes: int(4.5) + int(1.5) = 5, the minimum
  EXPECT_EQ(cash->Income(), 5);
  EXPECT_TRUE(cash->IsOpenable());
  // The effect repeats while openable.
  EXPECT_TRUE(cash->IsOpenableEffectRunning());
  EXPECT_EQ(glow()->TriggerCount("play"), 1);
  PressMachine();
  EXPECT_EQ(TapStates().back(), "not empty");
  ASSERT_TRUE(popup->IsShowed());
  EXPECT_EQ(popup->m_incomeText->text, "5");
  EXPECT_EQ(popup->m_incomeTextx3->text, "15");
  EXPECT_EQ(EventCount("offline_income_show"), 1);
  EXPECT_EQ(events.back().params["trigger"], "cashbox_tap");

  // A second Show while shown changes nothing.
  popup->Show(99, "workshop_open", true);
  EXPECT_EQ(popup->OfferedIncome(), 5);
  EXPECT_FALSE(popup->IsFreeCollectX3());
  EXPECT_EQ(EventCount("offline_income_show"), 1);
}

TEST_F(CashMachineTest, ThePlainCollectionPaysTheAmountOfferedAndRestartsTheCount) {
  prefs.SetInt("tutorial", 4);
  cash->CheckTutorialShow();
  Advance(minutes(4));  // 6 + 2
  cash->ShowPopup("cashbox_tap", true);
  ASSERT_TRUE(popup->IsShowed());
  // The plain control fades in late and takes no presses until then.
  EXPECT_FALSE(popup->m_collectButton->blocksRaycasts);
  EXPECT_EQ(popup->m_collectButton->alpha, 0.f);
  Frames(60 + 40);
  EXPECT_TRUE(popup->m_collectButton->blocksRaycasts);
  EXPECT_EQ(popup->m_collectButton->alpha, 1.f);

  Advance(minutes(2));  // earned while the popup is open: not paid now
  const double before = Coins();
  popup->OnCloseClick();
  popup->OnCloseClick();  // refused: the coins fly, or it is paid
  UntilPaid();
  EXPECT_FALSE(popup->IsShowed());
  EXPECT_FALSE(popup->gameObject().activeSelf());
  EXPECT_EQ(Coins(), before + 8);
  EXPECT_EQ(EventCount("offline_income_get"), 1);
  const auto& get = events[static_cast<size_t>(std::find_if(events.begin(), events.end(), [](const auto& e) {
                                                 return e.name == "offline_income_get";
                                               }) - events.begin())];
  EXPECT_EQ(get.params["action"], "default");
  EXPECT_EQ(get.params["amount"], 8);
  // Accumulation starts from zero at the payment, and both records were saved.
  EXPECT_EQ(app->workshop().Data().StartProduceTime, ToTickTime(clock.UtcNow()));
  EXPECT_EQ(cash->Income(), 0);
  EXPECT_FALSE(cash->IsOpenable());
  EXPECT_NE(prefs.ReadString("Workshop").value.find(FormatIsoUtc(ToTickTime(clock.UtcNow()))), std::string::npos);
}

TEST_F(CashMachineTest, TheTripleIsPaidAfterTheVideoAndFreeInTheTutorial) {
  prefs.SetInt("tutorial", 4);
  cash->CheckTutorialShow();
  AdManager::Of(*world).IsSkipAd = true;  // the video pays out at once
  Frames(70);                             // a video has loaded
  Advance(minutes(6));                    // 9 + 3
  cash->ShowPopup("cashbox_tap", true);
  const double before = Coins();
  popup->OnCollectClick();
  UntilPaid();
  EXPECT_EQ(Coins(), before + 36);
  EXPECT_EQ(events.back().name, "offline_income_get");
  EXPECT_EQ(events.back().params["action"], "multiply");
  EXPECT_EQ(events.back().params["amount"], 36);

  // The tutorial's popup: a free triple of the minimum, whatever has accumulated.
  prefs.SetInt("tutorial", 3);
  cash->CheckTutorialShow();
  AdManager::Of(*world).IsSkipAd = false;
  Advance(minutes(20));
  cash->ShowTutorialPopup();
  EXPECT_EQ(events.back().name, "cashbox_tap");
  EXPECT_EQ(events.back().params["state"], "not empty");
  EXPECT_FALSE(popup->m_iconVideoX3->activeSelf());
  EXPECT_FALSE(popup->m_collectButton->gameObject().activeSelf());
  const double tutorialBefore = Coins();
  Frames(40);  // past the half-second guard after the last video
  popup->OnCollectClick();
  UntilPaid();
  EXPECT_EQ(Coins(), tutorialBefore + 15);
}

TEST_F(CashMachineTest, UncollectedIncomeGrowsAndAClockSetBackOffersAndPaysNothing) {
  prefs.SetInt("tutorial", 4);
  cash->CheckTutorialShow();
  int last = cash->Income();
  for (int hours : {1, 10, 100, 1000}) {
    SCOPED_TRACE(hours);
    clock.Set(clock.UtcNow() + std::chrono::hours(hours));
    Frames(1);
    EXPECT_GT(cash->Income(), last);
    last = cash->Income();
  }
  EXPECT_EQ(last, static_cast<int>(1111 * 60 * 1.5f) + static_cast<int>(1111 * 60 * 0.5f));

  app->workshop().Data().StartProduceTime = ToTickTime(clock.UtcNow() + std::chrono::hours(2));
  Frames(1);
  EXPECT_LT(cash->Income(), 0);
  EXPECT_FALSE(cash->IsOpenable());
  const double before = Coins();
  cash->ShowPopup("workshop_open", false);
  PressMachine();
  EXPECT_FALSE(popup->IsShowed());
  EXPECT_EQ(EventCount("offline_income_show"), 0);
  EXPECT_EQ(Coins(), before);
}

}  // namespace
}  // namespace fw
