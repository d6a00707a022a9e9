/*
 * Drives the keypad, clock and key button modules by simulated taps and checks their state, looks,
 * sounds and reports. A fixture boots a shipped module template, fetches the live script from it,
 * then hooks up the counters behind completions and failures, in that order, since the script
 * exists only after the boot. Tests then tap, let frames run where a timer or sweep must pass, and
 * read the script's fields directly. A script pointer belongs to the latest boot, so a test that
 * boots again fetches its scripts anew.
 */
#include <gtest/gtest.h>

#include <set>

#include "buttons_fixture.h"
#include "engine/render/particle_system.h"
#include "modules/button_dial_helpers.h"
#include "modules/clock_script.h"
#include "modules/key_button_script.h"
#include "modules/keypad_script.h"

namespace fw {
namespace {

using test::ButtonModuleFixture;
using J = nlohmann::ordered_json;

class KeypadTest : public ButtonModuleFixture {
 protected:
  void SetUp() override {
    BootWith(ShippedModule("keypad"), "KeypadScript");
    keypad = &M<KeypadScript>();
    CountReports(*keypad);
  }
  // Taps the digit keys of `digits` ('1' is key 0).
  void Type(const std::string& digits) {
    // The offset from '1' gives the index, so '4' taps key 3. A '0' would become a huge index
    // after the cast, which at() rejects.
    for (char d : digits) TapOn(keypad->keypadButtons.at(static_cast<size_t>(d - '1')));
  }
  std::string Display() { return modules::TextOf(keypad->displayText); }
  // A four-digit entry that is not the code.
  std::string WrongCode() {
    std::string wrong = keypad->m_password;
    // Changing the first digit alone is enough to miss the code and still uses existing keys: 3142
    // becomes 1142, and 1342 becomes 2342.
    wrong[0] = wrong[0] == '1' ? '2' : '1';
    return wrong;
  }
  KeypadScript* keypad = nullptr;
};

TEST_F(KeypadTest, TheCodeOnTheClueCompletesOnItsFourthDigitWithoutConfirm) {
  ASSERT_EQ(keypad->moduleType, ModuleType::Keypad);
  const std::string code = modules::TextOf(keypad->clueText);
  EXPECT_EQ(code, keypad->m_password);
  ASSERT_EQ(code.size(), 4u);
  for (char d : code) EXPECT_TRUE(d >= '1' && d <= '4') << code;
  EXPECT_EQ(Display(), "");

  Type(code.substr(0, 3));
  EXPECT_EQ(Display(), code.substr(0, 3));
  EXPECT_FALSE(keypad->completed);
  Type(code.substr(3));
  EXPECT_TRUE(keypad->completed);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(failures, 0);
  EXPECT_EQ(Display(), "OK");
  // One sound for each of the four digits; completing adds no further key sound.
  EXPECT_EQ(Played("press_keypad"), 4);
}

TEST_F(KeypadTest, ConfirmingThreeDigitsFailsAndKeepsThemSoTheFourthStillCompletes) {
  const std::string code = keypad->m_password;
  Type(code.substr(0, 3));
  TapOn(keypad->confirmButton);
  EXPECT_EQ(Display(), "FAIL");
  EXPECT_EQ(failures, 1);
  EXPECT_FALSE(keypad->completed);
  // The display shows FAIL while the entry behind it still holds three digits, so the one digit
  // typed below makes up the full code.
  EXPECT_EQ(keypad->input, code.substr(0, 3));
  Frames(1);  // a failed module takes taps again from the next frame of play
  Type(code.substr(3));
  EXPECT_TRUE(keypad->completed);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(Display(), "OK");
}

TEST_F(KeypadTest, ClearEmptiesTheEntryAndAWrongFourDigitEntryIsClearedSilently) {
  Type(keypad->m_password.substr(0, 2));
  EXPECT_EQ(Display(), keypad->m_password.substr(0, 2));
  TapOn(keypad->clearButton);
  EXPECT_EQ(Display(), "");
  EXPECT_EQ(keypad->input, "");

  Type(WrongCode());
  EXPECT_EQ(Display(), "");
  EXPECT_EQ(keypad->input, "");
  EXPECT_EQ(failures, 0);
  EXPECT_FALSE(keypad->completed);
  // Two digits, one clear and four wrong digits make 7.
  EXPECT_EQ(Played("press_keypad"), 7);  // every key sounds, the clear key too
}

TEST_F(KeypadTest, AKeyShowsItsPressedLookForATenthOfASecond) {
  GameObject* key = keypad->keypadButtons.at(0);
  GameObject* raised = &key->transform().GetChild(0)->gameObject();
  GameObject* pressed = &key->transform().GetChild(1)->gameObject();
  // The tap is scripted directly and the look is read as soon as the script is idle, while the 0.1
  // s of the pressed look is still running.
  runner->script().Tap(At(key));
  runner->UntilScriptIdle();
  EXPECT_TRUE(pressed->activeSelf());
  EXPECT_FALSE(raised->activeSelf());
  // At 60 frames a second, 7 frames last about 0.117 s, while 6 would land right on the limit.
  Frames(7);  // past 0.1 s
  EXPECT_FALSE(pressed->activeSelf());
  EXPECT_TRUE(raised->activeSelf());
}

TEST_F(KeypadTest, AQuickSecondKeyDoesNotLeaveTheFirstOneDown) {
  // Gives the pair (raised, pressed) from children 0 and 1 of a key, so (true, false) is a key at
  // rest.
  auto looks = [](GameObject* key) {
    return std::pair(key->transform().GetChild(0)->gameObject().activeSelf(),
                     key->transform().GetChild(1)->gameObject().activeSelf());
  };
  GameObject* first = keypad->keypadButtons.at(0);
  GameObject* second = keypad->keypadButtons.at(1);
  TapOn(first);
  TapOn(second);  // within the first key's 0.1 s
  // The first key is up again while the second is still down, so at most one of the two shows as
  // pressed.
  EXPECT_EQ(looks(first), std::pair(true, false));
  EXPECT_EQ(looks(second), std::pair(false, true));
  Frames(7);
  EXPECT_EQ(looks(first), std::pair(true, false));
  EXPECT_EQ(looks(second), std::pair(true, false));
}

class ClockTest : public ButtonModuleFixture {
 protected:
  void SetUp() override {
    BootWith(ShippedModule("clock"), "ClockScript");
    clock_ = &M<ClockScript>();
    CountReports(*clock_);
  }
  // Finds the hand's rotation for an hour by setting that hour, reading the hand and putting
  // rotation and hourPosition back. No frame runs in between, so it relies on SetSpecificHour
  // turning the hand at once, without the sweep that follows a tap.
  glm::quat HandAt(int hour) {
    const glm::quat before = clock_->hourPointer->transform().localRotation();
    const int position = clock_->hourPosition;
    clock_->SetSpecificHour(hour);
    const glm::quat r = clock_->hourPointer->transform().localRotation();
    clock_->hourPointer->transform().SetLocalRotation(before);
    clock_->hourPosition = position;
    return r;
  }
  // A quaternion and its negative are the same rotation, hence the absolute value. The dot product
  // is the cosine of half the angle between them, so this tolerance lets through about half a
  // degree.
  static bool SameRotation(glm::quat a, glm::quat b) { return std::abs(glm::dot(a, b)) > 1.f - 1e-5f; }
  ClockScript* clock_ = nullptr;
};

TEST_F(ClockTest, TheHourButtonWrapsFromTwelveToOneAndTurnsTheHand) {
  ASSERT_EQ(clock_->moduleType, ModuleType::Clock);
  clock_->SetSpecificHour(11);
  TapOn(clock_->hourChangeButton);
  EXPECT_EQ(clock_->hourPosition, 12);
  TapOn(clock_->hourChangeButton);
  EXPECT_EQ(clock_->hourPosition, 1);
  Frames(20);  // the hand sweeps on to the hour
  EXPECT_TRUE(SameRotation(clock_->hourPointer->transform().localRotation(), HandAt(1)));
  // Shows that the comparison can tell neighbouring hours apart; without it the check above could
  // pass for a hand that never turns.
  EXPECT_FALSE(SameRotation(HandAt(1), HandAt(2)));
  EXPECT_EQ(Played("press_button"), 0);  // the hour button is silent
  EXPECT_EQ(completions + failures, 0);
}

TEST_F(ClockTest, ConfirmOnTheWrongHourFailsInPlaceAndOnTheDesiredHourCompletes) {
  // The desired hour is otherwise drawn at random. Fixing it at 5 and starting at 4 puts the
  // answer exactly one tap of the hour button away.
  clock_->desiredHour = 5;
  clock_->SetSpecificHour(4);
  TapOn(clock_->confirmButton);
  EXPECT_EQ(failures, 1);
  EXPECT_EQ(clock_->hourPosition, 4);
  EXPECT_FALSE(clock_->buttonUsedState->activeSelf());
  // The failed clock needs a frame before it accepts the next tap.
  Frames(1);
  TapOn(clock_->hourChangeButton);
  TapOn(clock_->confirmButton);
  EXPECT_TRUE(clock_->completed);
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(clock_->confirmButton->activeSelf());
  EXPECT_TRUE(clock_->buttonUsedState->activeSelf());
  // Two confirms, one failed and one right; the hour tap between them adds nothing.
  EXPECT_EQ(Played("press_button"), 2);  // each confirm sounds
  // The sparks of the pressed look burst in the confirm button's colour.
  auto* sparks = clock_->pressParticles->GetComponent<ParticleSystem>();
  EXPECT_EQ(sparks->startColor, modules::MaterialColor(clock_->materialsToChangeColor[0]));
  EXPECT_EQ(sparks->playCount(), 1);
}

TEST_F(ClockTest, AStartOnTheDesiredHourCompletesOnTheFirstConfirm) {
  clock_->SetSpecificHour(clock_->desiredHour);
  TapOn(clock_->confirmButton);
  EXPECT_TRUE(clock_->completed);
}

TEST_F(ClockTest, TheDesiredHourIsNeverTwelveThoughTheStartHourRangesWidely) {
  std::set<int> desired, start;
  for (std::uint64_t seed = 1; seed <= 12; ++seed) {
    // Reseeding has to come before the boot, because the hours are drawn while the clocks start
    // up. Fixed seeds make the 12 x 6 = 72 draws the same on every run.
    random.Shared() = Random(seed);
    BootWith(std::vector<std::pair<J, std::string>>(6, {ShippedModule("clock"), "ClockScript"}));
    for (int i = 0; i < 6; ++i) {
      desired.insert(M<ClockScript>(i).desiredHour);
      start.insert(M<ClockScript>(i).hourPosition);
    }
  }
  EXPECT_EQ(*desired.begin(), 1);
  EXPECT_EQ(*desired.rbegin(), 11);
  // Eleven distinct values between 1 and 11 mean that each of those hours was drawn at least once.
  EXPECT_EQ(desired.size(), 11u);
  EXPECT_EQ(*start.begin(), 1);
  EXPECT_EQ(*start.rbegin(), 11);
}

class KeyButtonTest : public ButtonModuleFixture {};

TEST_F(KeyButtonTest, TheLastPositionCompletesWithOneTapPerStepBeforeIt) {
  struct Case {
    int states;
    int taps;
  } cases[] = {{3, 2}, {2, 1}};
  for (const Case& c : cases) {
    J module = ShippedModule("key_button");
    // A reference into the module, so erasing states here shortens the list that is booted below.
    J& states = module["components"][1]["states"];
    while (static_cast<int>(states.size()) > c.states) states.erase(states.size() - 1);
    BootWith(module, "KeyButtonScript");
    auto& key = M<KeyButtonScript>();
    CountReports(key);
    ASSERT_EQ(key.moduleType, ModuleType::KeyButton);
    ASSERT_EQ(static_cast<int>(key.states.size()), c.states);
    // Starts at 1 to leave the completing tap for later: one tap here with three states, none with
    // two.
    for (int i = 1; i < c.taps; ++i) TapOn(&key.gameObject());
    EXPECT_FALSE(key.completed) << c.states;
    EXPECT_EQ(Played("switch_toggle"), c.taps - 1) << c.states;
    TapOn(&key.gameObject());
    EXPECT_TRUE(key.completed) << c.states;
    EXPECT_EQ(completions, 1) << c.states;
    EXPECT_EQ(Played("press_button"), 1) << c.states;
    // The number of taps is one less than the number of states, so only the last state may be
    // active.
    for (int i = 0; i < c.states; ++i) EXPECT_EQ(key.states[static_cast<size_t>(i)]->activeSelf(), i == c.taps);
    // The counters live in the fixture and outlast a boot, so the next case would otherwise start
    // with this one's completion.
    completions = failures = 0;
  }
}

}  // namespace
}  // namespace fw
