/*
 * Covers the menu and settings side of the game: the workshop button's dots, the fit to the
 * screen's safe area, vibration requests and the settings panel. The first groups call their
 * functions directly or build a small world by hand. The settings tests boot the whole game, click
 * the panel's buttons and follow each change into the user model, the stored preferences and what
 * the player sees or hears.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/platform/url_opener.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text_translator.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_text.h"
#include "meta/localization.h"
#include "meta/user.h"
#include "engine/platform/vibrator.h"
#include "screens/haptic.h"
#include "screens/menu_screen.h"
#include "screens/settings_panel.h"
#include "screens/ui_screen_safe_area.h"
#include "support/game_fixture.h"

namespace fw {
namespace {

using test::BombSpec;
using test::GameFixture;

// The dots are never both lit: with coins to collect and an upgrade to buy, red wins and green
// stays off.
TEST(WorkshopDotsTest, RedForAnUpgradeElseGreenForCoinsToCollect) {
  struct Case {
    bool openable, canUpgrade, green, red;
  } cases[] = {{false, false, false, false}, {true, false, true, false}, {false, true, false, true},
               {true, true, false, true}};
  for (const Case& c : cases) {
    const WorkshopDots d = WorkshopButtonDots(c.openable, c.canUpgrade);
    EXPECT_EQ(d.green, c.green) << c.openable << c.canUpgrade;
    EXPECT_EQ(d.red, c.red) << c.openable << c.canUpgrade;
  }
}

TEST(SafeAreaTest, ANotchOf88PixelsMovesTheTopEdgeDown88PixelsOnTheCanvasAsItSpans) {
  // On the reference shape the canvas is its reference size: 88 of 1920 px.
  const SafeAreaOffsets o =
      FitSafeArea({0.f, 0.f, 1080.f, 1920.f - 88.f}, {1080.f, 1920.f}, {1080.f, 1920.f}, true, true, true, true);
  // Negative because the upper right corner moves down. Here one canvas unit is one pixel, so the
  // 88 pixels come out as 88 units.
  EXPECT_NEAR(o.upperRight.y, -88.f, 0.01f);
  EXPECT_FLOAT_EQ(o.upperRight.x, 0.f);
  EXPECT_FLOAT_EQ(o.lowerLeft.x, 0.f);
  EXPECT_FLOAT_EQ(o.lowerLeft.y, 0.f);
  // A tall phone: the canvas spans more units than its reference height, and
  // the notch is measured on what it spans, so it still covers 88 px.
  Canvas canvas;
  Screen screen;
  screen.Resize(1125, 2436);
  const SafeAreaOffsets tall = FitSafeArea({0.f, 0.f, 1125.f, 2436.f - 88.f}, {1125.f, 2436.f}, canvas.Size(screen),
                                           true, true, true, true);
  // Offsets are in canvas units; multiplying by the scale factor turns them back into screen
  // pixels.
  EXPECT_NEAR(tall.upperRight.y * canvas.ScaleFactor(screen), -88.f, 0.01f);
  // A side switched off keeps its edge where it is.
  const SafeAreaOffsets off =
      FitSafeArea({0.f, 0.f, 1125.f, 2348.f}, {1125.f, 2436.f}, canvas.Size(screen), true, true, false, true);
  // The height of 2348 is 2436 less the same 88 pixel notch, so only the third flag, the one
  // switched off, keeps the top edge at 0.
  EXPECT_FLOAT_EQ(off.upperRight.y, 0.f);
}

TEST(SafeAreaTest, TheRectangleFitsWhenMadeAndAgainWhenTheScreenChanges) {
  World world;
  world.screen().Resize(1125, 2436);
  // Position, then size, with y counted from the bottom: the area starts at 102 and is 2246 high,
  // ending at 2348, which leaves 88 of the 2436 pixels at the top.
  world.screen().safeArea = {0.f, 102.f, 1125.f, 2436.f - 88.f - 102.f};
  GameObject* canvasObject = world.CreateObject("Canvas");
  canvasObject->AddComponent<Canvas>();
  GameObject* area = world.CreateObject("Safe Area");
  area->transform().SetParent(&canvasObject->transform());
  auto* rect = area->AddComponent<RectTransform>();
  area->AddComponent<UIScreenSafeArea>();
  world.Frame(1.f / 60.f);
  // Measured in the pixels of the screen: the notch and the bottom bar.
  const float scale = canvasObject->GetComponent<Canvas>()->ScaleFactor(world.screen());
  const glm::vec2 size = canvasObject->GetComponent<Canvas>()->Size(world.screen());
  // Placed in a parent rectangle that is the whole canvas, so the result is in canvas units and
  // needs the scale to compare with pixels.
  UiRect r = rect->Place({{0.f, 0.f}, size});
  EXPECT_NEAR((size.y - r.max().y) * scale, 88.f, 0.01f);
  EXPECT_NEAR(r.min.y * scale, 102.f, 0.01f);

  // The notch goes (the phone turned, say): the next frame fits again.
  world.screen().safeArea = {0.f, 0.f, 1125.f, 2436.f};
  world.Frame(1.f / 60.f);
  world.Frame(1.f / 60.f);
  r = rect->Place({{0.f, 0.f}, size});
  EXPECT_NEAR(r.max().y, size.y, 0.01f);
  EXPECT_NEAR(r.min.y, 0.f, 0.01f);
}

TEST(HapticTest, RequestsPassToTheVibratorAndARepeatOutsideThePatternPlaysOnce) {
  World world;
  Vibrator vibrator;
  world.SetService<Vibrator>(&vibrator);
  Haptic::Vibrate(world, 25L);
  Haptic::Vibrate(world, 0L);  // nothing to feel
  Haptic::Vibrate(world, {0, 40, 60}, 2);
  // The pattern has entries 0 and 1 only, so a repeat from 5 is passed on as -1. The call before
  // repeats from 2, the last valid index of its three entries, and goes through unchanged.
  Haptic::Vibrate(world, {0, 40}, 5);
  Haptic::Cancel(world);
  // Five calls leave four requests, as the one for 0 milliseconds is dropped.
  EXPECT_EQ(vibrator.requests(),
            (std::vector<std::string>{"25", "pattern 0,40,60 repeat 2", "pattern 0,40 repeat -1", "cancel"}));
  EXPECT_TRUE(Haptic::HasVibrator(world));
  world.SetService<Vibrator>(nullptr);
  Haptic::Vibrate(world, 25L);  // no vibrator: nothing happens
  EXPECT_FALSE(Haptic::HasVibrator(world));
}

class SettingsTest : public GameFixture {
 protected:
  void SetUp() override {
    WriteAssets({{.sublevel = 0, .modules = 1, .modulesToSolve = 1}}, {{0}});
    Boot();
  }
  SettingsPanel& panel() { return *world->FindObjectOfType<SettingsPanel>(true); }
  // The user as stored JSON text. The tests search it for a name, a colon, one space and the
  // value, so they depend on that spacing too.
  std::string StoredUser() { return prefs.GetString("User", ""); }
  // Counts the pulses of exactly this length since the app started recording, so a test compares
  // the counts before and after its action.
  int Pulses(int ms) {
    const auto& p = app->vibrator().pulses();
    return static_cast<int>(std::count(p.begin(), p.end(), ms));
  }
};

TEST_F(SettingsTest, TheSettingsButtonOpensThePanelAndSoundOffIsSavedAndShownWithoutAnEvent) {
  auto* button = world->FindObjectOfType<ShowSettingsScreenButton>();
  ASSERT_NE(button, nullptr);
  button->button->Click();
  ASSERT_TRUE(panel().IsShown());
  ASSERT_TRUE(panel().m_soundButton->IsEnable);
  panel().m_soundButton->button->Click();
  EXPECT_FALSE(app->user().UserModel().SoundEnabled);
  // Checked while the panel is still open: the click itself saves, not the closing.
  EXPECT_NE(StoredUser().find("\"SoundEnabled\": false"), std::string::npos) << StoredUser();
  // The music goes quiet at once, and comes back with the sound.
  Frames(1);
  ASSERT_NE(gm().musicAudioSource, nullptr);
  EXPECT_EQ(gm().musicAudioSource->volume, 0.f);
  panel().m_soundButton->button->Click();
  Frames(1);
  EXPECT_GT(gm().musicAudioSource->volume, 0.f);
  // Off once more, so that the user model says false while the hidden toggle is set to true below.
  panel().m_soundButton->button->Click();
  panel().m_closeButton->Click();
  EXPECT_FALSE(panel().IsShown());

  // Hidden, the panel no longer listens; shown again, it sets its toggles quietly.
  int raised = 0;
  Event<bool>::Token token = panel().m_soundButton->OnToggleEvent.Add([&](bool) { ++raised; });
  // Puts the toggle at odds with the user model. Because the hidden panel does not listen, the
  // model stays false, and ShowPanel takes the toggle back to it.
  panel().m_soundButton->SetState(true);
  panel().ShowPanel();
  EXPECT_FALSE(panel().m_soundButton->IsEnable);
  EXPECT_FALSE(panel().m_soundButton->m_enable->activeSelf());
  EXPECT_TRUE(panel().m_soundButton->m_disable->activeSelf());
  // Neither SetState nor the refresh in ShowPanel raised the event; if they did, merely opening
  // the panel could act like a player's press.
  EXPECT_EQ(raised, 0);
  // The listener refers to the local counter, so it must be gone before the test returns.
  panel().m_soundButton->OnToggleEvent.Remove(token);
}

TEST_F(SettingsTest, VibrationSwitchedOnBuzzesOnceFor25MillisecondsAndOffNever) {
  panel().ShowPanel();
  ASSERT_TRUE(panel().m_vibrateButton->IsEnable);
  const int before = Pulses(25);
  // Pulses of all lengths, so that a buzz of some other duration would be noticed as well.
  const size_t all = app->vibrator().pulses().size();
  panel().m_vibrateButton->button->Click();  // off
  EXPECT_FALSE(app->user().UserModel().VibrationEnabled);
  EXPECT_EQ(app->vibrator().pulses().size(), all);
  EXPECT_NE(StoredUser().find("\"VibrationEnabled\": false"), std::string::npos);
  panel().m_vibrateButton->button->Click();  // on again
  EXPECT_TRUE(app->user().UserModel().VibrationEnabled);
  EXPECT_EQ(Pulses(25), before + 1);
  // The total grew by one as well, so the 25 millisecond pulse was the only one.
  EXPECT_EQ(app->vibrator().pulses().size(), all + 1);
}

TEST_F(SettingsTest, BothDocumentLinksOpenTheOneDocumentAndTheColourNamesFollowTheirToggle) {
  panel().ShowPanel();
  panel().m_privacyButton->Click();
  panel().m_termsButton->Click();
  EXPECT_EQ(app->urlOpener().opened(),
            (std::vector<std::string>{GameApp::kDefaultDocumentUrl, GameApp::kDefaultDocumentUrl}));
  ASSERT_NE(panel().m_colourCueButton, nullptr);
  // Read and not assumed, so the test holds whichever way the cue starts.
  const bool cue = app->colourCue().On();
  EXPECT_EQ(panel().m_colourCueButton->IsEnable, cue);
  panel().m_colourCueButton->button->Click();
  EXPECT_EQ(app->colourCue().On(), !cue);
}

// The language button steps through the table's languages: the texts change
// on the spot, the choice is kept and the next start speaks it too.
TEST_F(SettingsTest, TheLanguageButtonChangesEveryTextAtOnceAndTheChoiceOutlivesARestart) {
  // Replaces the table in the test's own directory with the game's real one. SetUp has already
  // booted by now, so the second Boot is needed to start the app with it.
  std::filesystem::copy_file(FW_SOURCE_DIR "/assets/config/localization.json", dir.path() / "config/localization.json",
                             std::filesystem::copy_options::overwrite_existing);
  Boot();
  Frames(5);
  ASSERT_EQ(app->localization().language(), "en");
  // Looks up what is shown for a source text. Source texts come in either language: the Chinese
  // one stays as it is under "zh", while "SOUND" is translated. The trailing space belongs to the
  // key.
  auto shown = [&](const std::string& text) { return TextTranslator::ShownIn(*world, text); };
  EXPECT_EQ(shown("失误 "), "Mistake!");
  // The level text is checked on the visible menu, so the lobby has to be up before the language
  // changes.
  gm().ShowLobbyUI(false);  // the lobby, as between levels
  auto* menu = world->FindObjectOfType<MenuScreen>(true);
  ASSERT_TRUE(menu && menu->levelText && menu->IsShown());
  EXPECT_EQ(menu->levelText->text, "LEVEL 1");

  panel().ShowPanel();
  ASSERT_NE(panel().m_languageButton, nullptr);
  panel().m_languageButton->Click();
  EXPECT_EQ(app->localization().language(), "zh");
  EXPECT_EQ(prefs.GetString(Localization::kPreferenceKey), "zh");
  EXPECT_EQ(shown("失误 "), "失误 ");
  EXPECT_EQ(shown("SOUND"), "声音");
  Frames(1);
  EXPECT_EQ(menu->levelText->text, "第 1 关");  // made from its term again

  Boot();  // the stored choice holds over the device's language
  // The first start spoke "en" with nothing chosen yet, so "zh" here can only come from the stored
  // preference.
  EXPECT_EQ(app->localization().language(), "zh");
  panel().ShowPanel();
  panel().m_languageButton->Click();  // round to English again
  EXPECT_EQ(app->localization().language(), "en");
  EXPECT_EQ(prefs.GetString(Localization::kPreferenceKey), "en");
}

}  // namespace
}  // namespace fw
