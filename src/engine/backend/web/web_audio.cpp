/*
 * Plays named clips through OpenAL. Clips are kept as 16-bit mono samples and become AL buffers
 * when Play first needs them at a given pitch; each sound playing is a voice with an AL source of
 * its own. Clips may be added before Start, but Play and Update do nothing until it has opened a
 * device. Update has to run regularly, as it applies volume and pause and frees the voices that
 * have ended.
 */
#include "engine/backend/web/web_audio.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/audio/audio_source.h"
#include "engine/log/log.h"

namespace fw::web {
namespace {

constexpr int kMaxVoices = 24;  // as many as the window's mixer channels

// Copies in the host's byte order, which on WebAssembly is little-endian like WAV. The caller must
// have checked that four bytes are there.
std::uint32_t U32(const std::vector<char>& b, size_t at) {
  std::uint32_t v = 0;
  std::memcpy(&v, b.data() + at, 4);
  return v;
}
std::uint16_t U16(const std::vector<char>& b, size_t at) {
  std::uint16_t v = 0;
  std::memcpy(&v, b.data() + at, 2);
  return v;
}

}  // namespace

WebAudio::~WebAudio() {
  // Voices go first: OpenAL will not delete a buffer still attached to a source, and these calls
  // need the context that is destroyed below.
  for (Voice& v : voices_) Halt(v);
  voices_.clear();
  if (context_) {
    for (auto& [name, clip] : clips_)
      for (auto& [pitch, buffer] : clip.byPitch) alDeleteBuffers(1, &buffer);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(static_cast<ALCcontext*>(context_));
  }
  if (device_) alcCloseDevice(static_cast<ALCdevice*>(device_));
}

void WebAudio::Start() {
  // A failure is remembered, so later calls neither try nor warn again.
  if (device_ || failed_) return;
  ALCdevice* device = alcOpenDevice(nullptr);
  ALCcontext* context = device ? alcCreateContext(device, nullptr) : nullptr;
  if (!context || !alcMakeContextCurrent(context)) {
    if (context) alcDestroyContext(context);
    if (device) alcCloseDevice(device);
    failed_ = true;
    Log::Warning("Audio: the browser gave no sound device; the game runs silent");
    return;
  }
  device_ = device;
  context_ = context;
  // Lies outside the usual 0 to 1, so that the next Update sends the volume to the new context.
  appliedVolume_ = -1.f;
}

const char* WebAudio::stateName() const {
  return device_ ? "running" : (failed_ ? "failed" : "off");
}

void WebAudio::AddClip(const std::string& name, std::vector<std::int16_t> samples, int rate) {
  Clip& c = clips_[name];
  for (auto& [pitch, buffer] : c.byPitch) alDeleteBuffers(1, &buffer);
  c = Clip{};
  c.samples = std::move(samples);
  c.rate = rate;
}

void WebAudio::AddClipSource(const std::string& name, std::function<std::vector<std::int16_t>()> make, int rate) {
  // Clears any earlier clip of this name; BufferFor runs the generator at the first play.
  AddClip(name, {}, rate);
  clips_[name].make = std::move(make);
}

bool WebAudio::LoadClipFile(const std::string& name, const std::string& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  std::vector<char> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto fail = [&](const std::string& why) {
    if (error) *error = "cannot read sound " + path + ": " + why;
    return false;
  };
  if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0)
    return fail("not a WAV file");
  int channels = 0, rate = 0, bits = 0;
  for (size_t at = 12; at + 8 <= b.size();) {
    const std::uint32_t len = U32(b, at + 4);
    const size_t body = at + 8;
    // Compared by subtraction, because at + 8 + len could overflow a 32-bit size; the loop's
    // condition keeps body within the file.
    if (len > b.size() - body) return fail("a chunk runs past the end of the file");
    if (std::memcmp(b.data() + at, "fmt ", 4) == 0 && len >= 16) {
      if (U16(b, body) != 1) return fail("only PCM sound is read");
      channels = U16(b, body + 2);
      rate = static_cast<int>(U32(b, body + 4));
      bits = U16(b, body + 14);
    } else if (std::memcmp(b.data() + at, "data", 4) == 0) {
      // The format must come before the data; otherwise these are still zero and the file is
      // refused.
      if (bits != 16 || channels < 1 || rate <= 0) return fail("only 16-bit PCM sound is read");
      // Rounds down, dropping a partial last frame: 10 bytes of stereo make 2 frames.
      const size_t frames = len / (2u * static_cast<size_t>(channels));
      std::vector<std::int16_t> mono(frames);
      for (size_t f = 0; f < frames; ++f) {
        int sum = 0;
        for (int c = 0; c < channels; ++c)
          sum += static_cast<std::int16_t>(U16(b, body + (f * static_cast<size_t>(channels) + static_cast<size_t>(c)) * 2));
        mono[f] = static_cast<std::int16_t>(sum / channels);
      }
      AddClip(name, std::move(mono), rate);
      return true;
    }
    // Chunks are padded to an even length, so one of 5 bytes is followed by a filler byte.
    at = body + len + (len & 1u);
  }
  return fail("no sound data");
}

unsigned WebAudio::BufferFor(Clip& clip, float pitch) {
  // Pitches are told apart in hundredths and held to 0.1 to 4. A pitch of 1.5 gives key 150, and a
  // 22050 Hz clip then gets a buffer at 33075 Hz.
  const int key = std::clamp(static_cast<int>(std::lround(pitch * 100.f)), 10, 400);
  if (auto it = clip.byPitch.find(key); it != clip.byPitch.end()) return it->second;
  if (clip.make) {
    clip.samples = clip.make();
    // Cleared so that it runs once, even if it made no samples.
    clip.make = nullptr;
  }
  if (clip.samples.empty()) return 0;
  ALuint buffer = 0;
  alGenBuffers(1, &buffer);
  // A pitch plays the same samples faster: the buffer's rate carries it.
  const int rate = std::max(1, clip.rate * key / 100);
  alBufferData(buffer, AL_FORMAT_MONO16, clip.samples.data(),
               static_cast<ALsizei>(clip.samples.size() * sizeof(std::int16_t)), rate);
  if (alGetError() != AL_NO_ERROR) {
    alDeleteBuffers(1, &buffer);
    return 0;
  }
  clip.byPitch.emplace(key, buffer);
  return buffer;
}

void WebAudio::Halt(Voice& v) {
  if (!v.al) return;
  alSourceStop(v.al);
  alDeleteSources(1, &v.al);
  v.al = 0;
}

void WebAudio::Play(AudioSource& source, const std::string& clipName, bool oneShot) {
  if (!device_) return;
  auto it = clips_.find(clipName);
  if (it == clips_.end()) {
    if (warned_.insert(clipName).second) Log::Warningf("Audio: no clip named '{}'; it plays silent", clipName);
    return;
  }
  // A source has one main voice, so playing again replaces it, before the limit is checked;
  // one-shots may overlap.
  if (!oneShot)
    std::erase_if(voices_, [&](Voice& v) {
      if (!v.main || v.source.get() != &source) return false;
      Halt(v);
      return true;
    });
  if (static_cast<int>(voices_.size()) >= kMaxVoices) return;  // every voice busy: dropped
  const ALuint buffer = BufferFor(it->second, source.pitch);
  if (!buffer) return;
  ALuint al = 0;
  alGenSources(1, &al);
  if (alGetError() != AL_NO_ERROR) return;
  alSourcei(al, AL_BUFFER, static_cast<ALint>(buffer));
  alSourcei(al, AL_LOOPING, !oneShot && source.loop ? AL_TRUE : AL_FALSE);
  // Left at the default position relative to the listener, the sound is neither panned nor
  // weakened by distance.
  alSourcei(al, AL_SOURCE_RELATIVE, AL_TRUE);
  alSourcef(al, AL_GAIN, std::clamp(source.volume, 0.f, 1.f));
  alSourcePlay(al);
  voices_.push_back({source.ref<AudioSource>(), al, !oneShot, source.volume});
}

void WebAudio::Stop(AudioSource& source) {
  std::erase_if(voices_, [&](Voice& v) {
    AudioSource* s = v.source.get();
    // Voices whose source no longer exists are swept out here too.
    if (s && s != &source) return false;
    Halt(v);
    return true;
  });
}

void WebAudio::Update(World& world) {
  if (!device_) return;
  const AudioListener& listener = AudioListener::Of(world);
  if (listener.volume != appliedVolume_) {
    alListenerf(AL_GAIN, std::clamp(listener.volume, 0.f, 1.f));
    appliedVolume_ = listener.volume;
  }
  if (listener.pause != paused_) {
    paused_ = listener.pause;
    for (Voice& v : voices_) {
      if (paused_) alSourcePause(v.al);
      else alSourcePlay(v.al);
    }
  }
  if (paused_) return;
  std::erase_if(voices_, [&](Voice& v) {
    if (!v.source.get()) {
      Halt(v);
      return true;
    }
    ALint state = AL_STOPPED;
    alGetSourcei(v.al, AL_SOURCE_STATE, &state);
    if (state == AL_STOPPED) {
      Halt(v);
      return true;
    }
    return false;
  });
  // Every voice left has a living source, because the sweep above removed the others. One-shots
  // keep the volume they started with.
  for (Voice& v : voices_) {
    AudioSource* s = v.source.get();
    if (v.main && s->volume != v.volume) {
      v.volume = s->volume;
      alSourcef(v.al, AL_GAIN, std::clamp(v.volume, 0.f, 1.f));
    }
  }
}

}  // namespace fw::web
