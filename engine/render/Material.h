#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/Object.h"
#include "data/Asset.h"
#include "math/Color.h"
#include "render/ShaderKind.h"
#include "render/Texture.h"

namespace eng {

/// How a surface is drawn: a built-in shader, a main colour, and named properties (textures, floats, colours)
/// looked up by shader-property identifier. Material files (.json):
/// {"shader": "surface", "color": [1, 1, 1, 1], "textures": {"_MainTex": "Textures/x.png"},
///  "floats": {"_Glossiness": 0.5}, "colors": {"_TopColor": [0.2, 0.4, 1], "_PaintColor": [0.9, 0.2, 0.3, 1]}}.
/// The surface shader tints what its _DisplacementMap's alpha marks as painted with "_PaintColor" (by that
/// colour's alpha; a material without it shows no paint colour), see SurfaceShading.
class Material : public Asset {
public:
    /// The main colour (the "_Color" property).
    Color color = Color::White();

    /// A material drawn with `shader`.
    explicit Material(ShaderKind shader = ShaderKind::Lit);

    /// The stable identifier of a shader-property name ("_DisplacementMap"); the same name always gives the same
    /// number for the life of the process, and different names give different numbers.
    static int PropertyToId(std::string_view name);
    /// The name behind an identifier from PropertyToId (empty for an unknown one).
    static const std::string& PropertyName(int id);

    /// Identifiers of the properties the built-in shaders read.
    static int MainTexId();
    static int ColorId();
    static int DisplacementMapId();
    static int PaintColorId();
    static int TopColorId();
    static int HorizonColorId();
    static int BottomColorId();

    /// The shader the material draws with.
    ShaderKind Shader() const { return _shader; }
    void SetShader(ShaderKind shader);

    /// Puts a texture under a property (null clears it). The material does not own the texture.
    void SetTexture(int id, Ref<Texture> texture);
    void SetTexture(std::string_view name, Ref<Texture> texture) { SetTexture(PropertyToId(name), texture); }
    /// The live texture under a property, or null (never set, cleared, or destroyed since).
    Texture* GetTexture(int id) const;
    Texture* GetTexture(std::string_view name) const { return GetTexture(PropertyToId(name)); }
    /// Whether a property holds a live texture.
    bool HasTexture(int id) const { return GetTexture(id) != nullptr; }
    /// The "_MainTex" texture.
    Texture* MainTexture() const { return GetTexture(MainTexId()); }
    void SetMainTexture(Ref<Texture> texture) { SetTexture(MainTexId(), texture); }

    /// A float property (0 when it was never set).
    void SetFloat(int id, float value);
    void SetFloat(std::string_view name, float value) { SetFloat(PropertyToId(name), value); }
    float GetFloat(int id) const;
    float GetFloat(std::string_view name) const { return GetFloat(PropertyToId(name)); }
    bool HasFloat(int id) const { return _floats.count(id) > 0; }

    /// A colour property; "_Color" is the main colour. Unset properties read as white.
    void SetColor(int id, Color value);
    void SetColor(std::string_view name, Color value) { SetColor(PropertyToId(name), value); }
    Color GetColor(int id) const;
    Color GetColor(std::string_view name) const { return GetColor(PropertyToId(name)); }
    bool HasColor(int id) const;

    /// Every property identifier holding a texture handle (live or not), for backends and tools.
    std::vector<int> TexturePropertyIds() const;

    /// A separate material with the same shader, colour and properties (the textures are shared, not copied).
    std::unique_ptr<Material> Clone() const;
    /// Grows on every change made through the setters (the public colour is read every frame anyway).
    uint64_t Version() const { return _version; }

    /// Reads a material file; throws LoadError naming the file and the field. Textures load through the store.
    static std::unique_ptr<Material> LoadFile(const std::filesystem::path& path);
    /// Reads material JSON text; `name` is used in messages.
    static std::unique_ptr<Material> Parse(std::string_view text, const std::string& name);

private:
    void Touch();

    ShaderKind _shader;
    std::unordered_map<int, Ref<Texture>> _textures;
    std::unordered_map<int, float> _floats;
    std::unordered_map<int, Color> _colors;
    uint64_t _version = 0;
};

} // namespace eng
