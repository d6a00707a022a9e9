#include "engine/audio/audio_source.h"

#include "engine/audio/audio_output.h"
#include "engine/core/world.h"

namespace fw {

void AudioSource::Play() {
  playing_ = !clip.empty();
  if (clip.empty()) return;
  played_.push_back(clip);
  if (auto* out = world().GetService<AudioOutput>()) out->Play(*this, clip, false);
}

void AudioSource::PlayOneShot(const std::string& oneShotClip) {
  if (oneShotClip.empty()) return;
  played_.push_back(oneShotClip);
  if (auto* out = world().GetService<AudioOutput>()) out->Play(*this, oneShotClip, true);
}

void AudioSource::Stop() {
  playing_ = false;
  if (auto* out = world().GetService<AudioOutput>()) out->Stop(*this);
}

void AudioSource::OnDestroy() {
  if (auto* out = world().GetService<AudioOutput>()) out->Stop(*this);
}

}  // namespace fw
