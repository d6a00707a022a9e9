#include "engine/audio/audio_source.h"

namespace fw {

void AudioSource::Play() {
  playing_ = !clip.empty();
  if (!clip.empty()) played_.push_back(clip);
}

void AudioSource::PlayOneShot(const std::string& oneShotClip) {
  if (!oneShotClip.empty()) played_.push_back(oneShotClip);
}

}  // namespace fw
