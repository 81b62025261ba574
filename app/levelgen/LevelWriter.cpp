#include "LevelWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <system_error>

#include "Outlines.h"
#include "math/Color.h"
#include "math/MathF.h"
#include "math/Quaternion.h"
#include "mesh/Mesh.h"
#include "render/Texture2D.h"
#include "surface/ReferenceCheck.h"
#include "surface/ReferenceSurface.h"

namespace levelgen {

using eng::Vector2;
using eng::Vector3;

namespace {

std::string Number(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.4g", std::abs(value) < 5e-5f ? 0.0f : value);
    return text;
}

std::string Triple(Vector3 v) {
    return "[" + Number(v.x) + ", " + Number(v.y) + ", " + Number(v.z) + "]";
}

// How far a deformation level's model takes the paint colour where its relief is full height.
constexpr float ReliefTint = 0.6f;

float SmoothStep(float a, float b, float v) {
    const float t = eng::math::Clamp01((v - a) / (b - a));
    return t * t * (3.0f - 2.0f * t);
}

// A rotation whose up is `up` and whose forward is as near to `forward` as that allows.
eng::Quaternion Standing(Vector3 up, Vector3 forward) {
    Vector3 f = forward - up * Vector3::Dot(forward, up);
    if (f.SqrMagnitude() < 1e-6f) f = Vector3(0, 0, 1) - up * up.z;
    if (f.SqrMagnitude() < 1e-6f) f = Vector3(1, 0, 0);
    return eng::Quaternion::LookRotation(f.Normalized(), up);
}

// The outline as a smooth field over the plane: 1 well inside, 0 well outside, rising over about `blurX` and
// `blurY` plane units across the edge.
class SoftOutline {
public:
    SoftOutline(const Outline& outline, float blurX, float blurY) : _values(N * N) {
        for (int y = 0; y < N; ++y)
            for (int x = 0; x < N; ++x)
                _values[static_cast<size_t>(y * N + x)] = outline.inside(Centre(x, y)) ? 1.0f : 0.0f;
        // Three box passes along each axis come close to a Gaussian.
        for (int pass = 0; pass < 3; ++pass) {
            Blur(static_cast<int>(std::lround(blurX / Cell / 3.0f)), 1, N);
            Blur(static_cast<int>(std::lround(blurY / Cell / 3.0f)), N, 1);
        }
    }
    float At(Vector2 p) const {
        const float fx = (p.x + Extent) / Cell - 0.5f, fy = (p.y + Extent) / Cell - 0.5f;
        if (!(fx >= 0.0f && fy >= 0.0f && fx < N - 1 && fy < N - 1)) return 0.0f;
        const int x = static_cast<int>(fx), y = static_cast<int>(fy);
        const float tx = fx - static_cast<float>(x), ty = fy - static_cast<float>(y);
        auto v = [&](int i, int j) { return _values[static_cast<size_t>(j * N + i)]; };
        return (v(x, y) * (1 - tx) + v(x + 1, y) * tx) * (1 - ty) +
               (v(x, y + 1) * (1 - tx) + v(x + 1, y + 1) * tx) * ty;
    }

private:
    static constexpr int N = 400;
    static constexpr float Extent = 1.3f;
    static constexpr float Cell = 2.0f * Extent / N;
    static Vector2 Centre(int x, int y) {
        return Vector2((static_cast<float>(x) + 0.5f) * Cell - Extent, (static_cast<float>(y) + 0.5f) * Cell - Extent);
    }
    // A running-sum box blur of radius r along lines: `step` between neighbours, `lineStep` between lines.
    void Blur(int r, int step, int lineStep) {
        if (r <= 0) return;
        std::vector<float> line(N);
        for (int l = 0; l < N; ++l) {
            for (int i = 0; i < N; ++i)
                line[static_cast<size_t>(i)] = _values[static_cast<size_t>(l * lineStep + i * step)];
            float sum = 0.0f;
            for (int i = -r; i <= r; ++i)
                sum += line[static_cast<size_t>(std::clamp(i, 0, N - 1))];
            for (int i = 0; i < N; ++i) {
                _values[static_cast<size_t>(l * lineStep + i * step)] = sum / static_cast<float>(2 * r + 1);
                sum += line[static_cast<size_t>(std::min(i + r + 1, N - 1))] -
                       line[static_cast<size_t>(std::max(i - r, 0))];
            }
        }
    }
    std::vector<float> _values;
};

// Where each texel of the model's texture lies on the model (world space, the model turned as in the level).
struct TexelMap {
    struct Texel {
        Vector3 position, normal;
        bool covered = false; // a triangle covers the texel's centre
        bool filled = false;  // covered, or filled in from covered neighbours
    };
    int width, height;
    std::vector<Texel> texels;

    TexelMap(const eng::Mesh& mesh, eng::Quaternion turn, int w, int h)
        : width(w), height(h), texels(static_cast<size_t>(w * h)) {
        const auto& p = mesh.Vertices();
        const auto& n = mesh.Normals();
        const auto& uv = mesh.UVs();
        const auto& t = mesh.Triangles();
        for (size_t k = 0; k + 2 < t.size(); k += 3) {
            const int a = t[k], b = t[k + 1], c = t[k + 2];
            const Vector2 ta(uv[a].x * w - 0.5f, uv[a].y * h - 0.5f), tb(uv[b].x * w - 0.5f, uv[b].y * h - 0.5f),
                tc(uv[c].x * w - 0.5f, uv[c].y * h - 0.5f);
            const float area = (tb.x - ta.x) * (tc.y - ta.y) - (tc.x - ta.x) * (tb.y - ta.y);
            if (std::abs(area) < 1e-12f) continue;
            const int x0 = std::max(0, static_cast<int>(std::floor(std::min({ta.x, tb.x, tc.x}))));
            const int x1 = std::min(w - 1, static_cast<int>(std::ceil(std::max({ta.x, tb.x, tc.x}))));
            const int y0 = std::max(0, static_cast<int>(std::floor(std::min({ta.y, tb.y, tc.y}))));
            const int y1 = std::min(h - 1, static_cast<int>(std::ceil(std::max({ta.y, tb.y, tc.y}))));
            for (int y = y0; y <= y1; ++y)
                for (int x = x0; x <= x1; ++x) {
                    const float px = static_cast<float>(x), py = static_cast<float>(y);
                    const float wa = ((tb.x - px) * (tc.y - py) - (tc.x - px) * (tb.y - py)) / area;
                    const float wb = ((tc.x - px) * (ta.y - py) - (ta.x - px) * (tc.y - py)) / area;
                    const float wc = 1.0f - wa - wb;
                    if (wa < -1e-4f || wb < -1e-4f || wc < -1e-4f) continue;
                    Texel& texel = texels[static_cast<size_t>(y * w + x)];
                    texel.position = turn * (p[a] * wa + p[b] * wb + p[c] * wc);
                    texel.normal = (turn * (n[a] * wa + n[b] * wb + n[c] * wc)).Normalized();
                    texel.covered = texel.filled = true;
                }
        }
        // Texels just outside the islands take their neighbours' place, so bilinear reads at an island's edge
        // see the island's own values.
        for (int pass = 0; pass < 4; ++pass) {
            std::vector<Texel> next = texels;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    Texel& out = next[static_cast<size_t>(y * w + x)];
                    if (out.filled) continue;
                    Vector3 sumP, sumN;
                    int count = 0;
                    for (int dy = -1; dy <= 1; ++dy)
                        for (int dx = -1; dx <= 1; ++dx) {
                            const int nx = x + dx, ny = y + dy;
                            if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
                            const Texel& in = texels[static_cast<size_t>(ny * w + nx)];
                            if (!in.filled) continue;
                            sumP += in.position;
                            sumN += in.normal;
                            ++count;
                        }
                    if (count == 0) continue;
                    out.position = sumP * (1.0f / static_cast<float>(count));
                    out.normal = sumN.Normalized();
                    out.filled = true;
                }
            texels = std::move(next);
        }
    }
};

} // namespace

bool LevelWriter::WriteText(const std::string& relative, const std::string& text) {
    const std::filesystem::path file = _assets / relative;
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    std::ofstream out(file, std::ios::binary);
    out << text;
    if (!out) {
        _error = relative + ": could not be written";
        return false;
    }
    _written.push_back(relative);
    return true;
}

bool LevelWriter::Write(const LevelRecipe& recipe) {
    const std::string base = "Levels/" + recipe.group + "/";
    const std::string levelFile = base + recipe.name + ".json";
    const std::string materialFile = base + recipe.name + ".material.json";
    const std::string guideFile = base + recipe.name + "_guide.png";
    const std::string reliefFile = base + recipe.name + "_relief.png";
    const std::string compareFile = base + recipe.name + "_compare.png";
    const bool deform = recipe.kind == LevelRecipe::Kind::Deform;
    auto fail = [&](const std::string& why) {
        _error = levelFile + ": " + why;
        return false;
    };

    std::string error;
    const std::unique_ptr<eng::Mesh> mesh = SurfaceDeformation::EvenMesh::Build(recipe.shape, error);
    if (!mesh) return fail("the model: " + error);
    bool known = false;
    const Outline outline = NamedOutline(recipe.outline, &known);
    if (!known) return fail("no outline is called \"" + recipe.outline + "\"");
    const eng::Quaternion turn = eng::Quaternion::Euler(recipe.euler);

    // The model's box, turned as it stands in the level.
    Vector3 lo(INFINITY, INFINITY, INFINITY), hi(-INFINITY, -INFINITY, -INFINITY);
    for (const Vector3& v : mesh->Vertices()) {
        lo = Vector3::Min(lo, turn * v);
        hi = Vector3::Max(hi, turn * v);
    }
    const Vector3 centre = (lo + hi) * 0.5f, half = (hi - lo) * 0.5f;
    const float meanRadius = (half.x + half.y + half.z) / 3.0f;

    // Where a point of the model lies in the outline's plane, and how strongly the outline shows there.
    const bool around = recipe.wrap == LevelRecipe::Wrap::Around;
    const Vector3 facing = recipe.facing.Normalized();
    const Vector3 right =
        Vector3::Cross(std::abs(facing.y) > 0.9f ? Vector3(0, 0, 1) : Vector3(0, 1, 0), facing).Normalized();
    const Vector3 up = Vector3::Cross(facing, right);
    const float reach = recipe.reach * eng::math::Deg2Rad;
    const float planeScale = around ? reach * meanRadius : recipe.fill * std::min(half.x, half.y);
    auto place = [&](Vector3 p, Vector3 n, float& weight) {
        if (!around) {
            weight = SmoothStep(0.05f, 0.35f, -n.z);
            return Vector2(p.x - centre.x, p.y - centre.y) * (1.0f / planeScale);
        }
        // An even-distance map round the facing direction: the angle from it becomes the distance from the
        // outline's middle, so the outline wraps round the model.
        const Vector3 d = (p - centre).Normalized();
        const float angle = std::acos(std::clamp(Vector3::Dot(d, facing), -1.0f, 1.0f));
        const Vector2 side(Vector3::Dot(d, right), Vector3::Dot(d, up));
        weight = 1.0f;
        const float length = side.Magnitude();
        if (length < 1e-6f) return Vector2(0.0f, 0.0f);
        return side * (angle / reach / length);
    };
    const float blur = std::max(1e-3f, recipe.softness) / planeScale;
    const SoftOutline soft(outline, blur, blur);
    // A paint level's relief rises over a flank twice as wide as the outline's own blur, so the feet climb it
    // smoothly while the outline stays as sharp as drawn.
    const std::unique_ptr<SoftOutline> flank =
        deform ? nullptr : std::make_unique<SoftOutline>(outline, 2 * blur, 2 * blur);

    const int w = TextureWidth, h = TextureHeight;
    const TexelMap map(*mesh, turn, w, h);
    eng::Texture2D relief(w, h), guide(w, h), compare(w, h);
    const eng::Color baseColor(recipe.color.x, recipe.color.y, recipe.color.z, 1.0f);
    const eng::Color paintColor(recipe.paintColor.x, recipe.paintColor.y, recipe.paintColor.z, 1.0f);
    int marked = 0;
    Vector3 markedSum;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const TexelMap::Texel& texel = map.texels[static_cast<size_t>(y * w + x)];
            float weight = 0.0f;
            const Vector2 at = texel.filled ? place(texel.position, texel.normal, weight) : Vector2();
            const float value = texel.filled ? soft.At(at) * weight : 0.0f;
            // Paint goes only inside the outline, so a paint level's relief starts there: from the outline (the
            // field's half-way line) it rises smoothly to full height, and outside it the points lie on the model.
            const float height = deform ? value
                                        : SmoothStep(0.5f, 0.75f, value) *
                                              SmoothStep(0.5f, 1.0f, texel.filled ? flank->At(at) * weight : 0.0f);
            relief.SetPixel(x, y, eng::Color(height, height, height, 1.0f));
            const bool in = !deform && texel.covered && value >= 0.5f;
            compare.SetPixel(x, y, eng::Color(1, 1, 1, in ? 1.0f : 0.0f));
            if (in) {
                ++marked;
                markedSum += texel.position;
            }
            // A faint check pattern shows the model's curvature; the region to paint is light and striped.
            const bool check = ((x / 8) + (y / 8)) % 2 == 0;
            eng::Color c = baseColor * (check ? 1.0f : 0.88f);
            if (in) c = ((x + y) / 4) % 2 == 0 ? eng::Color(1, 1, 1, 1) : eng::Color(0.93f, 0.93f, 0.85f, 1);
            // Where a relief rises, the model takes the world's paint colour, so the finished shape reads by its
            // colour as well as by its light.
            if (deform) c = c + (paintColor - c) * (ReliefTint * value);
            c.a = 1.0f;
            guide.SetPixel(x, y, c);
        }
    if (!deform && marked == 0) return fail("the outline marks no texel of the model");

    // The reference points the level will make at load, checked here as the validator checks them.
    const std::vector<Vector3> points = SurfaceDeformation::ReferenceSurface::PointsOf(*mesh, &relief, recipe.height);
    for (const std::string& problem : SurfaceDeformation::ReferenceCheck::Problems(mesh->Vertices(), points))
        return fail("the level " + problem);
    _vertices = mesh->VertexCount();
    _points = static_cast<int>(points.size());

    // The start point: the top of the model to deform (nearest the camera among the highest points); the middle
    // of the region to paint.
    Vector3 startAt, startUp(0, 1, 0);
    if (deform) {
        float best = INFINITY;
        const auto& v = mesh->Vertices();
        const auto& n = mesh->Normals();
        for (size_t i = 0; i < v.size(); ++i) {
            const Vector3 p = turn * v[i];
            if (p.y < hi.y - 0.01f * (hi.y - lo.y)) continue;
            if (p.z < best) {
                best = p.z;
                startAt = p;
                startUp = (turn * n[i]).Normalized();
            }
        }
    } else {
        const Vector3 middle = markedSum * (1.0f / static_cast<float>(marked));
        float best = INFINITY;
        for (int i = 0; i < w * h; ++i) {
            const TexelMap::Texel& texel = map.texels[static_cast<size_t>(i)];
            if (compare.GetPixels()[static_cast<size_t>(i)].a < 0.5f) continue;
            const float d = (texel.position - middle).SqrMagnitude();
            if (d < best) {
                best = d;
                startAt = texel.position;
                startUp = texel.normal;
            }
        }
    }
    const eng::Quaternion startRotation = Standing(startUp, deform ? Vector3(0, 0, 1) : Vector3(0, 1, 0));
    startAt = startAt + startUp * 0.02f;

    auto savePicture = [&](const eng::Texture2D& picture, const std::string& relative) {
        std::error_code ec;
        std::filesystem::create_directories((_assets / relative).parent_path(), ec);
        if (!picture.SavePNG(_assets / relative)) return fail(relative + " could not be written");
        _written.push_back(relative);
        return true;
    };
    if (!savePicture(guide, guideFile) || !savePicture(relief, reliefFile)) return false;
    if (!deform && !savePicture(compare, compareFile)) return false;

    std::ostringstream material;
    material << "{ \"shader\": \"surface\", \"color\": [1, 1, 1, 1], \"floats\": { \"_Glossiness\": 0.35 },\n"
             << "  \"colors\": { \"_PaintColor\": [" << Number(recipe.paintColor.x) << ", "
             << Number(recipe.paintColor.y) << ", " << Number(recipe.paintColor.z) << ", 1] },\n"
             << "  \"textures\": { \"_MainTex\": \"" << guideFile << "\" } }\n";
    if (!WriteText(materialFile, material.str())) return false;

    const std::string& n = recipe.name;
    const SurfaceDeformation::ShapeRecipe& shape = recipe.shape;
    std::ostringstream level;
    level << "{ \"objects\": [ { \"name\": \"" << n << "\",\n  \"components\": [\n";
    level << "    { \"type\": \"Level\", \"fields\": {\n"
          << "        \"targetModel\": { \"object\": \"" << n << "/Model\", \"component\": \"PaintableModel\" },\n"
          << "        \"targetTexture\": { \"object\": \"" << n << "/Model\", \"component\": \"PaintableTexture\" },\n"
          << "        \"progressHandler\": { \"object\": \"" << n << "\", \"component\": \""
          << (deform ? "SurfaceDeformation::DeformerProgressHandler" : "Kestrum::PaintProgressHandler") << "\" },\n"
          << "        \"deformableMesh\": { \"object\": \"" << n << "/Model\" },\n"
          << "        \"playerStartPoint\": { \"object\": \"" << n << "/Start\" },\n"
          << "        \"referencePoints\": [], \"toolScale\": " << Number(recipe.toolScale) << ",\n"
          << "        \"referenceSurface\": { \"object\": \"" << n
          << "/Model\", \"component\": \"SurfaceDeformation::ReferenceSurface\" } } },\n";
    if (deform)
        level << "    { \"type\": \"SurfaceDeformation::DeformerProgressHandler\", \"fields\": {\n"
              << "        \"hardTarget\": " << Number(recipe.hardTarget)
              << ", \"softTarget\": " << Number(recipe.softTarget) << ",\n"
              << "        \"deformableMesh\": { \"object\": \"" << n << "/Model\" } } } ],\n";
    else
        level << "    { \"type\": \"Kestrum::PaintProgressHandler\", \"fields\": {\n"
              << "        \"hardTarget\": " << Number(recipe.hardTarget)
              << ", \"softTarget\": " << Number(recipe.softTarget) << ",\n"
              << "        \"meshRenderer\": { \"object\": \"" << n << "/Model\", \"component\": \"MeshRenderer\" },\n"
              << "        \"comparisonTexture\": { \"asset\": \"" << compareFile << "\" } } } ],\n";
    level
        << "  \"children\": [\n"
        << "    { \"name\": \"Model\", \"layer\": 8, \"transform\": { \"euler\": " << Triple(recipe.euler)
        << " },\n      \"components\": [\n"
        << "        { \"type\": \"MeshFilter\" },\n"
        << "        { \"type\": \"SurfaceDeformation::SurfaceModel\", \"fields\": { \"shape\": \"" << shape.shape
        << "\", \"size\": " << Triple(shape.size) << ",\n            \"rounding\": " << Number(shape.rounding)
        << ", \"spacing\": " << Number(shape.spacing) << ", \"bumpiness\": " << Number(shape.bumpiness)
        << ", \"bumps\": " << shape.bumps << ", \"seed\": " << shape.seed << " } },\n"
        << "        { \"type\": \"SurfaceDeformation::ReferenceSurface\", \"fields\": { \"reliefMap\": { \"asset\": \""
        << reliefFile << "\" }, \"height\": " << Number(recipe.height) << " } },\n"
        << "        { \"type\": \"MeshRenderer\", \"fields\": { \"sharedMaterial\": { \"asset\": \"" << materialFile
        << "\" } } },\n"
        // The deformable mesh makes the filter's own copy of the model before the collider first takes up the
        // filter's mesh, so the collider's hierarchy is built once, from the copy it will follow.
        << "        { \"type\": \"SurfaceDeformation::DeformableMesh\" },\n"
        << "        { \"type\": \"MeshCollider\" },\n"
        << "        { \"type\": \"PaintableModel\" },\n"
        << "        { \"type\": \"PaintableTexture\", \"fields\": { \"propertyName\": \"_DisplacementMap\", "
        << "\"width\": " << w << ", \"height\": " << h << " } } ] },\n"
        << "    { \"name\": \"Start\", \"transform\": { \"position\": " << Triple(startAt) << ", \"rotation\": ["
        << Number(startRotation.x) << ", " << Number(startRotation.y) << ", " << Number(startRotation.z) << ", "
        << Number(startRotation.w) << "] } } ] } ] }\n";
    return WriteText(levelFile, level.str());
}

} // namespace levelgen
