#pragma once
// Where audio sources send their sound. A window backend installs one as a
// world service; without one (headless) sources only keep their journal.
#include <string>

namespace fw {

class AudioSource;
class World;

class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  // `oneShot` plays beside whatever the source plays already; otherwise the
  // source's current sound is replaced (and loops if the source loops).
  virtual void Play(AudioSource& source, const std::string& clip, bool oneShot) = 0;
  // Silences everything the source plays.
  virtual void Stop(AudioSource& source) = 0;
};

// The global listener: one volume for every sound of the world, and a pause
// that silences all of it (the game mutes while the application is paused).
struct AudioListener {
  float volume = 1.f;
  bool pause = false;

  static AudioListener& Of(World& world);
};

}  // namespace fw
