#include "render/Material.h"

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "core/Log.h"
#include "data/AssetStore.h"
#include "data/LoadError.h"
#include "render/Texture2D.h"

namespace eng {
namespace {
struct PropertyTable {
    std::unordered_map<std::string, int> ids;
    std::vector<std::string> names;
};
// Function-local so game classes may ask for identifiers during their own static initialisation.
PropertyTable& Properties() {
    static PropertyTable table;
    return table;
}
} // namespace

int Material::PropertyToId(std::string_view name) {
    auto& table = Properties();
    std::string key(name);
    if (auto it = table.ids.find(key); it != table.ids.end()) return it->second;
    int id = static_cast<int>(table.names.size());
    table.names.push_back(key);
    table.ids.emplace(std::move(key), id);
    return id;
}

const std::string& Material::PropertyName(int id) {
    static const std::string none;
    const auto& names = Properties().names;
    return id >= 0 && id < static_cast<int>(names.size()) ? names[static_cast<size_t>(id)] : none;
}

int Material::MainTexId() {
    static const int id = PropertyToId("_MainTex");
    return id;
}
int Material::ColorId() {
    static const int id = PropertyToId("_Color");
    return id;
}
int Material::DisplacementMapId() {
    static const int id = PropertyToId("_DisplacementMap");
    return id;
}
int Material::TopColorId() {
    static const int id = PropertyToId("_TopColor");
    return id;
}
int Material::HorizonColorId() {
    static const int id = PropertyToId("_HorizonColor");
    return id;
}
int Material::BottomColorId() {
    static const int id = PropertyToId("_BottomColor");
    return id;
}

Material::Material(ShaderKind shader) : _shader(shader) {
    Touch();
}

void Material::Touch() {
    _version = NextRenderVersion();
}

void Material::SetShader(ShaderKind shader) {
    _shader = shader;
    Touch();
}

void Material::SetTexture(int id, Ref<Texture> texture) {
    if (texture)
        _textures[id] = texture;
    else
        _textures.erase(id);
    Touch();
}

Texture* Material::GetTexture(int id) const {
    auto it = _textures.find(id);
    return it == _textures.end() ? nullptr : it->second.Get();
}

void Material::SetFloat(int id, float value) {
    _floats[id] = value;
    Touch();
}

float Material::GetFloat(int id) const {
    auto it = _floats.find(id);
    return it == _floats.end() ? 0.0f : it->second;
}

void Material::SetColor(int id, Color value) {
    if (id == ColorId())
        color = value;
    else
        _colors[id] = value;
    Touch();
}

Color Material::GetColor(int id) const {
    if (id == ColorId()) return color;
    auto it = _colors.find(id);
    return it == _colors.end() ? Color::White() : it->second;
}

bool Material::HasColor(int id) const {
    return id == ColorId() || _colors.count(id) > 0;
}

std::vector<int> Material::TexturePropertyIds() const {
    std::vector<int> ids;
    ids.reserve(_textures.size());
    for (const auto& [id, texture] : _textures)
        ids.push_back(id);
    return ids;
}

std::unique_ptr<Material> Material::Clone() const {
    auto copy = std::make_unique<Material>(_shader);
    copy->color = color;
    copy->_textures = _textures;
    copy->_floats = _floats;
    copy->_colors = _colors;
    copy->SetName(Name());
    return copy;
}

namespace {
Color ReadColor(const nlohmann::json& j, const std::string& where) {
    if (!j.is_array() || (j.size() != 3 && j.size() != 4))
        throw LoadError(where + ": expected a colour [r, g, b] or [r, g, b, a]");
    float c[4] = {0, 0, 0, 1};
    for (size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number() || !std::isfinite(j[i].get<double>()))
            throw LoadError(where + "[" + std::to_string(i) + "]: expected a number");
        c[i] = static_cast<float>(j[i].get<double>());
    }
    return Color(c[0], c[1], c[2], c[3]);
}
} // namespace

std::unique_ptr<Material> Material::Parse(std::string_view text, const std::string& name) {
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        throw LoadError(name + ": not valid JSON (" + e.what() + ")");
    }
    if (!j.is_object()) throw LoadError(name + ": expected a material object {\"shader\": ...}");
    auto material = std::make_unique<Material>(ShaderKind::Lit);
    for (const auto& [key, value] : j.items()) {
        const std::string where = name + ": " + key;
        if (key == "shader") {
            std::optional<ShaderKind> kind =
                value.is_string() ? ParseShaderKind(value.get<std::string>()) : std::nullopt;
            if (!kind)
                throw LoadError(where + ": expected one of \"unlit\", \"lit\", \"surface\", \"skybox\", \"sprite\", "
                                        "\"particle\", \"ui\"");
            material->_shader = *kind;
        } else if (key == "color") {
            material->color = ReadColor(value, where);
        } else if (key == "textures") {
            if (!value.is_object()) throw LoadError(where + ": expected an object of property: picture path");
            for (const auto& [property, path] : value.items()) {
                if (path.is_null()) continue;
                if (!path.is_string()) throw LoadError(where + "." + property + ": expected a picture path");
                try {
                    Texture& texture = AssetStore::Load<Texture>(path.get<std::string>());
                    material->_textures[PropertyToId(property)] = Ref<Texture>(texture);
                } catch (const LoadError& e) {
                    throw LoadError(where + "." + property + ": " + e.what());
                }
            }
        } else if (key == "floats") {
            if (!value.is_object()) throw LoadError(where + ": expected an object of property: number");
            for (const auto& [property, number] : value.items()) {
                if (!number.is_number() || !std::isfinite(number.get<double>()))
                    throw LoadError(where + "." + property + ": expected a number");
                material->_floats[PropertyToId(property)] = static_cast<float>(number.get<double>());
            }
        } else if (key == "colors") {
            if (!value.is_object()) throw LoadError(where + ": expected an object of property: colour");
            for (const auto& [property, c] : value.items())
                material->SetColor(PropertyToId(property), ReadColor(c, where + "." + property));
        } else {
            Log::Warning(where + ": unknown material key; ignored");
        }
    }
    material->Touch();
    return material;
}

std::unique_ptr<Material> Material::LoadFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) throw LoadError(path.string() + ": file could not be opened");
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    return Parse(text, path.string());
}

} // namespace eng
