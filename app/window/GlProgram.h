#pragma once
// Builds the window front end's GL shader programs: a vertex and a fragment shader compiled and
// linked into one program, with what went wrong logged ("Window: <name> did not compile: ..."
// or "... program did not link: ...") when the GL context refuses either.

#include <string_view>

#include "app/window/Gl.h"

namespace app {

/// The linked program of the two shader sources, or 0 (logged, nothing left behind) when one does
/// not compile or the two do not link. `name` names the shaders in the log ("shader", "bar
/// shader"). Needs a current context.
GLuint buildProgram(const char* vertexSource, const char* fragmentSource, std::string_view name);

}  // namespace app
