#include "LevelWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <system_error>

#include "math/Color.h"
#include "math/MathF.h"
#include "math/Quaternion.h"
#include "mesh/Mesh.h"
#include "render/MeshFiles.h"
#include "render/Texture2D.h"

namespace levelgen {

using eng::Vector2;
using eng::Vector3;

namespace {

bool InsideStar(Vector2 p) {
    // Five points, one straight up: the radius swings between the tips and the notches, sharpened so the arms
    // read as arms.
    const float r = p.Magnitude();
    if (r < 1e-6f) return true;
    const float angle = std::atan2(p.y, p.x) - eng::math::Pi * 0.5f;
    const float wave = 0.5f + 0.5f * std::cos(5.0f * angle);
    return r <= 0.42f + 0.58f * wave * wave;
}

bool InsideHeart(Vector2 p) {
    const float x = p.x * 1.1f, y = p.y * 1.1f + 0.1f;
    const float a = x * x + y * y - 1.0f;
    return a * a * a - x * x * y * y * y <= 0.0f;
}

bool InsideLetterT(Vector2 p) {
    const bool bar = p.y >= 0.35f && p.y <= 0.95f && std::abs(p.x) <= 0.95f;
    const bool stem = p.y >= -0.95f && p.y <= 0.4f && std::abs(p.x) <= 0.3f;
    return bar || stem;
}

bool InsideFace(Vector2 p) {
    auto disc = [&](Vector2 c, float r) { return (p - c).SqrMagnitude() <= r * r; };
    if (disc(Vector2(-0.4f, 0.35f), 0.25f) || disc(Vector2(0.4f, 0.35f), 0.25f)) return true;
    const float r = (p - Vector2(0.0f, 0.2f)).Magnitude();
    return p.y < 0.0f && r >= 0.5f && r <= 0.9f;
}

// Distance from the outline's centre to its edge in direction `angle`.
float EdgeDistance(const Outline& outline, float angle) {
    const Vector2 dir(std::cos(angle), std::sin(angle));
    float inside = 0.0f, outside = 3.0f;
    for (int step = 0; step < 32; ++step) {
        const float middle = 0.5f * (inside + outside);
        if (outline.inside(outline.centre + dir * middle))
            inside = middle;
        else
            outside = middle;
    }
    return inside;
}

// The model's vertices as the grid of its texture coordinates: rows of equal v, columns of equal u.
struct SurfaceGrid {
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;
    int columns = 0;
    int rows = 0;

    explicit SurfaceGrid(const eng::Mesh& mesh) : positions(mesh.Vertices()), normals(mesh.Normals()) {
        const auto& uvs = mesh.UVs();
        while (columns < static_cast<int>(uvs.size()) && uvs[columns].y == 0.0f)
            ++columns;
        rows = columns > 0 ? static_cast<int>(uvs.size()) / columns : 0;
    }
    Vector3 At(const std::vector<Vector3>& values, float u, float v) const {
        const float fx = std::clamp(u, 0.0f, 1.0f) * static_cast<float>(columns - 1);
        const float fy = std::clamp(v, 0.0f, 1.0f) * static_cast<float>(rows - 1);
        const int x0 = std::min(static_cast<int>(fx), columns - 2), y0 = std::min(static_cast<int>(fy), rows - 2);
        const float tx = fx - static_cast<float>(x0), ty = fy - static_cast<float>(y0);
        auto value = [&](int x, int y) { return values[static_cast<size_t>(y * columns + x)]; };
        const Vector3 bottom = value(x0, y0) * (1.0f - tx) + value(x0 + 1, y0) * tx;
        const Vector3 top = value(x0, y0 + 1) * (1.0f - tx) + value(x0 + 1, y0 + 1) * tx;
        return bottom * (1.0f - ty) + top * ty;
    }
    Vector3 Position(float u, float v) const { return At(positions, u, v); }
    Vector3 Normal(float u, float v) const { return At(normals, u, v).Normalized(); }
};

std::string Number(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.4g", std::abs(value) < 5e-5f ? 0.0f : value);
    return text;
}

std::string Triple(Vector3 v) {
    return "[" + Number(v.x) + ", " + Number(v.y) + ", " + Number(v.z) + "]";
}

// A rotation whose up is `up` and whose forward is as near to `forward` as that allows.
eng::Quaternion Standing(Vector3 up, Vector3 forward) {
    Vector3 f = forward - up * Vector3::Dot(forward, up);
    if (f.SqrMagnitude() < 1e-6f) f = Vector3(0, 0, 1) - up * up.z;
    return eng::Quaternion::LookRotation(f.Normalized(), up);
}

} // namespace

Outline NamedOutline(const std::string& name) {
    if (name == "heart") return {name, InsideHeart, Vector2(0.0f, 0.0f)};
    if (name == "letter") return {name, InsideLetterT, Vector2(0.0f, 0.6f)};
    if (name == "face") return {name, InsideFace, Vector2(0.0f, 0.0f)};
    return {"star", InsideStar, Vector2(0.0f, 0.0f)};
}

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
    const std::string meshFile = base + recipe.name + ".mesh.json";
    const std::string materialFile = base + recipe.name + ".material.json";
    const std::string guideFile = base + recipe.name + "_guide.png";
    const std::string compareFile = base + recipe.name + "_compare.png";
    if (!WriteText(meshFile, recipe.primitive + "\n")) return false;

    std::unique_ptr<eng::Mesh> mesh;
    try {
        mesh = eng::MeshFiles::ParsePrimitive(recipe.primitive, meshFile);
    } catch (const std::exception& e) {
        _error = e.what();
        return false;
    }
    const SurfaceGrid grid(*mesh);
    if (grid.columns < 3 || grid.rows < 3) {
        _error = meshFile + ": not a grid of texture coordinates";
        return false;
    }
    const Outline outline = NamedOutline(recipe.outline);
    const eng::Bounds bounds = mesh->GetBounds();
    const bool deform = recipe.kind == LevelRecipe::Kind::Deform;
    // A cushion must fit inside the lump; a painted region may spread over the whole face (a ring's is a band).
    const float reach =
        deform ? std::min(bounds.extents.x, bounds.extents.y) : std::max(bounds.extents.x, bounds.extents.y);
    float widest = 0.0f;
    for (int k = 0; k < 360; ++k) {
        const float angle = static_cast<float>(k) * eng::math::Deg2Rad;
        widest = std::max(
            widest,
            (outline.centre + Vector2(std::cos(angle), std::sin(angle)) * EdgeDistance(outline, angle)).Magnitude());
    }
    // The outline fills most of the model's face toward the start-screen camera (which looks along +z).
    const float scale = (deform ? 0.85f : 0.9f) * reach / widest;
    auto insideAt = [&](Vector3 p, Vector3 n) {
        return n.z < -0.15f && outline.inside(Vector2(p.x, p.y) * (1.0f / scale));
    };

    // Reference points on a coarser grid than the model's, so each one gathers a few vertices; a painted region
    // gets them twice as dense, since each painted texel takes the offset to its nearest point.
    std::vector<Vector3> points;
    const int density = deform ? 2 : 4;
    const int stepsU = std::max(8, (grid.columns - 1) * density / 4),
              stepsV = std::max(4, (grid.rows - 1) * density / 4);
    for (int j = 0; j <= stepsV; ++j)
        for (int i = 0; i < stepsU; ++i) {
            const float u = static_cast<float>(i) / static_cast<float>(stepsU);
            const float v = static_cast<float>(j) / static_cast<float>(stepsV);
            const Vector3 p = grid.Position(u, v), n = grid.Normal(u, v);
            Vector3 point;
            if (deform) {
                // The lump is pressed into a cushion with the outline's shape: its rim follows the outline and
                // its faces lie flat toward and away from the camera.
                const Vector3 d = p.Normalized();
                const float planar = std::sqrt(d.x * d.x + d.y * d.y);
                const float angle = std::atan2(d.y, d.x);
                const Vector2 q = outline.centre +
                                  Vector2(std::cos(angle), std::sin(angle)) * (EdgeDistance(outline, angle) * planar);
                point = Vector3(q.x * scale, q.y * scale, d.z * bounds.extents.z * 0.4f);
            } else {
                // Paint lifts the marked region off the model; elsewhere the points lie on the surface, so stray
                // paint barely moves it.
                const bool in = insideAt(p, n);
                if (!in && (i % 2 != 0 || j % 2 != 0)) continue;
                point = in ? p + n * 0.12f : p;
            }
            if ((j == 0 || j == stepsV) && i > 0) continue; // a pole is one point
            points.push_back(point);
        }

    // The start point: the top of the lump to deform; the middle of the region to paint.
    Vector3 startAt = grid.Position(0.5f, 1.0f), startUp = grid.Normal(0.5f, 1.0f);
    if (grid.Normal(0.5f, 1.0f).y < 0.9f) { // no pole on top (a ring): the top of its near side
        startAt = grid.Position(0.75f, 0.25f);
        startUp = grid.Normal(0.75f, 0.25f);
    }

    // The pictures: the comparison picture marks the region in its alpha; the guide shows it on the model.
    const int w = TextureWidth, h = TextureHeight;
    eng::Texture2D guide(w, h), compare(w, h);
    int marked = 0;
    Vector3 markedSum;
    const eng::Color baseColor(recipe.color.x, recipe.color.y, recipe.color.z, 1.0f);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(w);
            const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(h);
            const Vector3 p = grid.Position(u, v), n = grid.Normal(u, v);
            const bool in = !deform && insideAt(p, n);
            if (in) {
                ++marked;
                markedSum = markedSum + p;
            }
            compare.SetPixel(x, y, eng::Color(1, 1, 1, in ? 1.0f : 0.0f));
            // A faint check pattern shows the model's curvature; the region to paint is light and striped.
            const bool check = ((x / 8) + (y / 8)) % 2 == 0;
            eng::Color c = baseColor * (check ? 1.0f : 0.86f);
            if (in) c = ((x + y) / 3) % 2 == 0 ? eng::Color(1, 1, 1, 1) : eng::Color(0.95f, 0.9f, 0.55f, 1);
            c.a = 1.0f;
            guide.SetPixel(x, y, c);
        }
    if (!deform) {
        if (marked == 0) {
            _error = recipe.name + ": the outline marks no texel of the model";
            return false;
        }
        // Start on the marked texel nearest the middle of the region.
        const Vector3 middle = markedSum * (1.0f / static_cast<float>(marked));
        float best = 1e30f;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                if (compare.GetPixel(x, y).a < 0.5f) continue;
                const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(w);
                const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(h);
                const float d = (grid.Position(u, v) - middle).SqrMagnitude();
                if (d < best) {
                    best = d;
                    startAt = grid.Position(u, v);
                    startUp = grid.Normal(u, v);
                }
            }
    }
    const eng::Quaternion startRotation = Standing(startUp, deform ? Vector3(0, 0, 1) : Vector3(0, 1, 0));
    startAt = startAt + startUp * 0.02f;

    auto savePicture = [&](const eng::Texture2D& picture, const std::string& relative) {
        std::error_code ec;
        std::filesystem::create_directories((_assets / relative).parent_path(), ec);
        if (!picture.SavePNG(_assets / relative)) {
            _error = relative + ": could not be written";
            return false;
        }
        _written.push_back(relative);
        return true;
    };
    if (!savePicture(guide, guideFile)) return false;
    if (!deform && !savePicture(compare, compareFile)) return false;

    std::ostringstream material;
    material << "{ \"shader\": \"surface\", \"color\": [1, 1, 1, 1], \"floats\": { \"_Glossiness\": 0.35 },\n"
             << "  \"textures\": { \"_MainTex\": \"" << guideFile << "\" } }\n";
    if (!WriteText(materialFile, material.str())) return false;

    const std::string& n = recipe.name;
    std::ostringstream level;
    level << "{ \"objects\": [ { \"name\": \"" << n << "\",\n  \"components\": [\n";
    level << "    { \"type\": \"Level\", \"fields\": {\n"
          << "        \"targetModel\": { \"object\": \"" << n << "/Model\", \"component\": \"PaintableModel\" },\n"
          << "        \"targetTexture\": { \"object\": \"" << n << "/Model\", \"component\": \"PaintableTexture\" },\n"
          << "        \"progressHandler\": { \"object\": \"" << n << "\", \"component\": \""
          << (deform ? "SurfaceDeformation::DeformerProgressHandler" : "Kestrum::PaintProgressHandler") << "\" },\n"
          << "        \"deformableMesh\": { \"object\": \"" << n << "/Model\" },\n"
          << "        \"playerStartPoint\": { \"object\": \"" << n << "/Start\" },\n"
          << "        \"referencePoints\": [";
    for (size_t i = 0; i < points.size(); ++i)
        level << (i % 4 == 0 ? "\n          " : " ") << "{ \"object\": \"" << n << "/Points/P" << i << "\" }"
              << (i + 1 < points.size() ? "," : "");
    level << " ] } },\n";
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
    level << "  \"children\": [\n"
          << "    { \"name\": \"Model\", \"layer\": 8, \"components\": [\n"
          << "        { \"type\": \"MeshFilter\", \"fields\": { \"sharedMesh\": { \"asset\": \"" << meshFile
          << "\" } } },\n"
          << "        { \"type\": \"MeshRenderer\", \"fields\": { \"sharedMaterial\": { \"asset\": \"" << materialFile
          << "\" } } },\n"
          << "        { \"type\": \"MeshCollider\" },\n"
          << "        { \"type\": \"SurfaceDeformation::DeformableMesh\" },\n"
          << "        { \"type\": \"PaintableModel\" },\n"
          << "        { \"type\": \"PaintableTexture\", \"fields\": { \"propertyName\": \"_DisplacementMap\", "
          << "\"width\": " << w << ", \"height\": " << h << " } } ] },\n"
          << "    { \"name\": \"Start\", \"transform\": { \"position\": " << Triple(startAt) << ", \"rotation\": ["
          << Number(startRotation.x) << ", " << Number(startRotation.y) << ", " << Number(startRotation.z) << ", "
          << Number(startRotation.w) << "] } },\n"
          << "    { \"name\": \"Points\", \"children\": [";
    for (size_t i = 0; i < points.size(); ++i)
        level << (i % 2 == 0 ? "\n      " : " ") << "{ \"name\": \"P" << i
              << "\", \"transform\": { \"position\": " << Triple(points[i]) << " } }"
              << (i + 1 < points.size() ? "," : "");
    level << " ] } ] } ] }\n";
    return WriteText(base + n + ".json", level.str());
}

} // namespace levelgen
