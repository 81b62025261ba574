// Mesh files: every input goes to both readers (.obj and .mesh.json); a mesh that is accepted has its bounds and
// normals worked out, as rendering and physics would.
#include "FuzzSupport.h"

#include "data/LoadError.h"
#include "mesh/Mesh.h"
#include "render/MeshFiles.h"

using namespace eng;

namespace {

void Use(Mesh& mesh) {
    mesh.RecalculateBounds();
    mesh.RecalculateNormals();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::FuzzAssets::Get();
    const auto text = fuzz::Text(data, size);
    try {
        Use(*MeshFiles::ParseObj(text, "Fuzz.obj"));
    } catch (const LoadError&) {
    }
    try {
        Use(*MeshFiles::ParsePrimitive(text, "Fuzz.mesh.json"));
    } catch (const LoadError&) {
    }
    return 0;
}
