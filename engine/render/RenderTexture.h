#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "math/Color.h"
#include "render/Texture.h"

namespace eng {

/// A render target: a float RGBA CPU buffer (the truth in every backend) with a depth buffer size for the
/// graphics card. Copies (Blit) and read-backs (Texture2D::ReadPixels) work on the CPU buffer. An RGBA8 target
/// keeps its texels at 8-bit precision: Blit and MarkModified clamp them to 0..1 and round them to 1/255.
class RenderTexture : public Texture {
public:
    /// A target of `width` × `height` texels (sizes below 1 become 1); `depthBits` 0, 16, 24 or 32.
    RenderTexture(int width, int height, TextureFormat format = TextureFormat::RGBAFloat, int depthBits = 24);
    ~RenderTexture() override;

    int Width() const override { return _width; }
    int Height() const override { return _height; }
    TextureFormat Format() const override { return _format; }
    /// Bits of the depth buffer the graphics backend gives the target.
    int DepthBits() const { return _depthBits; }

    /// Allocates the buffer, cleared to (0, 0, 0, 0); does nothing when it exists. Using the target creates it.
    void Create();
    /// Frees the buffer (the texels are lost; the next use creates a cleared one). Clears Active() if it is this.
    void Release();
    /// Whether the buffer exists.
    bool IsCreated() const { return !_pixels.empty(); }

    /// The mutable CPU texels (GetPixels() order, Width() * Height() of them); call MarkModified() after writing.
    Color* Pixels();
    /// Publishes writes through Pixels(): bumps Version() (and brings RGBA8 texels to 8-bit precision).
    void MarkModified();
    /// As MarkModified, for writes to rows [firstRow, firstRow + rowCount) only (clipped to the target); the rows
    /// are remembered so the graphics copy refreshes only them.
    void MarkModified(int firstRow, int rowCount);
    /// The rows of the latest MarkModified(firstRow, rowCount): valid while `after` equals Version(); a copy
    /// brought up to date at Version() `since` then needs only rows [first, first + count).
    struct RowChange {
        uint64_t since = 0;
        uint64_t after = 0;
        int first = 0;
        int count = 0;
    };
    /// See RowChange.
    const RowChange& LastRowChange() const { return _rowChange; }
    /// A rectangle of texels: columns [x, x + width), rows [y, y + height).
    struct TexelRect {
        int x = 0, y = 0, width = 0, height = 0;
    };
    /// As MarkModified, for writes inside `rects` only (clipped to the target). The rectangles are remembered with
    /// those of the marks before them that nothing else came between, so a graphics copy refreshes only them even
    /// after several strokes.
    void MarkModified(std::span<const TexelRect> rects);
    /// The rectangles a copy brought up to date at Version() `version` lacks, into `out`; false when the copy needs
    /// everything (another change came between, or the copy is older than the remembered marks).
    bool DirtySince(uint64_t version, std::vector<TexelRect>& out) const;
    /// The texels for reading (created cleared if need be), GetPixels() order, without a copy.
    const Color* Texels() const;
    /// Fills the target with one colour.
    void Clear(Color color);

    Color GetPixel(int x, int y) const override;
    std::vector<Color> GetPixels() const override;

    /// The target that Texture2D::ReadPixels reads from (null: none). Not owning; a destroyed target is dropped.
    static RenderTexture* Active();
    /// Makes `target` the active one (null for none).
    static void SetActive(RenderTexture* target);

    /// Copies `source` into `destination`, scaling (by the source's filter mode) when the sizes differ.
    static void Blit(const Texture& source, RenderTexture& destination);

    /// A target for short-lived work (the caller gives it back with ReleaseTemporary); the engine owns it.
    static RenderTexture* GetTemporary(int width, int height, TextureFormat format = TextureFormat::RGBAFloat,
                                       int depthBits = 24);
    /// Gives back a target from GetTemporary; it is destroyed, so handles to it go stale.
    static void ReleaseTemporary(RenderTexture* target);
    /// Number of temporary targets handed out and not given back.
    static size_t TemporaryCount();
    /// Destroys every temporary target and clears the active one (engine reset).
    static void ResetAll();

private:
    void EnsureCreated() const;
    void Quantise();

    int _width;
    int _height;
    TextureFormat _format;
    int _depthBits;
    mutable std::vector<Color> _pixels;
    RowChange _rowChange;
    // The rectangles of the latest unbroken run of marks, each with the Version() it was marked over; the run is
    // valid while _dirtyAfter equals Version().
    struct DirtyRecord {
        TexelRect rect;
        uint64_t before;
    };
    std::vector<DirtyRecord> _dirty;
    uint64_t _dirtyAfter = 0;
    void Remember(std::span<const TexelRect> rects, uint64_t before);
};

} // namespace eng
