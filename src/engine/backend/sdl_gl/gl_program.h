#pragma once
// A linked GLSL program. Sources are written in GLSL ES 3.00 without a
// #version line; the line is chosen for the context (ES 3.00 or desktop 3.30
// core), the only difference between the two.
//
// Uniforms are set through the program, which keeps the last value of each
// and leaves out a call that would set the same value again, and Use leaves
// out switching to the program already in use: a page's WebGL checks and
// forwards every call to another process, so the calls a frame repeats for
// each draw cost there what they spare nowhere else.
#include <glm/glm.hpp>

#include <array>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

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
  void Use() const;
  // Someone else may have switched programs (the start of a frame).
  static void ForgetCurrent() { current_ = 0; }
  GLuint id() const { return id_; }
  // Cached; -1 for uniforms the compiler removed.
  GLint Uniform(const char* name);

  // The program must be in use. A location of -1 is ignored, as GL does.
  void SetInt(GLint location, int v);
  void SetFloat(GLint location, float v);
  void SetVec2(GLint location, const glm::vec2& v);
  void SetVec3(GLint location, const glm::vec3& v);
  void SetVec4(GLint location, const glm::vec4& v);
  void SetMat3(GLint location, const glm::mat3& m);
  void SetMat4(GLint location, const glm::mat4& m);

 private:
  // True (and remembered) when `n` values differ from the location's last.
  bool Changed(GLint location, const float* values, int n);

  GLuint id_ = 0;
  std::unordered_map<std::string, GLint> uniforms_;
  struct Last {
    bool set = false;
    std::array<float, 16> v{};
  };
  std::vector<Last> last_;  // by location
  static GLuint current_;
};

}  // namespace fw::sdl_gl
