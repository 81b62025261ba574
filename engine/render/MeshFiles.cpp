/*
 * Builds meshes from two text formats: OBJ geometry and a JSON description of a primitive shape.
 * Load picks the parser by the file's ending and passes the path along as the name used in error
 * messages. ObjReader makes one pass over the lines, collecting positions, texture coordinates and
 * normals, and turns each face corner into a mesh vertex as it meets it, so a face can use just
 * the records above it. ParsePrimitive checks keys, ranges and the vertex count, then hands the
 * numbers to a Mesh factory.
 */
#include "render/MeshFiles.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <tuple>

#include "core/Log.h"
#include "data/DataFile.h"
#include "data/LoadError.h"

namespace eng {
namespace {

// The size test must come first, since the subtraction would wrap round for a text shorter than
// the tail. The comparison is case-sensitive.
bool EndsWith(std::string_view text, std::string_view tail) {
    return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

std::string ReadAll(const std::filesystem::path& path) {
    return DataFile::ReadText(path, path.string());
}

// Returns views into `line`, not copies, so they are valid just as long as the text behind it.
// Runs of spaces and tabs count as one separator: "v  1 2 3 " gives four words.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t')
            ++i;
        if (i > start) out.push_back(line.substr(start, i - start));
    }
    return out;
}

// Reads one text per object: Read moves the output arrays into the mesh and resets neither the
// line counter nor the collected records.
class ObjReader {
public:
    ObjReader(const std::string& name) : _name(name) {}

    std::unique_ptr<Mesh> Read(std::string_view text) {
        size_t start = 0;
        // With `<=`, a text that ends in a newline yields one last empty line, which Record
        // ignores; an empty text takes the same path and then fails for having no faces.
        while (start <= text.size()) {
            size_t end = text.find('\n', start);
            std::string_view line =
                text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
            ++_line;
            // Words does not split on a carriage return, so in a file with Windows line ends it
            // would stick to the last word and make "1.0" fail as a number.
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            if (size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
            Record(Words(line));
            if (end == std::string_view::npos) break;
            start = end + 1;
        }
        if (_outTriangles.empty()) Fail(0, "no faces (f records) found");
        auto mesh = std::make_unique<Mesh>();
        mesh->SetVertices(std::move(_outPositions));
        // The coordinate and normal arrays hold one entry per vertex, with zeros where a corner
        // named none. They are passed on if at least one corner supplied a real value.
        if (_anyUv) mesh->SetUVs(std::move(_outUvs));
        if (_anyNormal) mesh->SetNormals(std::move(_outNormals));
        mesh->SetTriangles(std::move(_outTriangles));
        // Needs the positions and triangles already set, as the normals are worked out from them.
        if (!_anyNormal) mesh->RecalculateNormals();
        return mesh;
    }

private:
    [[noreturn]] void Fail(int line, const std::string& message) const {
        if (line > 0) throw LoadError(_name + ": line " + std::to_string(line) + ": " + message);
        throw LoadError(_name + ": " + message);
    }

    float Number(std::string_view word) const {
        // Drops one leading plus, so "+1.5" reads as 1.5. A lone "+" is left as it is and refused
        // below, as is the plus that remains of "++1".
        if (word.size() > 1 && word[0] == '+') word.remove_prefix(1);
        // strtof on a copy rather than from_chars: the web tool chain's library has no float from_chars. Hex
        // forms, which strtof would take, are no OBJ number; infinities and NaN fail the finiteness check.
        const std::string text(word);
        char* end = nullptr;
        errno = 0;
        const float value =
            text.empty() || text.find_first_of("xXpP") != std::string::npos ? 0.0f : std::strtof(text.c_str(), &end);
        // `end` stays null when strtof was not called, so empty and hex words fail here. "1.5abc"
        // fails because parsing stops at the "a", and the first character is tested because strtof
        // would skip leading white space and accept a sign.
        const bool whole = end == text.c_str() + text.size() && !text.empty() &&
                           !std::isspace(static_cast<unsigned char>(text[0])) && text[0] != '+';
        // ERANGE catches values that do not fit a float, such as 1e99.
        if (!whole || errno == ERANGE || !std::isfinite(value)) Fail(_line, "'" + text + "' is not a number");
        return value;
    }

    // Turns a one-based or negative OBJ index into a zero-based one, given how many records of
    // that kind have been read. A word with trailing characters, a plus sign or a value too big
    // for long is refused.
    int Index(std::string_view word, size_t count, const char* what) const {
        long value = 0;
        auto [ptr, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
        if (ec != std::errc() || ptr != word.data() + word.size())
            Fail(_line, "'" + std::string(word) + "' is not a " + what + " index");
        // OBJ counts from 1; negative indices count back from the latest record.
        long resolved = value > 0 ? value - 1 : static_cast<long>(count) + value;
        // With 8 records, "3" resolves to 2 and "-1" to 7, while "9" resolves to 8 and "-9" to -1,
        // both outside. Zero has no meaning in OBJ.
        if (value == 0 || resolved < 0 || resolved >= static_cast<long>(count))
            Fail(_line, std::string(what) + " index " + std::string(word) + " is outside the " + std::to_string(count) +
                            " defined so far");
        return static_cast<int>(resolved);
    }

    void Record(const std::vector<std::string_view>& w) {
        if (w.empty()) return;
        if (w[0] == "v") {
            // Words after the third coordinate are ignored, so a vertex line may carry extra
            // values.
            if (w.size() < 4) Fail(_line, "a vertex needs three coordinates");
            // OBJ is right-handed; mirroring x brings it into the left-handed world without mirroring the model.
            _positions.push_back(Vector3(-Number(w[1]), Number(w[2]), Number(w[3])));
        } else if (w[0] == "vt") {
            if (w.size() < 3) Fail(_line, "a texture coordinate needs two numbers");
            _uvs.push_back(Vector2(Number(w[1]), Number(w[2])));
        } else if (w[0] == "vn") {
            if (w.size() < 4) Fail(_line, "a normal needs three numbers");
            // Normals get the same x mirroring as positions; otherwise they would no longer match
            // the mirrored surface.
            _normals.push_back(Vector3(-Number(w[1]), Number(w[2]), Number(w[3])));
        } else if (w[0] == "f") {
            if (w.size() < 4) Fail(_line, "a face needs at least three corners");
            // A face of n corners gives n - 2 triangles: corners 0, 1, 2, 3 become (0, 2, 1) and
            // (0, 3, 2). The fan assumes a convex face.
            std::vector<int> corners;
            for (size_t i = 1; i < w.size(); ++i)
                corners.push_back(Corner(w[i]));
            // A fan from the first corner; the mirrored x turns OBJ's counter-clockwise order into our clockwise
            // one when the corners are taken in reverse.
            for (size_t i = 1; i + 1 < corners.size(); ++i)
                _outTriangles.insert(_outTriangles.end(), {corners[0], corners[i + 1], corners[i]});
        }
        // Other records (o, g, s, usemtl, mtllib, l, p, ...) do not change the mesh.
    }

    // OBJ indexes position, texture coordinate and normal separately, while a mesh vertex has one
    // index for all three. Each distinct triple therefore becomes one vertex, and a repeated
    // triple returns the earlier one. A cube with 8 positions and a flat normal per side ends up
    // with 24 vertices, since each position meets three normals.
    int Corner(std::string_view word) {
        std::string_view parts[3];
        int n = 0;
        size_t start = 0;
        while (true) {
            size_t slash = word.find('/', start);
            // Tested before the write below, so a fourth part, as in "1/2/3/4", cannot run past
            // the array.
            if (n == 3) Fail(_line, "face corner '" + std::string(word) + "' has more than vertex/uv/normal indices");
            parts[n++] = word.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
            if (slash == std::string_view::npos) break;
            start = slash + 1;
        }
        if (parts[0].empty()) Fail(_line, "face corner '" + std::string(word) + "' has no vertex index");
        int v = Index(parts[0], _positions.size(), "vertex");
        // A missing or empty part becomes -1, which no resolved index can equal: "5//2" has a
        // vertex and a normal but no texture coordinate.
        int t = n > 1 && !parts[1].empty() ? Index(parts[1], _uvs.size(), "texture coordinate") : -1;
        int nn = n > 2 && !parts[2].empty() ? Index(parts[2], _normals.size(), "normal") : -1;
        auto key = std::make_tuple(v, t, nn);
        if (auto it = _corners.find(key); it != _corners.end()) return it->second;
        int index = static_cast<int>(_outPositions.size());
        _outPositions.push_back(_positions[v]);
        // A placeholder is pushed even when the corner names no coordinate, because the three
        // output arrays must stay the same length for one index to serve them all.
        _outUvs.push_back(t >= 0 ? _uvs[t] : Vector2(0, 0));
        _outNormals.push_back(nn >= 0 ? _normals[nn] : Vector3(0, 0, 0));
        _anyUv |= t >= 0;
        _anyNormal |= nn >= 0;
        _corners.emplace(key, index);
        return index;
    }

    std::string _name;
    int _line = 0;
    // These three hold the records in file order, each with its own numbering; the `_out` arrays
    // are numbered by mesh vertex.
    std::vector<Vector3> _positions;
    std::vector<Vector2> _uvs;
    std::vector<Vector3> _normals;
    std::map<std::tuple<int, int, int>, int> _corners;
    std::vector<Vector3> _outPositions;
    std::vector<Vector2> _outUvs;
    std::vector<Vector3> _outNormals;
    std::vector<int> _outTriangles;
    bool _anyUv = false;
    bool _anyNormal = false;
};

} // namespace

std::unique_ptr<Mesh> MeshFiles::ParseObj(std::string_view text, const std::string& name) {
    return ObjReader(name).Read(text);
}

std::unique_ptr<Mesh> MeshFiles::ParsePrimitive(std::string_view text, const std::string& name) {
    Json j = DataFile::Parse(text, name);
    DataFile file(name);
    // A missing key yields the fallback without any check, so the defaults passed in must be valid
    // themselves.
    auto number = [&](const char* key, float fallback) {
        if (!j.contains(key)) return fallback;
        float value = file.Read<float>(j[key], key);
        // Written as a negated comparison so that NaN is refused as well as zero and negative
        // values.
        if (!(value > 0.0f)) file.Fail(key, "expected a positive number");
        return value;
    };
    auto count = [&](const char* key, int fallback, int minimum) {
        if (!j.contains(key)) return fallback;
        const auto& v = j[key];
        // A number written as 3.0 is not an integer to the JSON library and is refused. The
        // unsigned test comes first, so a value too large for int64_t is turned away before it is
        // converted.
        if (!v.is_number_integer() || (v.is_number_unsigned() && v.get<uint64_t>() > 4096) ||
            v.get<int64_t>() < minimum || v.get<int64_t>() > 4096)
            file.Fail(key, "expected a whole number from " + std::to_string(minimum) + " to 4096");
        return v.get<int>();
    };
    // The kind is not known yet, so this accepts the keys of all kinds together. Each branch
    // checks again with its own shorter list: "rings" on a cube gets past here and is caught
    // there.
    file.CheckKeys(j,
                   {"primitive", "radius", "segments", "rings", "size", "width", "depth", "height", "divisionsX",
                    "divisionsZ", "majorRadius", "minorRadius", "sides", "bumpiness", "bumps", "seed"},
                   "", "expected an object {\"primitive\": ...}");
    if (!j.contains("primitive") || !j["primitive"].is_string())
        file.Fail("primitive", "expected one of \"sphere\", \"cube\", \"plane\", \"quad\", \"torus\", \"capsule\", "
                               "\"roundedbox\", \"blob\"");
    const std::string kind = j["primitive"].get<std::string>();
    // A few bytes of file must not ask for gigabytes of mesh.
    auto refuseMany = [&](const char* first, int a, const char* second, int b) {
        // A grid of a by b cells has one more point than cells each way: the default sphere, 48 by
        // 32, counts 49 * 33 = 1617. Two counts at their limit of 4096 would make about 16.8
        // million, so the product needs a limit of its own.
        const long long vertices = static_cast<long long>(a + 1) * (b + 1);
        if (vertices > kMaxPrimitiveVertices)
            file.Fail(first, Format("{0} and {1} make {2} vertices, more than the {3} a primitive may have", first,
                                    second, vertices, kMaxPrimitiveVertices));
    };
    if (kind == "sphere") {
        file.CheckKeys(j, {"primitive", "radius", "segments", "rings"}, "");
        const int segments = count("segments", 48, 3), rings = count("rings", 32, 2);
        // Must stay ahead of the factory call, which is where the mesh gets built; the same order
        // holds in the other branches with two counts.
        refuseMany("segments", segments, "rings", rings);
        return Mesh::CreateSphere(number("radius", 0.5f), segments, rings);
    }
    if (kind == "cube") {
        file.CheckKeys(j, {"primitive", "size"}, "");
        return Mesh::CreateCube(number("size", 1.0f));
    }
    if (kind == "plane") {
        file.CheckKeys(j, {"primitive", "width", "depth", "divisionsX", "divisionsZ"}, "");
        const int divisionsX = count("divisionsX", 10, 1), divisionsZ = count("divisionsZ", 10, 1);
        refuseMany("divisionsX", divisionsX, "divisionsZ", divisionsZ);
        return Mesh::CreatePlane(number("width", 10.0f), number("depth", 10.0f), divisionsX, divisionsZ);
    }
    if (kind == "quad") {
        file.CheckKeys(j, {"primitive", "width", "height"}, "");
        return Mesh::CreateQuad(number("width", 1.0f), number("height", 1.0f));
    }
    if (kind == "torus") {
        file.CheckKeys(j, {"primitive", "majorRadius", "minorRadius", "segments", "sides"}, "");
        // Both counts go round a closed loop, along the ring and around the tube, so each needs at
        // least three.
        const int segments = count("segments", 64, 3), sides = count("sides", 32, 3);
        refuseMany("segments", segments, "sides", sides);
        return Mesh::CreateTorus(number("majorRadius", 1.0f), number("minorRadius", 0.35f), segments, sides);
    }
    if (kind == "capsule") {
        file.CheckKeys(j, {"primitive", "radius", "height", "segments", "rings"}, "");
        const int segments = count("segments", 48, 3), rings = count("rings", 32, 2);
        refuseMany("segments", segments, "rings", rings);
        return Mesh::CreateCapsule(number("radius", 0.5f), number("height", 1.0f), segments, rings);
    }
    if (kind == "roundedbox") {
        file.CheckKeys(j, {"primitive", "width", "height", "depth", "radius", "segments", "rings"}, "");
        const int segments = count("segments", 48, 3), rings = count("rings", 32, 2);
        refuseMany("segments", segments, "rings", rings);
        const Vector3 size(number("width", 1.0f), number("height", 1.0f), number("depth", 1.0f));
        return Mesh::CreateRoundedBox(size, number("radius", 0.15f), segments, rings);
    }
    if (kind == "blob") {
        file.CheckKeys(j, {"primitive", "radius", "bumpiness", "bumps", "seed", "segments", "rings"}, "");
        float bumpiness = 0.3f;
        if (j.contains("bumpiness")) {
            bumpiness = file.Read<float>(j["bumpiness"], "bumpiness");
            // Zero is allowed here, which is why this does not use `number`; the negated form also
            // refuses NaN.
            if (!(bumpiness >= 0.0f && bumpiness <= 4.0f)) file.Fail("bumpiness", "expected a number from 0 to 4");
        }
        int seed = 0;
        if (j.contains("seed")) {
            if (!j["seed"].is_number_integer()) file.Fail("seed", "expected a whole number");
            // Keeps the low 31 bits, so any whole number becomes a non-negative int: -1 turns into
            // 2147483647, and 4294967296 into 0.
            seed = static_cast<int>(j["seed"].get<int64_t>() & 0x7fffffff);
        }
        const int segments = count("segments", 48, 3), rings = count("rings", 32, 2);
        refuseMany("segments", segments, "rings", rings);
        return Mesh::CreateBlob(number("radius", 0.5f), bumpiness, count("bumps", 5, 0), seed, segments, rings);
    }
    // Kinds are matched exactly, so "Sphere" ends up here too. No return follows, so the function
    // relies on Fail not coming back.
    file.Fail("primitive", "unknown kind \"" + kind +
                               "\" (expected \"sphere\", \"cube\", \"plane\", \"quad\", \"torus\", \"capsule\", "
                               "\"roundedbox\" or \"blob\")");
}

std::unique_ptr<Mesh> MeshFiles::Load(const std::filesystem::path& path) {
    const std::string name = path.string();
    // The ending is compared as text because path.extension() would give just ".json" for such a
    // file.
    if (EndsWith(name, ".mesh.json")) return ParsePrimitive(ReadAll(path), name);
    if (EndsWith(name, ".obj") || EndsWith(name, ".OBJ")) return ParseObj(ReadAll(path), name);
    // An unsupported ending is refused before the file is opened. Mixed case such as ".Obj" counts
    // as unsupported.
    throw LoadError(name + ": not a mesh file (expected .obj or .mesh.json)");
}

} // namespace eng
