#pragma once
// OpenGL 3.3 core declarations for the window front end. The entry points come from the
// vendor-neutral OpenGL library (GLVND), which dispatches to the context made current by SDL
// (GLX on a display, EGL with the offscreen driver).

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
