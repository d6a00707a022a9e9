/*
 * Tests the overlay that draws simulated ads over the game. The simulated network owns the state
 * of the ads and the overlay follows it once per frame, so a test changes the network, runs a
 * frame and then looks at the overlay. The close button works the other way and ends the ad in the
 * network.
 */
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/ui_button.h"
#include "sdk/ads/mediation_overlay.h"
#include "sdk/ads/simulated_mediation.h"
#include "support/instant_network.h"

namespace fw::sdk {
namespace {

struct OverlayTest : ::testing::Test {
  void SetUp() override {
    for (AdUnit u : {AdUnit::RewardedVideo, AdUnit::Interstitial, AdUnit::Banner})
      network.Init("key", u);
    // The banner is initialised but not loaded, which the banner test relies on.
    network.LoadInterstitial();
    overlay = world.CreateObject("Overlay")->AddComponent<MediationOverlay>();
    overlay->Attach(&network);
    Frame();
  }
  // The network ticks first, so that the overlay shows the state of this same frame; the other
  // order would leave it one frame behind.
  void Frame(float dt = 0.25f) {
    network.Tick(dt);
    world.Frame(dt);
  }
  bool full() const { return overlay->fullScreen()->activeInHierarchy(); }
  bool strip() const { return overlay->banner()->activeInHierarchy(); }

  // Declared before the world so that it is destroyed after it: the overlay in the world is
  // attached to this object.
  SimulatedMediation network{test::InstantNetwork(), 3};
  World world;
  MediationOverlay* overlay = nullptr;
};

// Rounding up keeps a running ad from reading 0: 0.2 seconds show as 1, and only 0 itself gives
// the closing text.
TEST(OverlayTextTest, TheCountdownRoundsUpTheSecondsLeft) {
  EXPECT_EQ(MediationOverlay::CountdownText(15.0), "Ad ends in 15");
  EXPECT_EQ(MediationOverlay::CountdownText(0.2), "Ad ends in 1");
  EXPECT_EQ(MediationOverlay::CountdownText(0.0), "Ad ended");
}

TEST_F(OverlayTest, AFullScreenAdCoversTheScreenWhileItPlaysAndTheCloseButtonEndsIt) {
  EXPECT_FALSE(full());
  network.ShowRewardedVideo();
  Frame();
  ASSERT_TRUE(full());
  EXPECT_EQ(overlay->titleText(), "VIDEO");
  EXPECT_EQ(overlay->countdownText(), "Ad ends in 2");
  Frame();
  Frame();
  EXPECT_EQ(overlay->countdownText(), "Ad ends in 2");  // 1.5 s left
  Frame();
  EXPECT_EQ(overlay->countdownText(), "Ad ends in 1");
  overlay->closeButton()->Click();
  // The click ends the ad in the network at once, while the cover goes away with the next frame.
  EXPECT_EQ(network.showing(), SimulatedMediation::Showing::None);
  Frame();
  EXPECT_FALSE(full());

  // An interstitial ends by itself after its length.
  network.ShowInterstitial();
  Frame();
  ASSERT_TRUE(full());
  EXPECT_EQ(overlay->titleText(), "AD");
  Frame();
  Frame();
  Frame();
  Frame();
  EXPECT_FALSE(full());
}

TEST_F(OverlayTest, TheBannerStripShowsOnlyWhileTheBannerIsLoadedAndDisplayed) {
  EXPECT_FALSE(strip());
  // Asking for the banner before it is loaded tests each condition alone. The request is
  // remembered: the strip appears after the load without a second call.
  network.DisplayBanner();
  Frame();
  EXPECT_FALSE(strip());  // nothing loaded yet
  network.LoadBanner();
  Frame();
  EXPECT_TRUE(strip());
  network.HideBanner();
  Frame();
  EXPECT_FALSE(strip());
}

}  // namespace
}  // namespace fw::sdk
