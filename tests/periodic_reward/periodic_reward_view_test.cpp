// The shipped periodic reward scene in a booted game: the once-a-second
// schedule, the module and the reward object, the marker and the collect
// panel with its video and flying coins.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/animation/animator.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "meta/coins_panel_view.h"
#include "meta/currency.h"
#include "meta/fly_items.h"
#include "meta/ui/notification_panel_view.h"
#include "periodic_reward/periodic_reward_view.h"
#include "support/game_fixture.h"

namespace fw {
namespace {

// 0: at once for 5 s, 150 coins; 1 (cycling): after 1 s, gone in the same step.
constexpr const char* kRewards = R"({"PeriodicRewardItemDatas": [
  {"Id": 0, "DelayTime": {"Min": 0, "Max": 0}, "LifeTime": {"Min": 5, "Max": 5}, "RewardCount": {"Min": 150, "Max": 150}},
  {"Id": 1, "DelayTime": {"Min": 1, "Max": 1}, "LifeTime": {"Min": 0, "Max": 1}, "RewardCount": {"Min": 9, "Max": 9},
   "IsCycle": true}]})";

class PeriodicRewardViewTest : public test::GameFixture {
 protected:
  void SetUp() override {
    WriteAssets({{.sublevel = 0}}, {{0}});
    dir.Write("config/periodic_reward.json", kRewards);
    std::filesystem::copy_file(FW_SOURCE_DIR "/assets/scenes/PeriodicReward.json", dir.path() / "scenes/PeriodicReward.json",
                               std::filesystem::copy_options::overwrite_existing);
    Boot();
    prefs.SetInt("tutorial", 4);
    if (!app->user().GetItem<CoinsCurrency>()) app->user().AddItem(std::make_shared<CoinsCurrency>());
    std::string error;
    ASSERT_TRUE(world->LoadSceneNow("PeriodicReward", LoadSceneMode::Additive, &error)) << error;
    view = world->FindObjectOfType<PeriodicRewardView>(true);
    marker = world->FindObjectOfType<PeriodicRewardPanel>(true);
    panel = world->FindObjectOfType<PeriodicRewardInfoPanel>(true);
    ASSERT_TRUE(view && marker && panel);
    ASSERT_TRUE(view->IsInitialized());
    module = app->modulesController().GetModule("PeriodicReward");
    ASSERT_NE(module, nullptr);
  }
  PeriodicRewardData& data() { return app->periodicReward().Data(); }
  void Seconds(int n) { Frames(60 * n); }
  void Show(bool show) { app->showPeriodicRewardCommandFactory().Create(show)->Execute(); }
  // Into the workshop as the workshop view goes: the whole module, then the signal.
  void Enter() {
    app->modulesController().ShowModule("PeriodicReward");
    Show(true);
  }
  // Runs until reward 0 is shown.
  void UntilShown() {
    for (int i = 0; i < 10 && data().CurrentRewardId() != 0; ++i) Seconds(1);
    ASSERT_EQ(data().CurrentRewardId(), 0);
    Frames(1);
  }
  void TapMarker() {
    auto* button = marker->m_buttonDummy->GetComponent<UiButton>();
    ASSERT_TRUE(button->gameObject().activeInHierarchy());
    button->Click();
  }
  double Coins() { return app->user().GetItem<CoinsCurrency>()->Value(); }
  int Stored(const char* member) { return Json::parse(prefs.ReadString("PeriodicReward").value).at(member).get<int>(); }
  const SentEvent* Last(const std::string& name) {
    for (auto it = events.rbegin(); it != events.rend(); ++it)
      if (it->name == name) return &*it;
    return nullptr;
  }
  Animator* chest() { return view->m_rewardItemAnimator; }

  PeriodicRewardView* view = nullptr;
  PeriodicRewardPanel* marker = nullptr;
  PeriodicRewardInfoPanel* panel = nullptr;
  ModuleInstance* module = nullptr;
};

TEST_F(PeriodicRewardViewTest, ShowingTwiceTogglesTheModuleOnceAndTheChestFollowsTheSignal) {
  int uiShows = 0;
  module->OnModuleShowUIEvent.Add([&] { ++uiShows; });
  Enter();
  Show(true);
  EXPECT_EQ(uiShows, 1);
  EXPECT_TRUE(view->NeedShowReward());
  UntilShown();
  EXPECT_EQ(chest()->TriggerCount("show"), 1);
  ASSERT_TRUE(app->periodicReward().RewardItem);
  const SentEvent* shown = Last("random_income_show");
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->params["index"], 0);
  EXPECT_EQ(shown->mask, AnalyticsType::AppMetrica);
  // The marker stands where the camera sees the chest.
  ASSERT_TRUE(marker->m_arrowDummy->gameObject().activeInHierarchy());
  const glm::vec3 vp = Camera::main(*world)->WorldToViewportPoint(view->m_rewardItem->transform().position());
  EXPECT_NEAR(marker->m_arrowDummy->anchorMin.x, vp.x, 1e-4);
  EXPECT_NEAR(marker->m_arrowDummy->anchorMax.y, vp.y, 1e-4);

  // Leaving: the module's interface and the chest go, the reward stays in the record.
  Show(false);
  EXPECT_FALSE(module->UI->activeSelf());
  EXPECT_EQ(chest()->TriggerCount("hide"), 1);
  EXPECT_FALSE(app->periodicReward().RewardItem);
  EXPECT_EQ(data().CurrentRewardId(), 0);
  Show(false);
  EXPECT_EQ(chest()->TriggerCount("hide"), 1);
}

TEST_F(PeriodicRewardViewTest, TheOpenPanelFreezesBothCountdownsWhileTheRecordIsStillSaved) {
  Enter();
  UntilShown();
  TapMarker();
  ASSERT_TRUE(panel->gameObject().activeSelf());
  EXPECT_TRUE(view->IsFreeze());
  EXPECT_EQ(panel->m_rewardCountText->text, "150");
  const int life = data().LifeTime, wait = data().TimeLeft;
  prefs.DeleteKey("PeriodicReward");
  Seconds(3);
  EXPECT_EQ(data().LifeTime, life);
  EXPECT_EQ(data().TimeLeft, wait);
  EXPECT_EQ(Stored("LifeTime"), life);  // written again while frozen
  // Closing resumes from the same value.
  panel->m_closeButton->Click();
  EXPECT_FALSE(panel->gameObject().activeSelf());
  EXPECT_FALSE(view->IsFreeze());
  Seconds(1);
  EXPECT_EQ(data().LifeTime, life - 1);
}

TEST_F(PeriodicRewardViewTest, TheCollectButtonFadesInAndAFadeCutShortLeavesItWhole) {
  Enter();
  UntilShown();
  TapMarker();
  UiImage* face = panel->m_collect;
  const float alpha = 1.f;  // the scene's green is opaque
  EXPECT_FALSE(face->raycastTarget);
  EXPECT_EQ(panel->m_incomeText->color.a, 0.f);
  // Closed during the delay, opened again: the fade starts over from the image's own alpha.
  Frames(5);
  panel->m_closeButton->Click();
  TapMarker();
  Frames(static_cast<int>(60 * (panel->m_timeDelayIncomeX1 + 0.5f)) + 5);
  EXPECT_FALSE(panel->IsFading());
  EXPECT_TRUE(face->raycastTarget);
  EXPECT_FLOAT_EQ(face->color.a, alpha);
  EXPECT_FLOAT_EQ(panel->m_incomeText->color.a, 1.f);
}

TEST_F(PeriodicRewardViewTest, AnEndingRewardTakesItsMarkerAndAnOpenPanelWithIt) {
  Enter();
  UntilShown();
  EXPECT_TRUE(marker->gameObject().activeSelf());
  // Expiry with the marker up.
  for (int i = 0; i < 10 && data().CurrentRewardId() == 0; ++i) Seconds(1);
  EXPECT_EQ(data().CurrentRewardId(), -1);
  EXPECT_FALSE(marker->gameObject().activeSelf());
  EXPECT_GE(chest()->TriggerCount("hide"), 1);
  // The next (cycling) item lives 0 s: shown and gone in one step, no marker left.
  Seconds(3);
  EXPECT_EQ(data().NextRewardId, 1);
  ASSERT_NE(Last("random_income_show"), nullptr);
  EXPECT_EQ(Last("random_income_show")->params["index"], 1);
  EXPECT_EQ(data().CurrentRewardId(), -1);
  EXPECT_FALSE(marker->gameObject().activeSelf());

  // With the panel open, the view switching off ends the reward and both panels go.
  data().NextRewardId = -1;
  view->gameObject().SetActive(false);
  view->gameObject().SetActive(true);
  Enter();
  UntilShown();
  TapMarker();
  ASSERT_TRUE(panel->gameObject().activeSelf());
  view->gameObject().SetActive(false);
  EXPECT_EQ(data().CurrentRewardId(), -1);
  EXPECT_FALSE(panel->gameObject().activeSelf());
  EXPECT_FALSE(marker->gameObject().activeSelf());
  // Back on, the schedule runs again: a panel gone with the view does not keep it frozen.
  view->gameObject().SetActive(true);
  EXPECT_FALSE(view->IsFreeze());
  const int wait = data().TimeLeft;
  Seconds(1);
  EXPECT_EQ(data().TimeLeft, wait - 1);
}

TEST_F(PeriodicRewardViewTest, CoinsArePaidWhenTheFirstIconLandsAndPressesWhileFlyingDoNothing) {
  Enter();
  UntilShown();
  TapMarker();
  const double before = Coins();
  // The coin counter is on screen, as in the workshop.
  world->FindObjectOfType<CoinsPanelView>(true)->Show();
  panel->GetRewards();  // the video paid out
  FlyItemsSpawner* spawner = panel->m_flyItemsSpawner;
  ASSERT_TRUE(spawner->IsPlaying);
  const int starts = EventCount("rewarded_start");
  panel->OnGetRewardClick();
  EXPECT_EQ(EventCount("rewarded_start"), starts);
  int frames = 0;
  while (Coins() == before && frames < 600) {
    Frames(1);
    ++frames;
  }
  EXPECT_EQ(Coins(), before + 150);
  EXPECT_TRUE(spawner->IsPlaying);  // the others are still on their way
  EXPECT_EQ(data().CurrentRewardId(), -1);
  EXPECT_FALSE(panel->gameObject().activeSelf());
  EXPECT_FALSE(view->IsFreeze());
  EXPECT_NE(prefs.ReadString("User").value.find("150"), std::string::npos);
  Frames(120);
  EXPECT_FALSE(spawner->IsPlaying);
  EXPECT_EQ(Coins(), before + 150);  // once
  const SentEvent* got = Last("random_income_get");
  ASSERT_NE(got, nullptr);
  EXPECT_GE(got->params["duration"].get<int>(), 0);
}

TEST_F(PeriodicRewardViewTest, TheVideoCarriesTheRewardInItsPlacementAndARefusalKeepsThePanel) {
  Enter();
  UntilShown();
  TapMarker();
  const double before = Coins();
  // No video loaded yet (the first loads a second after the start): the
  // toast, the panel stays, nothing paid.
  panel->OnGetRewardClick();
  auto* toast = world->FindObjectOfType<NotificationPanelView>();
  ASSERT_NE(toast, nullptr);
  EXPECT_TRUE(toast->IsShowing());
  EXPECT_TRUE(panel->gameObject().activeSelf());
  EXPECT_EQ(Coins(), before);
  Frames(70);  // a video loads
  panel->OnGetRewardClick();
  const SentEvent* start = Last("rewarded_start");
  ASSERT_NE(start, nullptr);
  EXPECT_EQ(start->params["placement"], "get_periodic_reward_150");
  for (int i = 0; i < 30 && Coins() == before; ++i) Seconds(1);
  EXPECT_EQ(Coins(), before + 150);
}

}  // namespace
}  // namespace fw
