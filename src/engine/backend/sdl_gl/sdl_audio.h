#pragma once
// Sound through SDL2_mixer: the world's AudioOutput. Clips are registered by
// name as mono samples (synthesised by the game or read from WAV files) and
// converted once to the device's format, again per pitch when a source asks
// for one. Without a sound device everything stays silent after one warning.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/audio_output.h"
#include "engine/audio/clip_store.h"
#include "engine/core/object_ref.h"

namespace fw {
class World;
}

namespace fw::sdl_gl {

class SdlAudio final : public AudioOutput, public ClipStore {
 public:
  SdlAudio();
  ~SdlAudio() override;
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  bool available() const { return open_; }
  int sampleRate() const override { return rate_; }

  // Mono 16-bit samples at `rate` samples per second; replaces a clip of the
  // same name.
  void AddClip(const std::string& name, std::vector<std::int16_t> samples, int rate);
  // Reads a WAV file as the clip `name`; false (nothing changed) when the
  // file cannot be read.
  bool LoadClipFile(const std::string& name, const std::string& path, std::string* error) override;
  // A clip whose samples `make` gives when it is first played: a bank of
  // synthesised sounds then costs nothing at start. Replaces a clip of the
  // same name.
  void AddClipSource(const std::string& name, std::function<std::vector<std::int16_t>()> make, int rate) override;
  bool HasClip(const std::string& name) const { return clips_.count(name) > 0; }

  void Play(AudioSource& source, const std::string& clip, bool oneShot) override;
  void Stop(AudioSource& source) override;

  // Once a frame: follows the listener's volume and pause and the volume of
  // sources still sounding, and forgets finished sounds.
  void Update(World& world);
  int voiceCount() const { return static_cast<int>(voices_.size()); }

 private:
  struct Chunk;
  struct Clip {
    std::vector<std::int16_t> samples;
    std::function<std::vector<std::int16_t>()> make;  // until first played
    int rate = 44100;
    std::map<int, std::unique_ptr<Chunk>> byPitch;  // pitch in hundredths
  };
  struct Voice {
    Ref<AudioSource> source;
    int channel = -1;
    bool main = false;  // the source's own sound (not a one-shot)
    float volume = 1.f;
  };

  Chunk* ChunkFor(Clip& clip, float pitch);

  bool open_ = false;
  int rate_ = 44100;
  std::uint16_t format_ = 0;
  int channels_ = 2;
  std::map<std::string, Clip> clips_;
  std::vector<Voice> voices_;
  std::set<std::string> warned_;
  float appliedListenerVolume_ = -1.f;
  bool paused_ = false;
};

}  // namespace fw::sdl_gl
