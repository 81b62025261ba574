// Checks the screenshot of the smoke scene (Assets/Scenes/SmokeTest.json, drawn in a 1280 x 720 window): the
// fill bar is filled over its left half only, the text left pixels in its rectangle, and the sphere is a lit,
// displaced shape rather than a flat disc. The layout numbers below are the scene's.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stb/stb_image.h>
#include <string>
#include <vector>

namespace {

constexpr int Width = 1280, Height = 720;

// Screen rectangles with the origin at the bottom-left, as the scene places them.
struct Box {
    int x0, y0, x1, y1;
};
constexpr Box BarLeftHalf{350, 45, 630, 85}; // the bar spans x 340..940, y 40..90; filled to x 640
constexpr Box BarRightHalf{650, 45, 930, 85};
constexpr Box TextBox{40, 600, 700, 700};       // the text's rectangle
constexpr int BarR = 230, BarG = 51, BarB = 26; // the bar's colour (0.9, 0.2, 0.1)
constexpr int SphereSearchRadius = 255;         // stays clear of the bar below the sphere

struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
    // y counts from the bottom, like the scene's coordinates.
    const unsigned char* At(int x, int y) const {
        return &rgba[(static_cast<size_t>(height - 1 - y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
    }
};

int failures = 0;

void Check(bool ok, const std::string& what) {
    std::printf("%s %s\n", ok ? "ok  " : "FAIL", what.c_str());
    if (!ok) ++failures;
}

bool NearBarColour(const unsigned char* p) {
    return std::abs(p[0] - BarR) < 16 && std::abs(p[1] - BarG) < 16 && std::abs(p[2] - BarB) < 16;
}

// The sphere's material is orange; the sky is blue to pale blue, so red well above blue means sphere.
bool IsSphere(const unsigned char* p) {
    return p[0] - p[2] > 40 && p[0] > 60;
}

bool IsTextColour(const unsigned char* p) {
    return p[0] > 190 && p[1] > 160 && p[2] < 110;
}

double ShareInBox(const Picture& pic, const Box& box, bool (*test)(const unsigned char*)) {
    int hits = 0, total = 0;
    for (int y = box.y0; y < box.y1; ++y)
        for (int x = box.x0; x < box.x1; ++x, ++total)
            if (test(pic.At(x, y))) ++hits;
    return total ? static_cast<double>(hits) / total : 0.0;
}

void CheckBar(const Picture& pic) {
    const double left = ShareInBox(pic, BarLeftHalf, NearBarColour);
    const double right = ShareInBox(pic, BarRightHalf, NearBarColour);
    char text[160];
    std::snprintf(text, sizeof text, "fill bar: left half in the bar's colour (%.0f%% of it, want >= 95%%)",
                  left * 100);
    Check(left >= 0.95, text);
    std::snprintf(text, sizeof text, "fill bar: right half not filled (%.0f%% in the bar's colour, want <= 2%%)",
                  right * 100);
    Check(right <= 0.02, text);
}

void CheckText(const Picture& pic) {
    const double share = ShareInBox(pic, TextBox, IsTextColour);
    char text[160];
    std::snprintf(text, sizeof text, "text: glyph pixels in the text's rectangle (%.1f%% of it, want 1%%..60%%)",
                  share * 100);
    Check(share >= 0.01 && share <= 0.6, text);
}

void CheckSphere(const Picture& pic) {
    const int cx0 = Width / 2, cy0 = Height / 2;
    double sx = 0, sy = 0;
    int count = 0;
    for (int y = cy0 - SphereSearchRadius; y <= cy0 + SphereSearchRadius; ++y)
        for (int x = cx0 - SphereSearchRadius; x <= cx0 + SphereSearchRadius; ++x)
            if ((x - cx0) * (x - cx0) + (y - cy0) * (y - cy0) <= SphereSearchRadius * SphereSearchRadius &&
                IsSphere(pic.At(x, y))) {
                sx += x;
                sy += y;
                ++count;
            }
    char text[200];
    std::snprintf(text, sizeof text, "sphere: drawn in the middle (%d pixels, want > 40000)", count);
    Check(count > 40000, text);
    if (count <= 40000) return;
    const double cx = sx / count, cy = sy / count;

    // The silhouette's distance from the centre at evenly spaced angles: a plain disc gives the same everywhere.
    std::vector<double> radii;
    for (int a = 0; a < 72; ++a) {
        const double angle = a * 2.0 * M_PI / 72.0;
        double edge = 0;
        for (double r = 0; r < SphereSearchRadius; r += 1.0) {
            const int x = static_cast<int>(std::lround(cx + r * std::cos(angle)));
            const int y = static_cast<int>(std::lround(cy + r * std::sin(angle)));
            if (x < 0 || y < 0 || x >= Width || y >= Height) break;
            if (IsSphere(pic.At(x, y))) edge = r;
        }
        radii.push_back(edge);
    }
    const auto [lo, hi] = std::minmax_element(radii.begin(), radii.end());
    std::snprintf(text, sizeof text,
                  "sphere: silhouette radius varies with the angle (%.0f..%.0f px, want a spread "
                  "> 10 px)",
                  *lo, *hi);
    Check(*hi - *lo > 10.0, text);

    // Lit: brightness across the sphere varies, dark away from the light and bright towards it.
    double sum = 0, sumSq = 0;
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x) {
            const unsigned char* p = pic.At(x, y);
            if ((x - cx) * (x - cx) + (y - cy) * (y - cy) > SphereSearchRadius * SphereSearchRadius || !IsSphere(p))
                continue;
            const double l = 0.3 * p[0] + 0.59 * p[1] + 0.11 * p[2];
            sum += l;
            sumSq += l * l;
        }
    const double mean = sum / count, spread = std::sqrt(std::max(0.0, sumSq / count - mean * mean));
    std::snprintf(text, sizeof text, "sphere: shading varies (brightness spread %.1f, want > 12)", spread);
    Check(spread > 12.0, text);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: check_screenshot FILE.png\n");
        return 2;
    }
    Picture pic;
    int channels = 0;
    unsigned char* data = stbi_load(argv[1], &pic.width, &pic.height, &channels, 4);
    if (!data) {
        std::fprintf(stderr, "check_screenshot: cannot read %s: %s\n", argv[1], stbi_failure_reason());
        return 1;
    }
    pic.rgba.assign(data, data + static_cast<size_t>(pic.width) * static_cast<size_t>(pic.height) * 4);
    stbi_image_free(data);
    if (pic.width != Width || pic.height != Height) {
        std::fprintf(stderr, "check_screenshot: %s is %d x %d, the smoke scene is laid out for %d x %d\n", argv[1],
                     pic.width, pic.height, Width, Height);
        return 1;
    }
    CheckBar(pic);
    CheckText(pic);
    CheckSphere(pic);
    std::printf("%s\n", failures ? "check_screenshot: the picture is not right" : "check_screenshot: all good");
    return failures ? 1 : 0;
}
