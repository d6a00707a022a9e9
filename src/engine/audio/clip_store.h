#pragma once
// Where a sound bank puts its clips: the window's and the page's sound
// outputs both take mono 16-bit clips by name, read from a file or made when
// first played.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace fw {

class ClipStore {
 public:
  virtual ~ClipStore() = default;
  virtual int sampleRate() const = 0;
  // Reads a WAV file as the clip `name`; false (nothing changed) when the
  // file cannot be read.
  virtual bool LoadClipFile(const std::string& name, const std::string& path, std::string* error) = 0;
  // A clip whose samples `make` gives when it is first played. Replaces a
  // clip of the same name.
  virtual void AddClipSource(const std::string& name, std::function<std::vector<std::int16_t>()> make,
                             int rate) = 0;
};

}  // namespace fw
