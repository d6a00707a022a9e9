/*
 * Starts and stops a source's sounds, passing them to the world's AudioOutput if there is one.
 * Plays are journalled before that lookup, so headless runs record them too.
 */
#include "engine/audio/audio_source.h"

#include "engine/audio/audio_output.h"
#include "engine/core/world.h"

namespace fw {

void AudioSource::Play() {
  playing_ = !clip.empty();
  if (clip.empty()) return;
  Journal(clip);
  if (auto* out = world().GetService<AudioOutput>()) out->Play(*this, clip, false);
}

// Leaves playing_ alone: isPlaying() tells only of Play and Stop.
void AudioSource::PlayOneShot(const std::string& oneShotClip) {
  if (oneShotClip.empty()) return;
  Journal(oneShotClip);
  if (auto* out = world().GetService<AudioOutput>()) out->Play(*this, oneShotClip, true);
}

// At 512 entries the oldest 256 go, then the new one makes 257.
void AudioSource::Journal(const std::string& played) {
  // Dropping the oldest half at twice the bound keeps the cost per play constant.
  if (played_.size() >= 2 * kJournalKeep)
    played_.erase(played_.begin(), played_.begin() + static_cast<std::ptrdiff_t>(played_.size() - kJournalKeep));
  played_.push_back(played);
}

void AudioSource::Stop() {
  playing_ = false;
  if (auto* out = world().GetService<AudioOutput>()) out->Stop(*this);
}

void AudioSource::OnDestroy() {
  if (auto* out = world().GetService<AudioOutput>()) out->Stop(*this);
}

}  // namespace fw
