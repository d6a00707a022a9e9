#pragma once
// A linked GLSL program. Sources are written in GLSL ES 3.00 without a
// #version line; the line is chosen for the context (ES 3.00 or desktop 3.30
// core), the only difference between the two.
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/backend/sdl_gl/gl.h"

namespace fw::sdl_gl {

class GlProgram {
 public:
  GlProgram() = default;
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  // False with the compiler's or linker's message in `error`.
  bool Build(bool gles, std::string_view vertex, std::string_view fragment, std::string* error);
  void Use() const { glUseProgram(id_); }
  GLuint id() const { return id_; }
  // Cached; -1 for uniforms the compiler removed.
  GLint Uniform(const char* name);

 private:
  GLuint id_ = 0;
  std::unordered_map<std::string, GLint> uniforms_;
};

}  // namespace fw::sdl_gl
