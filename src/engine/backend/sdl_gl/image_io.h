#pragma once
// PNG reading and writing for sprites and screenshots.
#include <cstdint>
#include <string>
#include <vector>

namespace fw::sdl_gl {

struct Image {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;  // rows top to bottom

  // The pixel at (x, y) with y measured from the top.
  const std::uint8_t* At(int x, int y) const {
    return &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
  }
};

// False with the reason in `error`.
bool ReadPng(const std::string& path, Image* out, std::string* error);
bool WritePng(const std::string& path, const Image& image, std::string* error);

}  // namespace fw::sdl_gl
