/*
 * Mirrors CPU textures in GL textures and sends texels again only when a texture's version differs
 * from the one last sent. Get finds or makes the entry, binds its GL texture, has Upload refresh
 * the texels, then has ApplySampling set filter and wrap modes on the texture still bound. IsBlank
 * shares the entries but keeps a version of its own, so asking about blankness neither uploads
 * anything nor hides a pending upload. PruneDestroyed and Release walk the same table to delete
 * the copies.
 */
#include "platform/GLTextureCache.h"

#include <vector>

#include "platform/GLHeaders.h"
#include "render/RenderTexture.h"
#include "render/Texture2D.h"

namespace eng {

namespace {

unsigned MakeSolid(GLint internalFormat, GLenum type, const void* texel) {
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, 1, 1, 0, GL_RGBA, type, texel);
    // Only level 0 exists, and GL's default minifying filter expects mipmaps, so without a plain
    // filter the texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return name;
}

// Whether the texels of rectangle `r` of a `width`-wide picture are all zero bytes.
bool ZeroTexels(const unsigned char* texels, size_t texelBytes, int width, const RenderTexture::TexelRect& r) {
    for (int y = r.y; y < r.y + r.height; ++y) {
        // Rows lie `width` texels apart: in a picture 8 wide with 16-byte texels, x = 3, y = 2
        // starts at byte (2 * 8 + 3) * 16 = 304.
        const unsigned char* row =
            texels + (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(r.x)) * texelBytes;
        const size_t bytes = static_cast<size_t>(r.width) * texelBytes;
        // The test is on bytes, so a float -0.0, which has its sign bit set, counts as non-zero.
        for (size_t i = 0; i < bytes; ++i)
            if (row[i] != 0) return false;
    }
    return true;
}

} // namespace

bool GLTextureCache::IsBlank(const Texture& texture) {
    auto [it, created] = _entries.try_emplace(Key(texture));
    Entry& entry = it->second;
    if (created) entry.texture = Ref<Texture>(const_cast<Texture&>(texture));
    // Zero means never looked at, so the kept answer is used only after a first look and while the
    // version is unchanged.
    if (entry.blankVersion != 0 && entry.blankVersion == texture.Version()) return entry.blank;
    const unsigned char* texels = nullptr;
    size_t texelBytes = 4 * sizeof(float);
    const auto* target = dynamic_cast<const RenderTexture*>(&texture);
    if (const auto* picture = dynamic_cast<const Texture2D*>(&texture)) {
        if (picture->Data8()) {
            texels = picture->Data8();
            texelBytes = 4;
        } else {
            texels = reinterpret_cast<const unsigned char*>(picture->DataFloat());
        }
    } else if (target) {
        texels = reinterpret_cast<const unsigned char*>(target->Texels());
    }
    const int w = texture.Width(), h = texture.Height();
    if (!texels) {
        entry.blank = false;
    } else {
        // Strokes only add: a picture that was not blank stays so while its changes are their rectangles, and one
        // that was blank needs only those rectangles looked at.
        static thread_local std::vector<RenderTexture::TexelRect> rects;
        if (target && entry.blankVersion != 0 && target->DirtySince(entry.blankVersion, rects)) {
            // Once a rectangle holds a non-zero byte, entry.blank is false and the remaining ones
            // are not read.
            for (const RenderTexture::TexelRect& r : rects)
                if (entry.blank && r.width > 0 && r.height > 0) entry.blank = ZeroTexels(texels, texelBytes, w, r);
        } else {
            entry.blank = ZeroTexels(texels, texelBytes, w, {0, 0, w, h});
        }
    }
    entry.blankVersion = texture.Version();
    return entry.blank;
}

void GLTextureCache::Upload(const Texture& texture, Entry& entry) {
    const int w = texture.Width(), h = texture.Height();
    const bool isFloat = texture.Format() == TextureFormat::RGBAFloat;
    const GLint internalFormat = isFloat ? static_cast<GLint>(FloatTextureFormat) : GL_RGBA8;
    // The storage can be reused only if size and format both match; a new entry has size 0 x 0, so
    // the first upload of a non-empty texture allocates.
    const bool sameStorage = entry.width == w && entry.height == h && entry.format == texture.Format();

    glBindTexture(GL_TEXTURE_2D, entry.name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Both the CPU rows and GL's start at the bottom, so texels go up as they are.
    const void* data = nullptr;
    GLenum type = GL_FLOAT;
    std::vector<Color> copied;
    const auto* picture = dynamic_cast<const Texture2D*>(&texture);
    const auto* target = dynamic_cast<const RenderTexture*>(&texture);
    if (picture && picture->Data8()) {
        data = picture->Data8();
        type = GL_UNSIGNED_BYTE;
    } else if (picture && picture->DataFloat()) {
        data = picture->DataFloat();
    } else if (target) {
        data = target->Texels();
    } else {
        // Other textures are copied out as Color values and sent as floats; `copied` is declared
        // outside the branch so that `data` stays valid until the GL call.
        copied = texture.GetPixels();
        data = copied.data();
    }
    if (target && sameStorage) {
        // Paint strokes name the rectangles they wrote: when they are the only changes since the last upload,
        // only those rectangles go (rows of the picture's width apart).
        static thread_local std::vector<RenderTexture::TexelRect> rects;
        if (target->DirtySince(entry.version, rects)) {
            // The row length makes GL step a full picture row between the rows of a rectangle:
            // with w = 256, one at x = 10, y = 2 starts at texel 522 and its next row at 778. It
            // is context state, so it goes back to 0 after the loop, or later uploads would be
            // read with this stride.
            glPixelStorei(GL_UNPACK_ROW_LENGTH, w);
            for (const RenderTexture::TexelRect& r : rects)
                if (r.width > 0 && r.height > 0)
                    glTexSubImage2D(GL_TEXTURE_2D, 0, r.x, r.y, r.width, r.height, GL_RGBA, type,
                                    target->Texels() + static_cast<size_t>(r.y) * static_cast<size_t>(w) +
                                        static_cast<size_t>(r.x));
            glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
            // Size and format are unchanged on this path, so only the version needs storing.
            entry.version = texture.Version();
            return;
        }
    }
    if (sameStorage)
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, w, h, GL_RGBA, type, data);
    else
        glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, w, h, 0, GL_RGBA, type, data);
    entry.width = w;
    entry.height = h;
    entry.format = texture.Format();
    entry.version = texture.Version();
}

void GLTextureCache::ApplySampling(const Texture& texture, Entry& entry, bool force) {
    // The modes are compared directly, not through the version. `force` is set for a new GL
    // texture, whose parameters are still GL's defaults and need not match the values an Entry
    // starts with.
    if (force || entry.filter != texture.Filter()) {
        const GLint filter = texture.Filter() == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        entry.filter = texture.Filter();
    }
    if (force || entry.wrap != texture.Wrap()) {
        const GLint wrap = texture.Wrap() == WrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        entry.wrap = texture.Wrap();
    }
}

unsigned GLTextureCache::Get(const Texture& texture) {
    Entry& entry = _entries.try_emplace(Key(texture)).first->second;
    // IsBlank may have made the entry without a copy on the card.
    const bool created = entry.name == 0;
    if (created) {
        entry.texture = Ref<Texture>(const_cast<Texture&>(texture));
        glGenTextures(1, &entry.name);
    }
    glBindTexture(GL_TEXTURE_2D, entry.name);
    // The `created` test makes a new copy upload even if the texture's version equals the entry's
    // initial 0.
    if (created || entry.version != texture.Version()) Upload(texture, entry);
    ApplySampling(texture, entry, created);
    return entry.name;
}

unsigned GLTextureCache::White() {
    if (!_white) {
        const unsigned char white[4] = {255, 255, 255, 255};
        _white = MakeSolid(GL_RGBA8, GL_UNSIGNED_BYTE, white);
    }
    return _white;
}

unsigned GLTextureCache::Zero() {
    if (!_zero) {
        const float zero[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        _zero = MakeSolid(static_cast<GLint>(FloatTextureFormat), GL_FLOAT, zero);
    }
    return _zero;
}

void GLTextureCache::PruneDestroyed() {
    for (auto it = _entries.begin(); it != _entries.end();) {
        if (it->second.texture) {
            ++it;
            continue;
        }
        // An entry made by IsBlank alone has name 0 and nothing to delete on the card, but still
        // leaves the table.
        if (it->second.name) glDeleteTextures(1, &it->second.name);
        it = _entries.erase(it);
    }
}

void GLTextureCache::Release() {
    for (auto& [key, entry] : _entries)
        if (entry.name) glDeleteTextures(1, &entry.name);
    _entries.clear();
    if (_white) glDeleteTextures(1, &_white);
    if (_zero) glDeleteTextures(1, &_zero);
    // Cleared names make White and Zero build their textures again on the next call.
    _white = _zero = 0;
}

} // namespace eng
