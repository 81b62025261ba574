/*
 * Connects rendering to the rest of the engine by registering component types, asset loaders with
 * their descriptions, and the frame loop's render and reset handlers. A loader derives the asset's
 * name from its path, checks the ending on a lower-cased copy, then reads the file and hands its
 * content to the matching parser; a wrong ending throws LoadError before anything is read.
 * ResetRenderState clears the state that rendering keeps between frames, while the installed flag
 * stays set.
 */
#include "render/RenderModule.h"

#include <fstream>
#include <iterator>

#include "core/FrameLoop.h"
#include "data/AssetStore.h"
#include "data/DataFile.h"
#include "data/LoadError.h"
#include "data/TypeRegistry.h"
#include "mesh/MeshFilter.h"
#include "render/Camera.h"
#include "render/ComponentList.h"
#include "render/DebugDraw.h"
#include "render/Draw2D.h"
#include "render/Light.h"
#include "render/Material.h"
#include "render/MeshFiles.h"
#include "render/MeshRenderer.h"
#include "render/ParticleSystem.h"
#include "render/RenderEnvironment.h"
#include "render/RenderSettings.h"
#include "render/RenderTexture.h"
#include "render/Renderer.h"
#include "render/Sprite.h"
#include "render/SpriteRenderer.h"
#include "render/Texture2D.h"

namespace eng {
namespace {

// Messages name files as the store does: relative to the assets folder.
std::string AssetName(const std::filesystem::path& full) {
    // The comparison is purely on the path's text and does not touch the disk. With the root
    // "game/assets", "game/assets/Models/a.obj" becomes "Models/a.obj".
    std::filesystem::path relative = full.lexically_relative(AssetStore::Root());
    std::string text = relative.generic_string();
    // An empty result means no relative path exists, and a leading ".." means the file lies
    // outside the root; both keep the full path so that the message still identifies the file.
    if (text.empty() || text.rfind("..", 0) == 0) return full.generic_string();
    return text;
}

std::string ReadText(const std::filesystem::path& full) {
    return DataFile::ReadText(full, AssetName(full));
}

bool EndsWith(const std::string& text, std::string_view tail) {
    // The size test must come first: for a text shorter than the tail the subtraction would wrap
    // around and compare would throw.
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Changes only ASCII letters, so the result does not depend on the locale and other bytes, such as
// those of UTF-8 names, pass through unchanged. The parameter is a copy, so the caller's spelling
// survives for messages.
std::string Lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

bool IsPicture(const std::string& lowerName) {
    return EndsWith(lowerName, ".png");
}

// Only the ending checks use the lower-cased name, so "Rock.OBJ" is accepted and still appears as
// written in errors.
std::unique_ptr<Asset> LoadMesh(const std::filesystem::path& full) {
    const std::string name = AssetName(full);
    const std::string lower = Lower(name);
    if (EndsWith(lower, ".mesh.json")) return MeshFiles::ParsePrimitive(ReadText(full), name);
    if (EndsWith(lower, ".obj")) return MeshFiles::ParseObj(ReadText(full), name);
    throw LoadError(name + ": not a mesh file (expected .obj or .mesh.json)");
}

std::unique_ptr<Asset> LoadPicture(const std::filesystem::path& full) {
    const std::string name = AssetName(full);
    if (!IsPicture(Lower(name))) throw LoadError(name + ": not a picture file (expected .png)");
    std::string bytes = ReadText(full);
    // PNG data can contain zero bytes, so the length is passed along with the pointer instead of
    // relying on a terminator.
    return Texture2D::DecodePNG(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), name);
}

std::unique_ptr<Asset> LoadMaterial(const std::filesystem::path& full) {
    const std::string name = AssetName(full);
    // Any name ending in .json passes, even a .mesh.json, so telling whether the content is a
    // material is left to Material::Parse.
    if (!EndsWith(Lower(name), ".json")) throw LoadError(name + ": not a material file (expected .json)");
    return Material::Parse(ReadText(full), name);
}

// Accepts a descriptor or a bare picture. The picture case asks the store for a Texture2D by name
// instead of decoding here, so it depends on the Texture2D loader that InstallRenderModule
// registers.
std::unique_ptr<Asset> LoadSprite(const std::filesystem::path& full) {
    const std::string name = AssetName(full);
    const std::string lower = Lower(name);
    if (EndsWith(lower, ".sprite.json")) return Sprite::Parse(ReadText(full), name);
    if (IsPicture(lower)) {
        // The whole picture, shared with everything that uses the file as a texture.
        return Sprite::Create(Ref<Texture2D>(AssetStore::Load<Texture2D>(name)));
    }
    throw LoadError(name + ": not a sprite file (expected .png or .sprite.json)");
}

// Each ComponentList is a separate list per component type, so each type needs its own Clear here;
// a type left out would keep its entries across a reset.
void ResetRenderState() {
    RenderSettings::Reset();
    RenderTexture::ResetAll();
    Renderer::Reset();
    Draw2D::Clear();
    DebugDraw::Reset();
    ComponentList<MeshRenderer>::Clear();
    ComponentList<SpriteRenderer>::Clear();
    ComponentList<ParticleSystem>::Clear();
    ComponentList<Light>::Clear();
    ComponentList<Camera>::Clear();
}

} // namespace

void InstallRenderModule() {
    static bool installed = false;
    if (installed) return;
    // Set before the registrations, so a nested call returns at once. It also means that a call
    // which throws halfway is not repeated by the next one.
    installed = true;

    TypeRegistry::Register<MeshFilter>(
        "MeshFilter",
        "Gives its object a mesh: the shared mesh asset, or the filter's own copy once code asks to change it.");
    TypeRegistry::Register<MeshRenderer>("MeshRenderer",
                                         "Draws the mesh of the MeshFilter on the same object with a material.");
    TypeRegistry::Register<Camera>("Camera",
                                   "Looks at the scene from its object's position along the object's forward (+z).");
    TypeRegistry::Register<Light>(
        "Light", "A directional light shining along its object's forward; the first enabled one lights the scene.");
    TypeRegistry::Register<RenderEnvironment>(
        "RenderEnvironment",
        "Scene data for RenderSettings: when it is enabled it makes its skybox and ambient light the scene's.");
    TypeRegistry::Register<SpriteRenderer>(
        "SpriteRenderer",
        "Draws a sprite as a quad in its object's x-y plane, tinted by a colour, optionally mirrored.");
    TypeRegistry::Register<ParticleSystem>(
        "ParticleSystem",
        "Emits particles from its object within a cone along its up, moved on the CPU and drawn as billboards.");

    AssetStore::RegisterLoader<Mesh>(LoadMesh);
    AssetStore::RegisterLoader<Texture2D>(LoadPicture);
    // Loaders are registered per requested type, so a reference declared as Texture, such as a
    // particle system's shape, needs its own entry even though the same function serves both.
    AssetStore::RegisterLoader<Texture>(LoadPicture);
    AssetStore::RegisterLoader<Material>(LoadMaterial);
    AssetStore::RegisterLoader<Sprite>(LoadSprite);
    TypeRegistry::DescribeAsset("Mesh", "*.mesh.json (a generated primitive), *.obj",
                                "Vertices, triangles, normals and texture coordinates.");
    TypeRegistry::DescribeAsset("Texture2D", "*.png", "A picture, with its pixels kept for read-out.");
    TypeRegistry::DescribeAsset("Texture", "*.png", "Any texture; a picture named here loads as a Texture2D.");
    TypeRegistry::DescribeAsset("Material", "Materials/*.json",
                                "A shader kind with colours, floats and textures by property name.");
    TypeRegistry::DescribeAsset("Sprite", "*.png, *.sprite.json", "A picture, or a part of one, drawn as a quad.");

    // RenderNow works from the current scene state and takes no time step, so the float handed to
    // the phase handler is dropped.
    FrameLoop::AddPhaseHandler(FramePhase::Render, [](float) { Renderer::RenderNow(); });
    DebugDraw::Install();
    FrameLoop::AddResetHandler(ResetRenderState);
}

} // namespace eng
