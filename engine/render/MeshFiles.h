#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "mesh/Mesh.h"

namespace eng {

/// Reading meshes from files: Wavefront OBJ (.obj) and primitive descriptors (.mesh.json). Broken files throw
/// LoadError naming the file and the line or field.
class MeshFiles {
public:
    /// Most vertices a primitive descriptor may ask for.
    static constexpr long long kMaxPrimitiveVertices = 1000000;

    /// Loads a mesh file, choosing the reader by the file name's ending.
    static std::unique_ptr<Mesh> Load(const std::filesystem::path& path);
    /// Reads OBJ text: v, vt, vn and f records (polygons are fanned into triangles, negative indices count from
    /// the end, corners with different uv or normal become separate vertices); other records are ignored.
    /// OBJ is right-handed, so x is mirrored into the engine's left-handed world and the winding follows.
    static std::unique_ptr<Mesh> ParseObj(std::string_view text, const std::string& name);
    /// Reads a primitive descriptor: {"primitive": "sphere" | "cube" | "plane" | "quad", ...sizes}.
    static std::unique_ptr<Mesh> ParsePrimitive(std::string_view text, const std::string& name);
};

} // namespace eng
