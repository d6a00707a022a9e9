// Audio sources hand their sound to the world's output, when there is one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio_output.h"
#include "engine/audio/audio_source.h"
#include "engine/core/world.h"

namespace fw {
namespace {

// Writes every call as one line of text, such as "bomb play hold_hum". Plays and stops share one
// log, so their order can be compared too.
class RecordingOutput : public AudioOutput {
 public:
  void Play(AudioSource& s, const std::string& clip, bool oneShot) override {
    log.push_back(s.gameObject().name() + (oneShot ? " once " : " play ") + clip);
  }
  void Stop(AudioSource& s) override { log.push_back(s.gameObject().name() + " stop"); }
  std::vector<std::string> log;
};

TEST(AudioOutputTest, SourcesPlayStopAndFallSilentWhenDestroyed) {
  // Declared outside the inner block because the world holds a plain pointer to it, and the log is
  // read after the world is gone.
  RecordingOutput out;
  std::vector<std::string> journal;
  {
    World world;
    world.SetService<AudioOutput>(&out);
    GameObject* o = world.CreateObject("bomb");
    auto* source = o->AddComponent<AudioSource>();
    source->clip = "hold_hum";
    source->Play();
    source->PlayOneShot("press_button");
    source->PlayOneShot("");  // nothing to play
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    // Copied now, since the source is destroyed below.
    journal = source->played();
    world.Destroy(o);
    // Destroy takes effect during the frame, so the stop it causes needs this call.
    world.Frame(1.f / 60.f);
    world.SetService<AudioOutput>(nullptr);
  }
  // The first stop comes from Stop, the second from the destruction, although the source was
  // already silent. The empty clip left no line.
  EXPECT_EQ(out.log, (std::vector<std::string>{"bomb play hold_hum", "bomb once press_button",
                                               "bomb stop", "bomb stop"}));
  EXPECT_EQ(journal, (std::vector<std::string>{"hold_hum", "press_button"}));
}

TEST(AudioOutputTest, WithoutAnOutputSourcesOnlyKeepTheirJournal) {
  World world;
  auto* source = world.CreateObject("s")->AddComponent<AudioSource>();
  source->clip = "reward";
  source->Play();
  // The playing state is the source's own and does not depend on an output.
  EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(source->played().size(), 1u);
  EXPECT_EQ(AudioListener::Of(world).volume, 1.f);
}

}  // namespace
}  // namespace fw
