/*
 * Maps CPU images, identified by address, to GL textures. Each sync unmarks every entry, marks
 * those in the new list while creating or refreshing their textures, then deletes what stayed
 * unmarked. It also rebuilds the index table that texture() reads, so lookups are meaningful only
 * for the list last synced.
 */
#include "engine/render/gl/GlTextureCache.h"

#include "engine/render/gl/GlApi.h"

#include <algorithm>

#include "engine/services/Log.h"

namespace engine {

namespace {

constexpr std::size_t kExpectedTextures = 16;

// Leaves the new texture bound, which setPixels relies on. The filter must not use mipmaps, as
// only level 0 is ever filled.
GLuint makeTexture() {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture;
}

// Writes to whichever texture is bound and reallocates its storage, so an image may change size
// and keep its texture.
void setPixels(int width, int height, const void* rgba) {
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
}

// GL reads exactly width * height * 4 bytes from the pointer, so a 2 x 3 image must hold 24.
bool wellFormed(const TextureImage& image) {
    return image.width > 0 && image.height > 0 &&
           image.rgba.size() ==
               static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4;
}

}  // namespace

GlTextureCache::GlTextureCache() {
    entries_.reserve(kExpectedTextures);
    byIndex_.reserve(kExpectedTextures);
    white_ = makeTexture();
    const std::uint8_t white[4] = {255, 255, 255, 255};
    setPixels(1, 1, white);
}

GlTextureCache::~GlTextureCache() {
    for (const Entry& entry : entries_) glDeleteTextures(1, &entry.texture);
    glDeleteTextures(1, &white_);
}

void GlTextureCache::sync(const std::vector<const TextureImage*>& images) {
    for (Entry& entry : entries_) entry.listed = false;
    byIndex_.clear();
    for (const TextureImage* image : images) {
        if (!image) {
            if (!warnedMissingImage_) Log::warning("Draw list names a missing texture image");
            warnedMissingImage_ = true;
            // The placeholder keeps later images at their own list index.
            byIndex_.push_back(white_);
            continue;
        }
        // This reference may dangle once the next new image grows entries_, so the table stores
        // the texture number instead.
        Entry& entry = entryFor(*image);
        entry.listed = true;
        byIndex_.push_back(entry.texture ? entry.texture : white_);
    }
    releaseUnlisted();
}

unsigned GlTextureCache::texture(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= byIndex_.size()) return white_;
    return byIndex_[static_cast<std::size_t>(index)];
}

GlTextureCache::Entry& GlTextureCache::entryFor(const TextureImage& image) {
    auto found = std::find_if(entries_.begin(), entries_.end(),
                              [&](const Entry& e) { return e.image == &image; });
    if (found == entries_.end()) {
        entries_.push_back(Entry{&image});
        upload(entries_.back());
        return entries_.back();
    }
    // Pixels edited in place are noticed only if the version changes too.
    if (found->version != image.version || found->width != image.width ||
        found->height != image.height) {
        upload(*found);
    }
    return *found;
}

void GlTextureCache::upload(Entry& entry) {
    const TextureImage& image = *entry.image;
    // Recorded even for a malformed image, so it is not retried and logged again until its version
    // or size changes.
    entry.version = image.version;
    entry.width = image.width;
    entry.height = image.height;
    if (!wellFormed(image)) {
        Log::warning("Texture image of " + std::to_string(image.width) + "x" +
                     std::to_string(image.height) + " has " + std::to_string(image.rgba.size()) +
                     " bytes of pixels; drawing it as plain colour");
        // GL ignores texture 0, so an entry that never had a texture passes through here unharmed.
        glDeleteTextures(1, &entry.texture);
        entry.texture = 0;
        return;
    }
    if (!entry.texture) entry.texture = makeTexture();
    glBindTexture(GL_TEXTURE_2D, entry.texture);
    setPixels(image.width, image.height, image.rgba.data());
}

void GlTextureCache::releaseUnlisted() {
    for (const Entry& entry : entries_) {
        // Textures go first, while the entries still hold their numbers; remove_if may overwrite
        // them.
        if (!entry.listed) glDeleteTextures(1, &entry.texture);
    }
    entries_.erase(
        std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.listed; }),
        entries_.end());
}

}  // namespace engine
