#pragma once

#include <cstdint>
#include <unordered_map>

#include "core/Object.h"
#include "render/Texture.h"

namespace eng {

/// The graphics card's copies of textures: each is uploaded on first use and again whenever its Version()
/// changes. RGBA8 pictures become GL_RGBA8, float ones GL_RGBA32F (signed values and values above 1 survive).
class GLTextureCache {
public:
    /// The GL texture holding `texture`'s current texels, with its filter and wrap modes applied.
    unsigned Get(const Texture& texture);
    /// A 1 x 1 opaque white texture, for materials without a main texture.
    unsigned White();
    /// A 1 x 1 float texture of (0, 0, 0, 0), for a surface material without a displacement map: no offset.
    unsigned Zero();
    /// Whether every texel of `texture` is (0, 0, 0, 0), told from its CPU texels and kept per version (a paint
    /// stroke's rectangles are the only texels looked at again); false when the texels cannot be read cheaply.
    bool IsBlank(const Texture& texture);
    /// Deletes the copies of textures that no longer exist.
    void PruneDestroyed();
    /// Deletes every copy (the context must be current).
    void Release();
    /// Number of textures with a copy on the card.
    size_t Count() const {
        size_t copies = 0;
        for (const auto& [key, entry] : _entries)
            copies += entry.name != 0 ? 1 : 0;
        return copies;
    }

private:
    struct Entry {
        Ref<Texture> texture;
        unsigned name = 0;
        uint64_t version = 0;
        int width = 0;
        int height = 0;
        TextureFormat format = TextureFormat::RGBA8;
        FilterMode filter = FilterMode::Bilinear;
        WrapMode wrap = WrapMode::Clamp;
        // The version IsBlank last looked at (0: never) and what it found.
        uint64_t blankVersion = 0;
        bool blank = false;
    };
    static uint64_t Key(const Object& object) {
        return (static_cast<uint64_t>(object.SlotIndex()) << 32) | object.SlotGeneration();
    }
    static void Upload(const Texture& texture, Entry& entry);
    static void ApplySampling(const Texture& texture, Entry& entry, bool force);

    std::unordered_map<uint64_t, Entry> _entries;
    unsigned _white = 0;
    unsigned _zero = 0;
};

} // namespace eng
