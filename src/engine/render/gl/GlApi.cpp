/*
 * Answers questions about the current GL context, with one set of functions for the browser and
 * one for libepoxy, picked at compile time. The renderer checks for a context first, since the
 * name query needs one.
 */
#include "engine/render/gl/GlApi.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#include <emscripten/html5_webgl.h>

#include <cstdlib>
#include <memory>

// clang-format off
EM_JS(char*, orbkart_unmasked_renderer, (), {
    const gl = typeof GLctx !== 'undefined' ? GLctx : null;
    const info = gl && gl.getExtension('WEBGL_debug_renderer_info');
    const name = info ? gl.getParameter(info.UNMASKED_RENDERER_WEBGL) : "";
    return name ? allocateUTF8(name) : 0;
});
// clang-format on
#endif

namespace engine::gl_api {

#ifdef __EMSCRIPTEN__

bool hasContext() {
    return emscripten_webgl_get_current_context() != 0;
}

bool desktopGl() {
    return false;
}

std::string rendererName() {
    // The script's string is allocated with malloc, so it is released with free. A null result,
    // when the extension is absent, skips the deleter.
    const std::unique_ptr<char, decltype(&std::free)> unmasked(orbkart_unmasked_renderer(),
                                                               &std::free);
    // The text is copied into the returned string before the buffer goes.
    if (unmasked) return unmasked.get();
    return reinterpret_cast<const char*>(glGetString(GL_RENDERER));
}

#else

bool hasContext() {
    // libepoxy reports the version as a number such as 33 for 3.3.
    return epoxy_gl_version() > 0;
}

bool desktopGl() {
    return epoxy_is_desktop_gl();
}

std::string rendererName() {
    return reinterpret_cast<const char*>(glGetString(GL_RENDERER));
}

#endif

}  // namespace engine::gl_api
