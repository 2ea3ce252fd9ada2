/*
 * Keeps a multisampled colour and depth frame the size of the window, and copies its colour to the
 * window when a picture is done. A frame goes bind, draw, resolve, with resolve called only if
 * bind returned true. A sample count of zero is the off switch that both share: a failed
 * allocation or a refused copy sets it, and it is not turned on again. Storage is made on the
 * first bind, not in the constructor.
 */
#include "engine/render/gl/GlMultisampleTarget.h"

#include "engine/render/gl/GlApi.h"

#include <algorithm>
#include <string>

#include "engine/services/Log.h"

namespace engine {

GlMultisampleTarget::GlMultisampleTarget(int samples) {
    if (samples <= 1) return;
    GLint allowed = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &allowed);
    // Asking for 16 where the context allows 8 gives 8; asking for 4 there gives 4.
    samples_ = std::min(samples, static_cast<int>(allowed));
    if (samples_ <= 1) {
        Log::info("The GL context offers no multisampling; edges are drawn without smoothing");
        samples_ = 0;
    }
}

GlMultisampleTarget::~GlMultisampleTarget() {
    release();
}

bool GlMultisampleTarget::bind(int width, int height) {
    if (samples_ == 0) return false;
    // The stored size starts at 0x0, so the first bind with a real size allocates; after that only
    // a changed size does.
    if ((width != width_ || height != height_) && !resize(width, height)) {
        Log::warning("Cannot make a " + std::to_string(samples_) + "-sample frame of " +
                     std::to_string(width) + "x" + std::to_string(height) +
                     "; edges are drawn without smoothing");
        // Zeroing the count after the release makes later binds return at once, so the warning is
        // not repeated each frame.
        release();
        samples_ = 0;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return false;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    return true;
}

void GlMultisampleTarget::resolve() {
    // Some contexts refuse the copy (ES wants the window's pixel format to match the frame's):
    // the first one is checked, and a refused one turns multisampling off for good.
    const bool check = !resolvedOnce_;
    if (check) {
        // Drains errors left by earlier calls, so that the check below sees only those of the
        // copy.
        while (glGetError() != GL_NO_ERROR) {
        }
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Resolving samples needs equal source and destination rectangles. Depth is not copied, as
    // nothing here needs it afterwards.
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    resolvedOnce_ = true;
    if (check && glGetError() != GL_NO_ERROR) {
        Log::warning(
            "The window does not take the multisampled frame; edges are drawn without "
            "smoothing");
        release();
        samples_ = 0;
    }
}

bool GlMultisampleTarget::resize(int width, int height) {
    // Storage is replaced whole, never resized in place. This also clears the size, so it has to
    // come before the new one is stored.
    release();
    width_ = width;
    height_ = height;
    glGenFramebuffers(1, &framebuffer_);
    glGenRenderbuffers(1, &colour_);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, colour_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_DEPTH_COMPONENT24, width,
                                     height);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

// May be called repeatedly or before anything was made, because GL ignores the name 0. The zeroed
// size forces a fresh allocation if bind is used again.
void GlMultisampleTarget::release() {
    glDeleteFramebuffers(1, &framebuffer_);
    glDeleteRenderbuffers(1, &colour_);
    glDeleteRenderbuffers(1, &depth_);
    framebuffer_ = colour_ = depth_ = 0;
    width_ = height_ = 0;
}

}  // namespace engine
