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
    /// Deletes the copies of textures that no longer exist.
    void PruneDestroyed();
    /// Deletes every copy (the context must be current).
    void Release();
    /// Number of textures with a copy on the card.
    size_t Count() const { return _entries.size(); }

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
