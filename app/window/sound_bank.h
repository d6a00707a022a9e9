#pragma once
// The game's sounds, synthesised at start: short, bright, toy-like clips for
// every sound the controller plays (the default clip names of
// BombGameManager), the hum of a held button and a quiet music loop. A WAV file in
// assets/sounds/<name>.wav replaces the synthesised clip of that name.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace fw {

class ClipStore;

// The names of every clip the bank makes.
const std::vector<std::string>& SoundBankClipNames();

// Mono samples of one clip at `rate`; empty for a name the bank does not know.
std::vector<std::int16_t> SynthesizeClip(std::string_view name, int rate);

// Adds every clip to `audio`; returns how many came from files.
int LoadSoundBank(ClipStore& audio, const std::string& assetsDir);

}  // namespace fw
