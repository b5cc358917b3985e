/*
 * Turns two shader sources into a linked GL program. One status check serves both stages, taking
 * the matching query and info-log functions as parameters because GL keeps separate ones for
 * shaders and programs. A failed step deletes its own object and passes 0 up.
 */
#include "app/window/GlProgram.h"

#include <fmt/format.h>

#include "engine/Log.h"

namespace app {

namespace {

/// True when `object`'s `status` (compile or link) is set; otherwise logs `what` with the GL
/// info log of `object`.
bool succeeded(GLuint object, GLenum status, void (*read)(GLuint, GLenum, GLint*),
               void (*info)(GLuint, GLsizei, GLsizei*, GLchar*), std::string_view what) {
  GLint ok = 0;
  read(object, status, &ok);
  if (ok) return true;
  // Zeroed, so the logged text is empty if GL writes nothing; a log longer than the buffer is cut
  // short.
  char text[1024] = {};
  info(object, sizeof text, nullptr, text);
  engine::log(fmt::format("Window: {}: {}", what, text));
  return false;
}

GLuint compile(GLenum kind, const char* source, std::string_view name) {
  GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  if (succeeded(shader, GL_COMPILE_STATUS, glGetShaderiv, glGetShaderInfoLog,
                fmt::format("{} did not compile", name)))
    return shader;
  glDeleteShader(shader);
  return 0;
}

}  // namespace

GLuint buildProgram(const char* vertexSource, const char* fragmentSource, std::string_view name) {
  GLuint vs = compile(GL_VERTEX_SHADER, vertexSource, name);
  // Compiled even when the vertex shader failed, so one run logs the errors of both.
  GLuint fs = compile(GL_FRAGMENT_SHADER, fragmentSource, name);
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return 0;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // An attached shader is only marked for deletion here and goes when the program is deleted.
  glDeleteShader(vs);
  glDeleteShader(fs);
  if (!succeeded(program, GL_LINK_STATUS, glGetProgramiv, glGetProgramInfoLog,
                 fmt::format("{} program did not link", name))) {
    glDeleteProgram(program);
    return 0;
  }
  return program;
}

}  // namespace app
