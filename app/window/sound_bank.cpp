#include "window/sound_bank.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <future>
#include <system_error>

#include "engine/audio/clip_store.h"
#include "engine/log/log.h"

namespace fw {
namespace {

constexpr double kTau = 6.283185307179586;

// A tiny deterministic noise source, so every start sounds the same.
struct Noise {
  std::uint32_t s = 0x12345678u;
  double Next() {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return static_cast<double>(s) / 4294967295.0 * 2.0 - 1.0;
  }
};

double Env(double t, double attack, double decay) {
  if (t < attack) return t / attack;
  return std::exp(-(t - attack) / decay);
}

using Voice = std::function<double(double t)>;

std::vector<std::int16_t> Render(double seconds, int rate, const Voice& voice, double gain = 0.8) {
  const auto n = static_cast<std::size_t>(seconds * rate);
  std::vector<std::int16_t> out(n);
  for (std::size_t i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / rate;
    // Short fades at both ends keep clicks out.
    const double edge = std::min({1.0, t / 0.002, (seconds - t) / 0.004});
    const double v = std::clamp(voice(t) * gain * edge, -1.0, 1.0);
    out[i] = static_cast<std::int16_t>(std::lround(v * 32767.0));
  }
  return out;
}

double Sine(double f, double t) {
  return std::sin(kTau * f * t);
}

}  // namespace

const std::vector<std::string>& SoundBankClipNames() {
  static const std::vector<std::string> names = {
      "explosion",    "cut_wire",     "bomb_timer",    "reward",   "defused",   "removed",
      "press_button", "press_keypad", "switch_toggle", "hold_hum", "music_game",   "step_chime",
      "wrong_buzz"};
  return names;
}

std::vector<std::int16_t> SynthesizeClip(std::string_view name, int rate) {
  if (rate <= 0) return {};
  if (name == "explosion") {
    // Low rumble under a noise burst, filtered darker as it fades.
    auto noise = std::make_shared<Noise>();
    auto low = std::make_shared<double>(0.0);
    return Render(1.6, rate, [=](double t) {
      const double k = 0.02 + 0.25 * std::exp(-t * 3.0);
      *low += (noise->Next() - *low) * k;
      const double boom = Sine(55.0 * std::exp(-t * 1.2) + 30.0, t) * Env(t, 0.005, 0.45);
      return (*low * 2.4 * Env(t, 0.003, 0.5) + boom * 0.7);
    });
  }
  if (name == "cut_wire") {
    // A snip: a bright noise click and a falling twang.
    auto noise = std::make_shared<Noise>();
    return Render(0.22, rate, [=](double t) {
      const double snip = noise->Next() * Env(t, 0.0005, 0.012);
      const double twang = Sine(900.0 * std::exp(-t * 8.0) + 300.0, t) * Env(t, 0.001, 0.06);
      return snip * 0.8 + twang * 0.5;
    });
  }
  if (name == "bomb_timer") {
    return Render(0.09, rate, [](double t) {
      return (Sine(1760.0, t) * 0.7 + Sine(3520.0, t) * 0.2) * Env(t, 0.001, 0.03);
    });
  }
  if (name == "reward") {
    // A rising arpeggio with a sparkle.
    return Render(0.7, rate, [](double t) {
      const double notes[] = {784.0, 987.8, 1174.7, 1568.0};
      double v = 0.0;
      for (int i = 0; i < 4; ++i) {
        const double start = i * 0.09;
        if (t >= start)
          v += (Sine(notes[i], t - start) + 0.3 * Sine(notes[i] * 2.0, t - start)) *
               Env(t - start, 0.004, 0.18);
      }
      return v * 0.45;
    });
  }
  if (name == "defused") {
    // A happy major chord, two hits.
    return Render(1.0, rate, [](double t) {
      const double chord[] = {523.3, 659.3, 784.0};
      double v = 0.0;
      for (double f : chord) v += Sine(f, t) + 0.25 * Sine(f * 2.0, t);
      const double hit = Env(t, 0.005, 0.12) * 0.6 + (t > 0.14 ? Env(t - 0.14, 0.005, 0.4) : 0.0);
      return v * hit * 0.3;
    });
  }
  if (name == "removed") {
    // A pop: a quick upward chirp.
    return Render(0.18, rate, [](double t) {
      const double f = 300.0 + 1400.0 * t / 0.18;
      return Sine(f, t) * Env(t, 0.002, 0.05);
    });
  }
  if (name == "press_button") {
    // A plastic click with a little body.
    auto noise = std::make_shared<Noise>();
    return Render(0.12, rate, [=](double t) {
      return noise->Next() * Env(t, 0.0003, 0.004) * 0.6 +
             Sine(420.0, t) * Env(t, 0.001, 0.03) * 0.7;
    });
  }
  if (name == "press_keypad") {
    return Render(0.12, rate, [](double t) {
      return (Sine(1209.0, t) + Sine(770.0, t)) * 0.45 * Env(t, 0.002, 0.05);
    });
  }
  if (name == "switch_toggle") {
    // Two close clicks: the lever and its catch.
    auto noise = std::make_shared<Noise>();
    return Render(0.1, rate, [=](double t) {
      double v =
          noise->Next() * Env(t, 0.0002, 0.003) + Sine(2200.0, t) * Env(t, 0.0005, 0.01) * 0.5;
      if (t > 0.035) v += noise->Next() * Env(t - 0.035, 0.0002, 0.004) * 0.7;
      return v * 0.8;
    });
  }
  if (name == "step_chime") {
    // A right step: two quick bell notes a fifth apart.
    return Render(0.45, rate, [](double t) {
      double v = (Sine(1318.5, t) + 0.3 * Sine(2637.0, t)) * Env(t, 0.002, 0.09);
      if (t > 0.07) v += (Sine(1975.5, t - 0.07) + 0.25 * Sine(3951.0, t - 0.07)) * Env(t - 0.07, 0.002, 0.14);
      return v * 0.4;
    });
  }
  if (name == "wrong_buzz") {
    // A wrong step: a low, rough square buzz that drops a little.
    return Render(0.32, rate, [](double t) {
      const double f = 140.0 - 30.0 * t / 0.32;
      const double square = Sine(f, t) > 0.0 ? 1.0 : -1.0;
      return (square * 0.5 + Sine(f * 1.5, t) * 0.3) * Env(t, 0.004, 0.16) * 0.6;
    });
  }
  if (name == "hold_hum") {
    // A steady electric hum made of whole cycles, so it loops without a seam.
    return Render(
        1.0, rate,
        [](double t) {
          return (Sine(110.0, t) * 0.5 + Sine(220.0, t) * 0.25 + Sine(330.0, t) * 0.12) *
                 (0.85 + 0.15 * Sine(4.0, t));
        },
        0.5);
  }
  if (name == "music_game") {
    // A calm loop under play: soft plucked thirds over a slow bass, eight
    // beats at 96 per minute, every note faded out inside the loop so the
    // seam is silent.
    const double beat = 60.0 / 96.0;
    const double notes[8] = {523.3, 659.3, 784.0, 659.3, 587.3, 698.5, 880.0, 698.5};
    const double bass[2] = {130.8, 146.8};
    return Render(beat * 8.0, rate, [=](double t) {
      const int i = std::min(static_cast<int>(t / beat), 7);
      const double u = t - i * beat;
      double v = (Sine(notes[i], u) + 0.35 * Sine(notes[i] * 2.0, u)) * Env(u, 0.01, 0.22);
      const int b = i / 4;
      const double ub = t - b * beat * 4.0;
      v += Sine(bass[b], ub) * Env(ub, 0.05, 0.9) * 0.8;
      return v * 0.35;
    });
  }
  return {};
}

int LoadSoundBank(ClipStore& audio, const std::string& assetsDir) {
  int fromFiles = 0;
  for (const std::string& name : SoundBankClipNames()) {
    const std::string file = assetsDir + "/sounds/" + name + ".wav";
    std::error_code ec;
    if (std::filesystem::is_regular_file(file, ec)) {
      std::string error;
      if (audio.LoadClipFile(name, file, &error)) {
        ++fromFiles;
        continue;
      }
      Log::Warning("Sound bank: " + error + "; using the built-in sound");
    }
    // Synthesised beside the start, so neither the start nor the first play
    // of a sound waits for it (the music alone is a few tens of ms); a sound
    // played before its clip is ready waits for that clip only.
    // A system that cannot start one more thread gets the sound made when
    // first played instead.
    const int rate = audio.sampleRate();
#ifdef __EMSCRIPTEN__
    // A page has no threads to make them beside the start: each when first played.
    audio.AddClipSource(name, [name, rate] { return SynthesizeClip(name, rate); }, rate);
    continue;
#endif
    std::shared_future<std::vector<std::int16_t>> clip;
    try {
      clip = std::async(std::launch::async, [name, rate] { return SynthesizeClip(name, rate); }).share();
    } catch (const std::system_error&) {
      audio.AddClipSource(name, [name, rate] { return SynthesizeClip(name, rate); }, rate);
      continue;
    }
    audio.AddClipSource(name, [clip] { return clip.get(); }, rate);
  }
  return fromFiles;
}

}  // namespace fw
