#pragma once

namespace engine {

// An offscreen frame with several samples a pixel, drawn into instead of the window and then
// resolved onto it, which smooths the jagged edges of the scene and the interface. Falls back to
// drawing straight into the window (once logged) when the context offers no multisampling or the
// window refuses the multisampled frame.
class GlMultisampleTarget {
public:
    // Asks for `samples` a pixel (at most what the context allows); 0 or 1 turns it off.
    explicit GlMultisampleTarget(int samples);
    ~GlMultisampleTarget();
    GlMultisampleTarget(const GlMultisampleTarget&) = delete;
    GlMultisampleTarget& operator=(const GlMultisampleTarget&) = delete;

    // Samples a pixel of the frames it draws, 0 when it is off.
    int samples() const { return samples_; }
    // Makes the offscreen frame (resized to width x height when needed) the one drawn into; false,
    // with the window's frame bound, when multisampling is off or failed.
    bool bind(int width, int height);
    // Copies the drawn frame onto the window's and binds that again.
    void resolve();

private:
    bool resize(int width, int height);
    void release();

    int samples_ = 0;
    unsigned framebuffer_ = 0;
    unsigned colour_ = 0;
    unsigned depth_ = 0;
    int width_ = 0;
    int height_ = 0;
    bool resolvedOnce_ = false;
};

}  // namespace engine
