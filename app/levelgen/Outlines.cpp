/*
 * Decides whether a point of the plane lies inside a shape picked by name. The shapes are plain
 * yes-or-no tests, mostly put together from discs, boxes, polygons and strokes: parts are joined
 * with "or", and holes are cut with "and not". They are drawn with y upwards, roughly within -1 to
 * 1 on both axes. NamedOutline looks the test up in a constant table and hands it to the caller;
 * LevelWriter samples it on a grid reaching 1.3 each way and blurs the result. Nothing here
 * changes after the table is built, so calls may come in any order.
 */
#include "Outlines.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace levelgen {

using eng::Vector2;

namespace {

constexpr float Pi = 3.14159265358979f;

bool Disc(Vector2 p, Vector2 c, float r) {
    return (p - c).SqrMagnitude() <= r * r;
}

bool Box(Vector2 p, Vector2 lo, Vector2 hi) {
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y;
}

// Distance from p to the segment a-b.
float SegmentDistance(Vector2 p, Vector2 a, Vector2 b) {
    const Vector2 ab = b - a;
    // The floor on the divisor covers a segment whose ends coincide: t becomes 0 and the result is
    // the distance to a.
    const float t = std::clamp(Vector2::Dot(p - a, ab) / std::max(1e-9f, ab.SqrMagnitude()), 0.0f, 1.0f);
    return (p - (a + ab * t)).Magnitude();
}

// Whether p lies inside the polygon (even-odd rule).
bool Polygon(Vector2 p, const std::vector<Vector2>& corners) {
    bool in = false;
    // j trails i by one and starts at the last corner, so the closing edge is tested too and
    // corner lists need not repeat their first point.
    for (size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i++) {
        const Vector2 a = corners[i], b = corners[j];
        // The first test passes only when the edge's ends lie on different sides of p's height, so
        // b.y - a.y cannot be zero in the division.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
    }
    return in;
}

// Strokes of a given width along polylines: how letters and digits are drawn.
bool Strokes(Vector2 p, const std::vector<std::vector<Vector2>>& lines, float width) {
    // Measuring the distance to each segment gives strokes round ends and round joins, reaching
    // half the width past the last point.
    for (const auto& line : lines)
        for (size_t i = 0; i + 1 < line.size(); ++i)
            if (SegmentDistance(p, line[i], line[i + 1]) <= width * 0.5f) return true;
    return false;
}

// Points along an arc of a circle, for strokes that bend.
std::vector<Vector2> ArcPoints(Vector2 c, float r, float fromDeg, float toDeg, int steps = 16) {
    std::vector<Vector2> out;
    for (int i = 0; i <= steps; ++i) {
        // Angles run anticlockwise from +x; a toDeg below fromDeg walks the arc clockwise. Both
        // ends are included, giving steps + 1 points.
        const float a = (fromDeg + (toDeg - fromDeg) * static_cast<float>(i) / static_cast<float>(steps)) * Pi / 180;
        out.emplace_back(c.x + r * std::cos(a), c.y + r * std::sin(a));
    }
    return out;
}

bool Star(Vector2 p) {
    // Five points, one straight up: the radius swings between the tips and the notches.
    const float r = p.Magnitude();
    if (r < 1e-6f) return true;
    const float angle = std::atan2(p.y, p.x) - Pi * 0.5f;
    // The wave is 1 at a tip (radius 1) and 0 at a notch 36 degrees away (radius 0.45). Squaring
    // it sharpens the tips: half-way, at 18 degrees, the radius is 0.45 + 0.55 * 0.25, about 0.59.
    const float wave = 0.5f + 0.5f * std::cos(5.0f * angle);
    return r <= 0.45f + 0.55f * wave * wave;
}

bool Heart(Vector2 p) {
    // Scales and shifts the curve to fit the plane: at x = 0 it holds for y from -1 to 1, which is
    // p.y from -1 up to about 0.74, the dip between the lobes.
    const float x = p.x * 1.15f, y = p.y * 1.15f + 0.15f;
    const float a = x * x + y * y - 1.0f;
    return a * a * a - x * x * y * y * y <= 0.0f;
}

bool LetterT(Vector2 p) {
    return Box(p, {-0.9f, 0.45f}, {0.9f, 0.95f}) || Box(p, {-0.27f, -0.95f}, {0.27f, 0.5f});
}

bool Smile(Vector2 p) {
    if (Disc(p, {-0.42f, 0.38f}, 0.22f) || Disc(p, {0.42f, 0.38f}, 0.22f)) return true;
    const float r = (p - Vector2(0.0f, 0.15f)).Magnitude();
    // The mouth is the lower part of a ring round (0, 0.15), cut off level at -0.05 to stay clear
    // of the eyes.
    return p.y < -0.05f && r >= 0.58f && r <= 0.92f;
}

bool Moon(Vector2 p) {
    return Disc(p, {0.0f, 0.0f}, 0.95f) && !Disc(p, {0.45f, 0.2f}, 0.78f);
}

bool Fish(Vector2 p) {
    // A lens-shaped body, a forked tail and an eye left open.
    const bool body = Disc(p, {-0.1f, -0.55f}, 1.0f) && Disc(p, {-0.1f, 0.55f}, 1.0f) && p.x > -0.95f;
    // On the axis the body ends near x = 0.73, so a tail starting at 0.55 overlaps it and leaves
    // no gap.
    const bool tail = Polygon(p, {{0.55f, 0.0f}, {1.0f, 0.5f}, {0.98f, -0.5f}});
    return (body || tail) && !Disc(p, {-0.5f, 0.1f}, 0.1f);
}

bool Cat(Vector2 p) {
    const bool head = Disc(p, {0.0f, -0.12f}, 0.78f);
    const bool ears = Polygon(p, {{-0.78f, 0.2f}, {-0.7f, 0.95f}, {-0.2f, 0.55f}}) ||
                      Polygon(p, {{0.78f, 0.2f}, {0.7f, 0.95f}, {0.2f, 0.55f}});
    const bool eyes = Disc(p, {-0.3f, 0.0f}, 0.13f) || Disc(p, {0.3f, 0.0f}, 0.13f);
    const bool nose = Polygon(p, {{-0.1f, -0.22f}, {0.1f, -0.22f}, {0.0f, -0.34f}});
    // Eyes and nose are cut from the joined head and ears, so they stay open whichever part covers
    // them.
    return (head || ears) && !eyes && !nose;
}

bool Crown(Vector2 p) {
    return Polygon(p, {{-0.95f, -0.6f},
                       {0.95f, -0.6f},
                       {0.95f, 0.75f},
                       {0.48f, 0.1f},
                       {0.0f, 0.9f},
                       {-0.48f, 0.1f},
                       {-0.95f, 0.75f}}) ||
           Box(p, {-0.95f, -0.85f}, {0.95f, -0.6f});
}

bool House(Vector2 p) {
    const bool walls = Box(p, {-0.7f, -0.9f}, {0.7f, 0.15f});
    const bool roof = Polygon(p, {{-0.95f, 0.1f}, {0.0f, 0.95f}, {0.95f, 0.1f}});
    const bool door = Box(p, {-0.16f, -0.9f}, {0.16f, -0.35f});
    return (walls || roof) && !door;
}

bool Drop(Vector2 p) {
    // At y = -0.05 the disc is about 0.567 wide to each side, so the triangle's corners at 0.56
    // sit just inside it. Change the radius and these corners together.
    return Disc(p, {0.0f, -0.3f}, 0.62f) || Polygon(p, {{-0.56f, -0.05f}, {0.0f, 0.98f}, {0.56f, -0.05f}});
}

bool Bolt(Vector2 p) {
    return Polygon(p, {{0.2f, 0.98f},
                       {-0.55f, -0.05f},
                       {-0.05f, -0.05f},
                       {-0.25f, -0.98f},
                       {0.55f, 0.15f},
                       {0.05f, 0.15f},
                       {0.45f, 0.98f}});
}

bool Tree(Vector2 p) {
    return Polygon(p, {{-0.85f, -0.45f}, {0.0f, 0.98f}, {0.85f, -0.45f}}) || Box(p, {-0.18f, -0.95f}, {0.18f, -0.4f});
}

bool Flower(Vector2 p) {
    for (int k = 0; k < 5; ++k) {
        const float a = Pi * 0.5f + 2.0f * Pi * static_cast<float>(k) / 5.0f;
        // Petals reach in to 0.52 - 0.36 = 0.16 from the middle. The hole is the same for all
        // petals, so the first hit settles the answer.
        if (Disc(p, {0.52f * std::cos(a), 0.52f * std::sin(a)}, 0.36f)) return !Disc(p, {0, 0}, 0.16f);
    }
    // Neighbouring petals meet only from about 0.23 outwards; this disc fills the wedges between
    // them nearer the middle.
    return Disc(p, {0, 0}, 0.3f) && !Disc(p, {0, 0}, 0.16f);
}

bool Arrow(Vector2 p) {
    return Polygon(
        p, {{-0.95f, -0.2f}, {0.2f, -0.2f}, {0.2f, -0.6f}, {0.95f, 0.0f}, {0.2f, 0.6f}, {0.2f, 0.2f}, {-0.95f, 0.2f}});
}

bool Bell(Vector2 p) {
    return Polygon(p, {{-0.8f, -0.6f}, {-0.55f, 0.3f}, {-0.3f, 0.7f}, {0.3f, 0.7f}, {0.55f, 0.3f}, {0.8f, -0.6f}}) ||
           Disc(p, {0.0f, -0.72f}, 0.18f) || Disc(p, {0.0f, 0.78f}, 0.14f);
}

bool Anchor(Vector2 p) {
    // The arc from 200 to 340 degrees passes through 270, so it bends downwards and meets the foot
    // of the shank.
    return Strokes(
               p,
               {{{0.0f, 0.7f}, {0.0f, -0.85f}}, {{-0.4f, 0.4f}, {0.4f, 0.4f}}, ArcPoints({0, -0.2f}, 0.7f, 200, 340)},
               0.2f) ||
           (Disc(p, {0.0f, 0.82f}, 0.16f) && !Disc(p, {0.0f, 0.82f}, 0.07f));
}

bool LetterA(Vector2 p) {
    return Strokes(p, {{{-0.75f, -0.9f}, {0.0f, 0.9f}, {0.75f, -0.9f}}, {{-0.42f, -0.15f}, {0.42f, -0.15f}}}, 0.32f);
}

bool LetterS(Vector2 p) {
    // The upper bowl opens to the right, the lower one to the left, joined in the middle.
    std::vector<Vector2> line = ArcPoints({0.0f, 0.45f}, 0.42f, 20, 270, 20);
    // Starts where the upper bowl ends, at about (0, 0.03), and runs clockwise; moving either
    // centre or radius alone would put a kink in the joint.
    const std::vector<Vector2> lower = ArcPoints({0.0f, -0.39f}, 0.42f, 90, -160, 20);
    line.insert(line.end(), lower.begin(), lower.end());
    return Strokes(p, {line}, 0.3f);
}

bool LetterV(Vector2 p) {
    return Strokes(p, {{{-0.8f, 0.9f}, {0.0f, -0.85f}, {0.8f, 0.9f}}}, 0.34f);
}

bool Digit2(Vector2 p) {
    // Runs clockwise over the top from the left to the lower right; the two points added next make
    // the slanting stroke and the base.
    std::vector<Vector2> line = ArcPoints({0.0f, 0.4f}, 0.5f, 160, -40, 16);
    line.push_back({-0.62f, -0.85f});
    line.push_back({0.66f, -0.85f});
    return Strokes(p, {line}, 0.3f);
}

bool Digit7(Vector2 p) {
    return Strokes(p, {{{-0.66f, 0.82f}, {0.66f, 0.82f}, {-0.1f, -0.9f}}}, 0.32f);
}

bool Digit8(Vector2 p) {
    // Each hole is cut from its own ring only, so the rings may overlap near the waist but must
    // not reach into each other's hole.
    const bool top = Disc(p, {0.0f, 0.45f}, 0.46f) && !Disc(p, {0.0f, 0.45f}, 0.18f);
    const bool bottom = Disc(p, {0.0f, -0.42f}, 0.55f) && !Disc(p, {0.0f, -0.42f}, 0.24f);
    return top || bottom;
}

bool Note(Vector2 p) {
    return Disc(p, {-0.35f, -0.6f}, 0.33f) || Box(p, {-0.08f, -0.6f}, {0.1f, 0.9f}) ||
           Polygon(p, {{0.1f, 0.9f}, {0.65f, 0.5f}, {0.65f, 0.25f}, {0.1f, 0.6f}});
}

bool Key(Vector2 p) {
    const bool ring = Disc(p, {-0.5f, 0.0f}, 0.45f) && !Disc(p, {-0.5f, 0.0f}, 0.2f);
    // The shaft starts at -0.1, inside the ring's outer edge at -0.05 but clear of its hole, which
    // ends at -0.3.
    return ring || Box(p, {-0.1f, -0.1f}, {0.95f, 0.1f}) || Box(p, {0.55f, -0.4f}, {0.7f, 0.0f}) ||
           Box(p, {0.8f, -0.35f}, {0.95f, 0.0f});
}

bool Band(Vector2 p) {
    // Has no limit in x; LevelWriter's sampling grid ends it at 1.3 either way.
    return std::abs(p.y) <= 0.45f;
}

bool Wave(Vector2 p) {
    // The thickness is measured along y, so the band looks thinner where it slopes. One full wave
    // takes 4/3 units of x.
    return std::abs(p.y - 0.35f * std::sin(p.x * Pi * 1.5f)) <= 0.28f;
}

const std::vector<std::pair<std::string, bool (*)(Vector2)>>& Table() {
    // Built on the first call and then shared. Names match exactly, case included.
    static const std::vector<std::pair<std::string, bool (*)(Vector2)>> table = {
        {"star", Star},     {"heart", Heart}, {"letter", LetterT}, {"face", Smile},    {"moon", Moon}, {"fish", Fish},
        {"cat", Cat},       {"crown", Crown}, {"house", House},    {"drop", Drop},     {"bolt", Bolt}, {"tree", Tree},
        {"flower", Flower}, {"arrow", Arrow}, {"bell", Bell},      {"anchor", Anchor}, {"A", LetterA}, {"S", LetterS},
        {"V", LetterV},     {"2", Digit2},    {"7", Digit7},       {"8", Digit8},      {"note", Note}, {"key", Key},
        {"band", Band},     {"wave", Wave},
    };
    return table;
}

} // namespace

Outline NamedOutline(const std::string& name, bool* known) {
    for (const auto& [n, inside] : Table())
        if (n == name) {
            if (known) *known = true;
            return {n, inside};
        }
    if (known) *known = false;
    // An unknown name still gets a callable test, one that holds no point; the flag is what tells
    // it from a real outline, and LevelWriter stops on it.
    return {name, [](Vector2) { return false; }};
}

std::vector<std::string> OutlineNames() {
    std::vector<std::string> names;
    for (const auto& entry : Table())
        names.push_back(entry.first);
    return names;
}

} // namespace levelgen
