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
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return name;
}

} // namespace

void GLTextureCache::Upload(const Texture& texture, Entry& entry) {
    const int w = texture.Width(), h = texture.Height();
    const bool isFloat = texture.Format() == TextureFormat::RGBAFloat;
    const GLint internalFormat = isFloat ? static_cast<GLint>(FloatTextureFormat) : GL_RGBA8;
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
        copied = texture.GetPixels();
        data = copied.data();
    }
    if (target && sameStorage) {
        // Paint strokes name the rectangles they wrote: when they are the only changes since the last upload,
        // only those rectangles go (rows of the picture's width apart).
        static thread_local std::vector<RenderTexture::TexelRect> rects;
        if (target->DirtySince(entry.version, rects)) {
            glPixelStorei(GL_UNPACK_ROW_LENGTH, w);
            for (const RenderTexture::TexelRect& r : rects)
                if (r.width > 0 && r.height > 0)
                    glTexSubImage2D(GL_TEXTURE_2D, 0, r.x, r.y, r.width, r.height, GL_RGBA, type,
                                    target->Texels() + static_cast<size_t>(r.y) * static_cast<size_t>(w) +
                                        static_cast<size_t>(r.x));
            glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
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
    auto [it, created] = _entries.try_emplace(Key(texture));
    Entry& entry = it->second;
    if (created) {
        entry.texture = Ref<Texture>(const_cast<Texture&>(texture));
        glGenTextures(1, &entry.name);
    }
    glBindTexture(GL_TEXTURE_2D, entry.name);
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
        glDeleteTextures(1, &it->second.name);
        it = _entries.erase(it);
    }
}

void GLTextureCache::Release() {
    for (auto& [key, entry] : _entries)
        glDeleteTextures(1, &entry.name);
    _entries.clear();
    if (_white) glDeleteTextures(1, &_white);
    if (_zero) glDeleteTextures(1, &_zero);
    _white = _zero = 0;
}

} // namespace eng
