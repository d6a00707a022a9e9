/*
 * Compiles and links a vertex and a fragment shader into one program, then sets its uniforms
 * through a remembered copy kept per location. Build comes first, then Use, then the setters,
 * which write to whichever program GL has bound. current_ is shared by every GlProgram and holds
 * the id last bound through Use, with 0 for none known. A successful Build discards locations and
 * remembered values, so locations must be looked up again after it.
 */
#include "engine/backend/sdl_gl/gl_program.h"

#include <glm/gtc/type_ptr.hpp>

#include <cstring>
#include <vector>

namespace fw::sdl_gl {
namespace {

GLuint Compile(GLenum type, const std::string& source, std::string* error) {
  GLuint s = glCreateShader(type);
  const char* text = source.c_str();
  glShaderSource(s, 1, &text, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
    // The reported length counts the closing zero and may be 0 when there is no log; one zeroed
    // byte then still reads as an empty string.
    std::vector<char> log(static_cast<size_t>(len > 1 ? len : 1), '\0');
    glGetShaderInfoLog(s, len, nullptr, log.data());
    if (error)
      *error =
          std::string(type == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log.data();
    glDeleteShader(s);
    return 0;
  }
  return s;
}

}  // namespace

GLuint GlProgram::current_ = 0;

GlProgram::~GlProgram() {
  if (id_) glDeleteProgram(id_);
  if (current_ == id_) current_ = 0;
}

void GlProgram::Use() const {
  if (current_ == id_) return;
  glUseProgram(id_);
  current_ = id_;
}

bool GlProgram::Build(bool gles, std::string_view vertex, std::string_view fragment,
                      std::string* error) {
  const std::string version = gles ? "#version 300 es\n" : "#version 330 core\n";
  const std::string prelude = "precision highp float;\nprecision highp int;\n";
  GLuint vs = Compile(GL_VERTEX_SHADER, version + prelude + std::string(vertex), error);
  if (!vs) return false;
  GLuint fs = Compile(GL_FRAGMENT_SHADER, version + prelude + std::string(fragment), error);
  if (!fs) {
    glDeleteShader(vs);
    return false;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  glLinkProgram(p);
  // A shader attached to a program is only marked for deletion and goes when the program does, so
  // no path below has to free it.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetProgramiv(p, GL_INFO_LOG_LENGTH, &len);
    std::vector<char> log(static_cast<size_t>(len > 1 ? len : 1), '\0');
    glGetProgramInfoLog(p, len, nullptr, log.data());
    if (error) *error = std::string("link: ") + log.data();
    glDeleteProgram(p);
    return false;
  }
  // The old program is replaced only after the new one has linked, so a failed rebuild leaves the
  // previous program and its uniforms usable.
  if (id_) glDeleteProgram(id_);
  // GL may hand out a deleted id again, and a stale current_ would then make Use skip binding the
  // new program.
  if (current_ == id_) current_ = 0;
  id_ = p;
  uniforms_.clear();
  last_.clear();
  return true;
}

GLint GlProgram::Uniform(const char* name) {
  auto it = uniforms_.find(name);
  if (it != uniforms_.end()) return it->second;
  const GLint loc = glGetUniformLocation(id_, name);
  uniforms_.emplace(name, loc);
  return loc;
}

bool GlProgram::Changed(GLint location, const float* values, int n) {
  if (location < 0) return false;
  const auto i = static_cast<std::size_t>(location);
  if (i >= last_.size()) last_.resize(i + 1);
  Last& l = last_[i];
  const std::size_t bytes = static_cast<std::size_t>(n) * sizeof(float);
  // Bytes are compared, not numbers: 0 and -0 count as different, which costs one extra call at
  // most. `n` may not exceed the 16 floats of a slot.
  if (l.set && std::memcmp(l.v.data(), values, bytes) == 0) return false;
  std::memcpy(l.v.data(), values, bytes);
  l.set = true;
  return true;
}

void GlProgram::SetInt(GLint location, int v) {
  // The int's bits are copied, not converted, because as floats 16777216 and 16777217 would
  // compare equal and the second call would be lost.
  float bits;
  static_assert(sizeof bits == sizeof v);
  std::memcpy(&bits, &v, sizeof v);
  if (Changed(location, &bits, 1)) glUniform1i(location, v);
}

void GlProgram::SetFloat(GLint location, float v) {
  if (Changed(location, &v, 1)) glUniform1f(location, v);
}

void GlProgram::SetVec2(GLint location, const glm::vec2& v) {
  if (Changed(location, glm::value_ptr(v), 2)) glUniform2f(location, v.x, v.y);
}

void GlProgram::SetVec3(GLint location, const glm::vec3& v) {
  if (Changed(location, glm::value_ptr(v), 3)) glUniform3f(location, v.x, v.y, v.z);
}

void GlProgram::SetVec4(GLint location, const glm::vec4& v) {
  if (Changed(location, glm::value_ptr(v), 4)) glUniform4f(location, v.x, v.y, v.z, v.w);
}

void GlProgram::SetMat3(GLint location, const glm::mat3& m) {
  if (Changed(location, glm::value_ptr(m), 9))
    glUniformMatrix3fv(location, 1, GL_FALSE, glm::value_ptr(m));
}

void GlProgram::SetMat4(GLint location, const glm::mat4& m) {
  if (Changed(location, glm::value_ptr(m), 16))
    glUniformMatrix4fv(location, 1, GL_FALSE, glm::value_ptr(m));
}

}  // namespace fw::sdl_gl
