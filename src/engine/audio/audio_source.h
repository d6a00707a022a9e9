#pragma once
// A sound emitter. The latest clips played are kept in a journal; the world's
// AudioOutput (the window backend) turns plays into sound, headless runs stay
// silent.
#include <string>
#include <vector>

#include "engine/core/component.h"

namespace fw {

class AudioSource : public Component {
  FW_COMPONENT(AudioSource)
 public:
  std::string clip;
  float volume = 1.f;
  float pitch = 1.f;
  bool loop = false;
  bool playOnAwake = false;

  void Play();
  void PlayOneShot(const std::string& oneShotClip);
  void Stop();
  bool isPlaying() const { return playing_; }
  // The clips started, in order: at least the latest kJournalKeep, so that a
  // long session does not keep every sound it ever made.
  static constexpr size_t kJournalKeep = 256;
  const std::vector<std::string>& played() const { return played_; }

 protected:
  void Awake() override {
    if (playOnAwake) Play();
  }
  // A source that goes away falls silent.
  void OnDestroy() override;

 private:
  void Journal(const std::string& clip);

  bool playing_ = false;
  std::vector<std::string> played_;
};

}  // namespace fw
