/*
 * Plays named mono clips through SDL2_mixer channels on behalf of audio sources. A clip's samples
 * are converted to the opened device's format the first time each pitch is played, and the
 * resulting chunk stays with the clip for later plays. Playing adds a voice that ties a source to
 * a mixer channel; the per-frame update then follows volume and pause and drops voices that ended.
 * Clips own the memory the mixer reads, so channels are halted before clips are replaced or
 * destroyed. Without an open device, clips can still be registered, but playing, stopping and
 * updating return at once.
 */
#include "engine/backend/sdl_gl/sdl_audio.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#if defined(__linux__)
#include <dlfcn.h>
#endif

#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/log/log.h"

namespace fw::sdl_gl {

struct SdlAudio::Chunk {
  std::vector<Uint8> data;  // device format; the chunk points into it
  Mix_Chunk* chunk = nullptr;
  // Runs before `data` is destroyed, so the mixer lets go of the chunk while its samples still
  // exist.
  ~Chunk() {
    if (chunk) Mix_FreeChunk(chunk);
  }
};

namespace {

constexpr int kMixChannels = 32;

// Clamps first, then scales to SDL_mixer's 0 to 128: 0.5 gives 64, and 1.7 gives 128.
int MixVolume(float v) {
  return static_cast<int>(std::lround(std::clamp(v, 0.f, 1.f) * MIX_MAX_VOLUME));
}

#if defined(__linux__)
// ALSA prints its own errors straight to stderr (eight lines on a machine
// without a sound card) before SDL reports the one that matters. They go to
// the debug log instead; the warning below says what it means for the game.
void QuietAlsaError(const char* file, int line, const char* function, int err, const char* fmt, ...) {
  char text[512];
  va_list args;
  va_start(args, fmt);
  // Messages longer than the buffer are cut off at 511 characters.
  std::vsnprintf(text, sizeof text, fmt, args);
  va_end(args);
  Log::Debugf("ALSA {}:{} ({}): {} ({})", file ? file : "?", line, function ? function : "?", text, err);
}

// Swaps ALSA's error handler, if the library and the symbol are found; otherwise ALSA is left as
// it was. The static handle means the library is opened once, however many SdlAudio objects are
// made.
void QuietAlsa() {
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  // SDL opens the same library by name later; it stays loaded for the process.
  static void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
  if (!alsa) return;
  auto set = reinterpret_cast<int (*)(Handler)>(dlsym(alsa, "snd_lib_error_set_handler"));
  if (set) set(&QuietAlsaError);
}
#else
void QuietAlsa() {}
#endif

}  // namespace

SdlAudio::SdlAudio() {
  // Has to come before SDL opens the device, since that is when ALSA would print.
  QuietAlsa();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Warning(std::string("Audio: no sound device (") + SDL_GetError() +
                 "); the game runs silent");
    return;
  }
  if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    Log::Warning(std::string("Audio: no sound device (") + Mix_GetError() +
                 "); the game runs silent");
    // Undoes the successful SDL_InitSubSystem above; the destructor won't, because open_ is still
    // false.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  int freq = 0, channels = 0;
  Uint16 format = 0;
  // The device may open with other values than those requested, so ChunkFor converts to what is
  // reported here.
  Mix_QuerySpec(&freq, &format, &channels);
  rate_ = freq;
  format_ = format;
  channels_ = channels;
  Mix_AllocateChannels(kMixChannels);
  open_ = true;
}

SdlAudio::~SdlAudio() {
  if (!open_) return;
  // Silences the mixer before the sample memory it reads is released.
  Mix_HaltChannel(-1);
  clips_.clear();  // chunks go before the device
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::AddClip(const std::string& name, std::vector<std::int16_t> samples, int rate) {
  Clip clip;
  clip.samples = std::move(samples);
  // A rate of zero or less falls back to 44100, so the conversion in ChunkFor gets a positive
  // source rate.
  clip.rate = rate > 0 ? rate : 44100;
  // Sounds still playing the old version keep their chunk until they end.
  auto it = clips_.find(name);
  // Replacing the clip frees its chunks, which a channel may be reading. This halts every channel,
  // including those playing other clips; their voices stay listed until the next Update finds them
  // silent.
  if (it != clips_.end() && open_) Mix_HaltChannel(-1);
  // The new Clip starts with an empty byPitch, so no chunk made from the old samples can be
  // played.
  clips_[name] = std::move(clip);
}

void SdlAudio::AddClipSource(const std::string& name, std::function<std::vector<std::int16_t>()> make,
                             int rate) {
  // Registering an empty clip first reuses AddClip's replacement and rate handling; Play fills in
  // the samples later through `make`.
  AddClip(name, {}, rate);
  clips_[name].make = std::move(make);
}

bool SdlAudio::LoadClipFile(const std::string& name, const std::string& path, std::string* error) {
  SDL_AudioSpec audioFormat{};
  Uint8* buf = nullptr;
  Uint32 len = 0;
  if (!SDL_LoadWAV(path.c_str(), &audioFormat, &buf, &len)) {
    if (error) *error = "cannot read sound " + path + ": " + SDL_GetError();
    return false;
  }
  SDL_AudioCVT cvt;
  // Only the sample format and channel count change here. The file's own rate is kept and stored
  // with the clip, and ChunkFor does the rate conversion.
  if (SDL_BuildAudioCVT(&cvt, audioFormat.format, audioFormat.channels, audioFormat.freq, AUDIO_S16SYS, 1, audioFormat.freq) <
      0) {
    SDL_FreeWAV(buf);
    if (error) *error = "cannot convert sound " + path + ": " + SDL_GetError();
    return false;
  }
  // SDL converts in place, so the buffer needs room for the largest intermediate size, len *
  // len_mult.
  std::vector<Uint8> work(static_cast<std::size_t>(len) *
                          static_cast<std::size_t>(std::max(cvt.len_mult, 1)));
  std::memcpy(work.data(), buf, len);
  SDL_FreeWAV(buf);
  cvt.buf = work.data();
  cvt.len = static_cast<int>(len);
  if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
    if (error) *error = "cannot convert sound " + path + ": " + SDL_GetError();
    return false;
  }
  // Bytes, not samples: 1000 bytes of 8-bit mono become 2000 bytes, hence 1000 samples.
  const int outLen = cvt.needed ? cvt.len_cvt : static_cast<int>(len);
  std::vector<std::int16_t> samples(static_cast<std::size_t>(outLen) / 2);
  std::memcpy(samples.data(), work.data(), samples.size() * 2);
  AddClip(name, std::move(samples), audioFormat.freq);
  return true;
}

// Returns the clip's chunk for this pitch, building and caching it on first use. The clip keeps
// ownership. A failed conversion gives null and caches nothing, so the next play tries again.
SdlAudio::Chunk* SdlAudio::ChunkFor(Clip& clip, float pitch) {
  // Rounding to hundredths lets near-equal pitches share a chunk: 1.004 gives key 100. The clamp
  // limits pitch to 0.1 to 4.0, which also keeps the step below above zero.
  const int key = std::clamp(static_cast<int>(std::lround(pitch * 100.f)), 10, 400);
  auto it = clip.byPitch.find(key);
  if (it != clip.byPitch.end()) return it->second.get();
  // A higher pitch plays the clip faster: resample it shorter.
  const double step = key / 100.0;
  std::vector<std::int16_t> mono;
  const std::size_t n = clip.samples.size();
  if (key == 100 || n < 2) {
    mono = clip.samples;
  } else {
    // With 5 samples, pitch 2.0 gives 4 / 2 = 2 outputs, read at positions 0 and 2; pitch 0.5
    // gives 4 / 0.5 = 8, read at 0, 0.5 and so on up to 3.5.
    const auto outN = static_cast<std::size_t>(static_cast<double>(n - 1) / step);
    mono.resize(outN);
    for (std::size_t i = 0; i < outN; ++i) {
      const double at = static_cast<double>(i) * step;
      const auto k = static_cast<std::size_t>(at);
      const double f = at - static_cast<double>(k);
      // Linear blend of the two neighbouring samples: position 3.5 takes half of sample 3 and half
      // of sample 4.
      mono[i] = static_cast<std::int16_t>(clip.samples[k] * (1.0 - f) +
                                          clip.samples[std::min(k + 1, n - 1)] * f);
    }
  }
  auto chunk = std::make_unique<Chunk>();
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, 1, clip.rate, format_, static_cast<Uint8>(channels_),
                        rate_) < 0)
    return nullptr;
  const int len = static_cast<int>(mono.size() * 2);
  chunk->data.resize(static_cast<std::size_t>(len) *
                     static_cast<std::size_t>(std::max(cvt.len_mult, 1)));
  std::memcpy(chunk->data.data(), mono.data(), static_cast<std::size_t>(len));
  cvt.buf = chunk->data.data();
  cvt.len = len;
  int outLen = len;
  if (cvt.needed) {
    if (SDL_ConvertAudio(&cvt) != 0) return nullptr;
    outLen = cvt.len_cvt;
  }
  chunk->data.resize(static_cast<std::size_t>(outLen));
  // The mixer keeps this pointer without copying, so `data` must not be resized from here on.
  chunk->chunk = Mix_QuickLoad_RAW(chunk->data.data(), static_cast<Uint32>(outLen));
  if (!chunk->chunk) return nullptr;
  return clip.byPitch.emplace(key, std::move(chunk)).first->second.get();
}

void SdlAudio::Play(AudioSource& source, const std::string& clipName, bool oneShot) {
  if (!open_) return;
  auto it = clips_.find(clipName);
  if (it == clips_.end()) {
    if (warned_.insert(clipName).second)
      Log::Warningf("Audio: no clip named '{}'; it plays silent", clipName);
    return;
  }
  // The source's own sound is replaced; its one-shots play on.
  if (!oneShot)
    std::erase_if(voices_, [&](const Voice& v) {
      if (!v.main || v.source.get() != &source) return false;
      Mix_HaltChannel(v.channel);
      return true;
    });
  // Generates the samples on first play and clears `make`, so later plays reuse them.
  if (Clip& clip = it->second; clip.make) {
    clip.samples = clip.make();
    clip.make = nullptr;
  }
  Chunk* chunk = ChunkFor(it->second, source.pitch);
  if (!chunk) return;
  // The mixer picks a free channel. -1 loops until halted and 0 plays once; one-shots don't loop
  // even if the source does.
  const int channel = Mix_PlayChannel(-1, chunk->chunk, !oneShot && source.loop ? -1 : 0);
  if (channel < 0) return;  // every channel busy: this sound is dropped
  // The channel may have belonged to a finished sound we still list.
  std::erase_if(voices_, [&](const Voice& v) { return v.channel == channel; });
  // A channel keeps the volume of its previous sound, so it is set for each new one.
  Mix_Volume(channel, MixVolume(source.volume));
  voices_.push_back({source.ref<AudioSource>(), channel, !oneShot, source.volume});
}

// Ends the source's main sound and its one-shots alike.
void SdlAudio::Stop(AudioSource& source) {
  if (!open_) return;
  std::erase_if(voices_, [&](const Voice& v) {
    AudioSource* s = v.source.get();
    if (s && s != &source) return false;
    // Sounds of sources already gone are stopped too.
    Mix_HaltChannel(v.channel);
    return true;
  });
}

void SdlAudio::Update(World& world) {
  if (!open_) return;
  const AudioListener& listener = AudioListener::Of(world);
  // The mixer is only called when a value changed. The applied volume starts at -1, so the first
  // update sets an ordinary volume.
  if (listener.volume != appliedListenerVolume_) {
    Mix_MasterVolume(MixVolume(listener.volume));
    appliedListenerVolume_ = listener.volume;
  }
  if (listener.pause != paused_) {
    paused_ = listener.pause;
    if (paused_)
      Mix_Pause(-1);
    else
      Mix_Resume(-1);
  }
  std::erase_if(voices_, [](const Voice& v) {
    AudioSource* s = v.source.get();
    if (!s) {
      Mix_HaltChannel(v.channel);
      return true;
    }
    // A paused channel still counts as playing, so voices survive a pause.
    return !Mix_Playing(v.channel);
  });
  for (Voice& v : voices_) {
    AudioSource* s = v.source.get();
    // One-shots keep the volume they started with.
    if (v.main && s->volume != v.volume) {
      v.volume = s->volume;
      Mix_Volume(v.channel, MixVolume(v.volume));
    }
  }
}

}  // namespace fw::sdl_gl
