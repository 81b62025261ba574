/*
 * Draws small pictures by formula instead of from image data. Each public method turns a size into
 * proportions and hands Draw a function from a pixel's centre to its colour. That function
 * measures signed distances to simple shapes, combines them with min for a union or max for a cut,
 * and lets Cover turn the result into alpha. No state is kept between calls, so a size gives the
 * same pixels each time.
 */
#include "PictureSynth.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "math/Color.h"

namespace picturegen {

namespace {

using eng::Color;

// Coverage of a shape from the signed distance (pixels, negative inside) at a pixel's centre.
float Cover(float distance) {
    // The edge ramp is one pixel wide: distance -0.5 gives 1, 0 gives 0.5 and 0.5 gives 0.
    // Distances must therefore be in pixels, not in shares of the size.
    return std::clamp(0.5f - distance, 0.0f, 1.0f);
}

float Circle(float x, float y, float cx, float cy, float r) {
    return std::hypot(x - cx, y - cy) - r;
}

// The point is projected onto the segment from a to b, and clamping h to 0..1 rounds the ends. The
// two ends must differ, or the division is 0/0.
float Capsule(float x, float y, float ax, float ay, float bx, float by, float r) {
    const float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
    const float h = std::clamp((px * dx + py * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
    return std::hypot(px - dx * h, py - dy * h) - r;
}

// hw and hh are half extents that already include the corner radius r, so r should not exceed the
// smaller one.
float RoundedBox(float x, float y, float cx, float cy, float hw, float hh, float r) {
    const float qx = std::fabs(x - cx) - hw + r, qy = std::fabs(y - cy) - hh + r;
    return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - r;
}

std::unique_ptr<eng::Texture2D> Draw(int size, const std::function<Color(float x, float y)>& pixel) {
    auto picture = std::make_unique<eng::Texture2D>(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            picture->SetPixel(x, y, pixel(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f));
    return picture;
}

} // namespace

std::unique_ptr<eng::Texture2D> PictureSynth::Ring(int size) {
    const float c = static_cast<float>(size) * 0.5f, r = c - 2.0f, width = static_cast<float>(size) * 0.05f;
    return Draw(size, [=](float x, float y) {
        const float d = Circle(x, y, c, c, r);
        // Folding the distance about the band's middle gives an outline lying wholly inside the
        // disc: at size 128 it runs from radius 55.6 to 62.
        const float ring = Cover(std::fabs(d + width * 0.5f) - width * 0.5f);
        const float fill = Cover(d) * 0.18f;
        return Color(1, 1, 1, std::max(ring, fill));
    });
}

std::unique_ptr<eng::Texture2D> PictureSynth::Knob(int size) {
    const float c = static_cast<float>(size) * 0.5f, r = c - 2.0f;
    return Draw(size, [=](float x, float y) {
        const float d = Circle(x, y, c, c, r);
        const float shade = 0.82f + 0.18f * std::clamp(-d / r, 0.0f, 1.0f);
        return Color(shade, shade, shade, Cover(d));
    });
}

std::unique_ptr<eng::Texture2D> PictureSynth::SoftDot(int size) {
    const float c = static_cast<float>(size) * 0.5f;
    return Draw(size, [=](float x, float y) {
        const float u = std::clamp(std::hypot(x - c, y - c) / c, 0.0f, 1.0f);
        const float a = 1.0f - u * u * (3.0f - 2.0f * u); // smooth fall-off to zero at the edge
        return Color(1, 1, 1, a);
    });
}

std::unique_ptr<eng::Texture2D> PictureSynth::Finger(int size) {
    const float s = static_cast<float>(size) / 96.0f, outline = 3.0f * s;
    return Draw(size, [=](float x, float y) {
        // Row 0 is the bottom: the finger points up, the palm sits below it.
        const float finger = Capsule(x, y, 44 * s, 50 * s, 44 * s, 84 * s, 10 * s);
        const float palm = RoundedBox(x, y, 52 * s, 30 * s, 22 * s, 24 * s, 12 * s);
        const float thumb = Capsule(x, y, 30 * s, 36 * s, 22 * s, 52 * s, 7 * s);
        // Joining the parts before the outline is cut makes the dark rim follow the whole hand,
        // not each part.
        const float d = std::min({finger, palm, thumb});
        const float body = Cover(d + outline);
        const float edge = Cover(d);
        const float shade = body > 0.0f ? 1.0f * body + 0.15f * (1.0f - body) : 0.15f;
        return Color(shade, shade, shade, edge);
    });
}

std::unique_ptr<eng::Texture2D> PictureSynth::Gear(int size) {
    const float c = static_cast<float>(size) * 0.5f;
    return Draw(size, [=](float x, float y) {
        const float angle = std::atan2(y - c, x - c);
        const float teeth = std::clamp(std::cos(angle * 8.0f) * 3.0f, -1.0f, 1.0f); // flat-topped teeth
        // The radius swings between 0.64 and 0.92 of c, which is about 20.5 to 29.4 pixels at size
        // 64.
        const float outer = c * (0.78f + 0.14f * teeth);
        const float r = std::hypot(x - c, y - c);
        const float d = std::max(r - outer, c * 0.3f - r); // the gear minus its hole
        return Color(1, 1, 1, Cover(d));
    });
}

std::unique_ptr<eng::Texture2D> PictureSynth::Coin(int size) {
    const float c = static_cast<float>(size) * 0.5f, r = c - 1.5f;
    return Draw(size, [=](float x, float y) {
        const float d = Circle(x, y, c, c, r);
        // The dark band sits inside the edge, between 0.16 and 0.28 of r deep: 3.6 to 6.3 pixels
        // at size 48.
        const float rim = Cover(std::fabs(d + r * 0.22f) - r * 0.06f);
        // Row 0 is the bottom, so the light grows toward the upper left.
        const float light = std::clamp(0.5f + ((x - c) - (y - c)) / (-2.0f * r), 0.0f, 1.0f);
        Color gold(1.0f, 0.78f + 0.12f * light, 0.18f + 0.2f * light, Cover(d));
        Color dark(0.78f, 0.52f, 0.08f, Cover(d));
        return Color::Lerp(gold, dark, rim);
    });
}

std::unique_ptr<eng::Texture2D> PictureSynth::Confetti(int size) {
    const float c = static_cast<float>(size) * 0.5f;
    return Draw(size, [=](float x, float y) {
        return Color(1, 1, 1, Cover(RoundedBox(x, y, c, c, c - 1.0f, c * 0.55f, c * 0.3f)));
    });
}

} // namespace picturegen
