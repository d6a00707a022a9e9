/*
 * Loads PNG files into, and saves them from, tightly packed 8-bit RGBA rows by way of the stb
 * libraries. Their function bodies are compiled here, so no other source of the program may define
 * the same implementation macros.
 */
#include "engine/backend/sdl_gl/image_io.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <cstring>

namespace fw::sdl_gl {

bool ReadPng(const std::string& path, Image* out, std::string* error) {
  int w = 0, h = 0, n = 0;
  // The 4 asks for RGBA whatever the file holds; `n` receives the file's own channel count and
  // goes unused.
  unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
  if (!data) {
    if (error) *error = "cannot read image " + path + ": " + stbi_failure_reason();
    return false;
  }
  out->width = w;
  out->height = h;
  out->rgba.assign(data, data + static_cast<std::size_t>(w) * h * 4);
  stbi_image_free(data);
  return true;
}

bool WritePng(const std::string& path, const Image& image, std::string* error) {
  // stb reads width * height * 4 bytes unchecked, so a 2 by 3 image must hold exactly 24.
  if (image.width <= 0 || image.height <= 0 ||
      image.rgba.size() != static_cast<std::size_t>(image.width) * image.height * 4) {
    if (error) *error = "cannot write " + path + ": the image is empty";
    return false;
  }
  if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(),
                      image.width * 4)) {
    if (error) *error = "cannot write " + path + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

}  // namespace fw::sdl_gl
