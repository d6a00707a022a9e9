// Sound through SDL2_mixer on the dummy device (SDL_AUDIODRIVER=dummy), and
// the silent game without any device.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <cstdlib>
#include <string>

#include "engine/audio/audio_output.h"
#include "engine/audio/audio_source.h"
#include "engine/backend/sdl_gl/sdl_audio.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "support/refuse_threads.h"
#include "window/sound_bank.h"

namespace fw::sdl_gl {
namespace {

class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    setenv(name, value, 1);
  }
  ~ScopedEnv() {
    if (old_.empty())
      unsetenv(name_);
    else
      setenv(name_, old_.c_str(), 1);
  }

 private:
  const char* name_;
  std::string old_;
};

TEST(SdlAudioTest, AClipSourceIsMadeWhenFirstPlayedAndOnlyOnce) {
  ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  SdlAudio audio;
  ASSERT_TRUE(audio.available());
  int made = 0;
  audio.AddClipSource(
      "beep",
      [&made] {
        ++made;
        return std::vector<std::int16_t>(4410, 1000);
      },
      audio.sampleRate());
  EXPECT_TRUE(audio.HasClip("beep"));
  EXPECT_EQ(made, 0);  // nothing made at start

  World world;
  world.SetService<AudioOutput>(&audio);
  auto* source = world.CreateObject("s")->AddComponent<AudioSource>();
  source->PlayOneShot("beep");
  source->pitch = 1.5f;
  source->PlayOneShot("beep");
  audio.Update(world);
  EXPECT_EQ(made, 1);
  EXPECT_EQ(audio.voiceCount(), 2);
}

// The bank makes its sounds on workers; a system that refuses to start them
// gets each sound made when first played instead of ending the program.
bool BankSoundsWithoutWorkers() {
  SdlAudio audio;  // the device's own thread starts first
  bool ok = audio.available() && test::RefuseNewThreads();
  ok = ok && LoadSoundBank(audio, "/nonexistent") == 0;
  World world;
  world.SetService<AudioOutput>(&audio);
  auto* source = world.CreateObject("s")->AddComponent<AudioSource>();
  // Each sound is made as it is played, and starts.
  for (const std::string& name : SoundBankClipNames()) {
    Mix_HaltChannel(-1);
    audio.Update(world);
    source->PlayOneShot(name);
    ok = ok && audio.voiceCount() == 1;
  }
  return ok;
}

TEST(SdlAudioTest, TheBankSoundsWhenNoWorkerCanStart) {
  ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  EXPECT_EXIT(std::_Exit(BankSoundsWithoutWorkers() ? 0 : 1), ::testing::ExitedWithCode(0), "");
}

TEST(SdlAudioTest, SourcesSoundLoopFollowTheirVolumeAndStop) {
  ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  SdlAudio audio;
  ASSERT_TRUE(audio.available());
  EXPECT_EQ(LoadSoundBank(audio, "/nonexistent"), 0);  // every clip synthesised
  for (const std::string& name : SoundBankClipNames()) EXPECT_TRUE(audio.HasClip(name)) << name;

  World world;
  world.SetService<AudioOutput>(&audio);
  auto* hum = world.CreateObject("hum")->AddComponent<AudioSource>();
  hum->clip = "hold_hum";
  hum->loop = true;
  hum->pitch = 1.5f;
  hum->Play();
  hum->PlayOneShot("press_button");
  audio.Update(world);
  EXPECT_EQ(audio.voiceCount(), 2);

  hum->Play();  // restarting replaces the source's own sound
  audio.Update(world);
  EXPECT_EQ(audio.voiceCount(), 2);

  AudioListener::Of(world).pause = true;
  audio.Update(world);
  EXPECT_GT(Mix_Paused(-1), 0);
  AudioListener::Of(world).pause = false;
  audio.Update(world);
  EXPECT_EQ(Mix_Paused(-1), 0);

  hum->Stop();
  audio.Update(world);
  EXPECT_LE(audio.voiceCount(), 1);  // the one-shot may still sound

  LogCapture log;
  hum->clip = "no_such_clip";
  hum->Play();
  hum->Play();
  EXPECT_EQ(log.Count(LogLevel::Warning), 1);  // warned once, silent

  auto* gone = world.CreateObject("gone")->AddComponent<AudioSource>();
  gone->clip = "hold_hum";
  gone->loop = true;
  gone->Play();
  world.Destroy(&gone->gameObject());
  world.Frame(1.f / 60.f);
  audio.Update(world);
  for (int i = 0; i < 50 && audio.voiceCount() > 0; ++i) {
    SDL_Delay(10);
    audio.Update(world);
  }
  EXPECT_EQ(audio.voiceCount(), 0);  // the destroyed source fell silent, the one-shot ended
  world.SetService<AudioOutput>(nullptr);
}

TEST(SdlAudioTest, WithoutASoundDeviceTheGameRunsSilentAfterOneWarning) {
  ScopedEnv driver("SDL_AUDIODRIVER", "no_such_driver");
  LogCapture log;
  SdlAudio audio;
  EXPECT_FALSE(audio.available());
  EXPECT_EQ(log.Count(LogLevel::Warning), 1);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "runs silent"));
  World world;
  world.SetService<AudioOutput>(&audio);
  auto* s = world.CreateObject("s")->AddComponent<AudioSource>();
  s->clip = "explosion";
  s->Play();
  audio.Update(world);
  EXPECT_EQ(audio.voiceCount(), 0);
  EXPECT_EQ(s->played().size(), 1u);  // the journal still records it
  world.SetService<AudioOutput>(nullptr);
}

}  // namespace
}  // namespace fw::sdl_gl
