#pragma once
// Sound on the page through the browser's audio (Emscripten's OpenAL over Web
// Audio): the world's AudioOutput. Browsers let a page make sound only after
// the player touched it, so the device opens on the first touch (Start, from
// the input's first press); sounds asked for before that are dropped, as a
// phone with its sound off would. Clips are mono 16-bit, made into buffers
// when first played, one per pitch.
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/audio_output.h"
#include "engine/audio/clip_store.h"
#include "engine/core/object_ref.h"

namespace fw {
class World;
}

namespace fw::web {

class WebAudio final : public AudioOutput, public ClipStore {
 public:
  WebAudio() = default;
  ~WebAudio() override;
  WebAudio(const WebAudio&) = delete;
  WebAudio& operator=(const WebAudio&) = delete;

  // Opens the device; call from inside a touch or click handler. Again is a no-op.
  void Start();
  bool started() const { return device_ != nullptr; }
  // "off" before the first touch, "running" after, "failed" when no device opened.
  const char* stateName() const;

  int sampleRate() const override { return 44100; }
  bool LoadClipFile(const std::string& name, const std::string& path, std::string* error) override;
  void AddClipSource(const std::string& name, std::function<std::vector<std::int16_t>()> make, int rate) override;
  void AddClip(const std::string& name, std::vector<std::int16_t> samples, int rate);

  void Play(AudioSource& source, const std::string& clip, bool oneShot) override;
  void Stop(AudioSource& source) override;
  // Once a frame: the listener's volume and pause, volumes of sounding sources, finished voices.
  void Update(World& world);
  int voiceCount() const { return static_cast<int>(voices_.size()); }

 private:
  struct Clip {
    std::vector<std::int16_t> samples;
    std::function<std::vector<std::int16_t>()> make;
    int rate = 44100;
    std::map<int, unsigned> byPitch;  // pitch in hundredths -> AL buffer
  };
  struct Voice {
    Ref<AudioSource> source;
    unsigned al = 0;
    bool main = false;
    float volume = 1.f;
  };
  unsigned BufferFor(Clip& clip, float pitch);
  void Halt(Voice& v);

  void* device_ = nullptr;
  void* context_ = nullptr;
  bool failed_ = false;
  std::map<std::string, Clip> clips_;
  std::vector<Voice> voices_;
  std::set<std::string> warned_;
  float appliedVolume_ = -1.f;
  bool paused_ = false;
};

}  // namespace fw::web
