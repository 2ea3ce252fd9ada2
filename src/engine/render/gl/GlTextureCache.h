#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/DrawList.h"

namespace engine {

// GPU copies of the CPU images a draw list uses. An image is uploaded when first seen and again
// whenever its version or size changes; images no longer listed are released. Missing or malformed
// images are logged and drawn as plain white, so the quad still shows its tint.
class GlTextureCache {
public:
    GlTextureCache();
    ~GlTextureCache();
    GlTextureCache(const GlTextureCache&) = delete;
    GlTextureCache& operator=(const GlTextureCache&) = delete;

    // Brings the GPU copies in line with this frame's list of images.
    void sync(const std::vector<const TextureImage*>& images);
    // The texture for DrawList::textures[index]; the white one for plain colour or a bad index.
    unsigned texture(int index) const;

private:
    struct Entry {
        const TextureImage* image = nullptr;
        unsigned texture = 0;  // 0 while the image is malformed
        std::uint32_t version = 0;
        int width = 0;
        int height = 0;
        bool listed = false;
    };

    Entry& entryFor(const TextureImage& image);
    void upload(Entry& entry);
    void releaseUnlisted();

    unsigned white_ = 0;
    std::vector<Entry> entries_;
    std::vector<unsigned> byIndex_;
    bool warnedMissingImage_ = false;
};

}  // namespace engine
