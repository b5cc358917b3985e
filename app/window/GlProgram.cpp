#include "app/window/GlProgram.h"

#include <fmt/format.h>

#include "engine/Log.h"

namespace app {

namespace {

GLuint compile(GLenum kind, const char* source, std::string_view name) {
  GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char info[1024] = {};
    glGetShaderInfoLog(shader, sizeof info, nullptr, info);
    engine::log(fmt::format("Window: {} did not compile: {}", name, info));
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

GLuint buildProgram(const char* vertexSource, const char* fragmentSource, std::string_view name) {
  GLuint vs = compile(GL_VERTEX_SHADER, vertexSource, name);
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
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint linked = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &linked);
  if (!linked) {
    char info[1024] = {};
    glGetProgramInfoLog(program, sizeof info, nullptr, info);
    engine::log(fmt::format("Window: {} program did not link: {}", name, info));
    glDeleteProgram(program);
    return 0;
  }
  return program;
}

}  // namespace app
