#pragma once

#include <string>

// The GL entry points: libepoxy's on the desktop, the browser's WebGL 2 (OpenGL ES 3.0) on the web.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace engine::gl_api {

// Whether a GL context is current on this thread.
bool hasContext();
// Desktop OpenGL rather than OpenGL ES (or WebGL).
bool desktopGl();
// The name of what draws. A browser hides it behind "WebKit WebGL" unless asked through its
// debug extension, which is where a software rasterizer shows.
std::string rendererName();

}  // namespace engine::gl_api
