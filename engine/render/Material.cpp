/*
 * Keeps a material's textures, floats and colours in maps keyed by small integers, which one
 * process-wide table hands out for property names. The setters finish with Touch, so a reader that
 * remembers Version can notice a change. The main colour sits in its own public field, and the
 * colour accessors route its identifier there. Parse fills a material from JSON using the same
 * table and gets its textures from AssetStore.
 */
#include "render/Material.h"

#include "core/Log.h"
#include "data/AssetStore.h"
#include "data/DataFile.h"
#include "data/LoadError.h"
#include "render/Texture2D.h"

namespace eng {
namespace {
// An identifier is the index of its name in `names`, and `ids` is the reverse lookup. Entries are
// added but not removed, so the first name gets 0, the next 1, and both stay valid.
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
    // The key is copied into `names` before it is moved into the map; the other order would store
    // a moved-from string as the name.
    table.names.push_back(key);
    table.ids.emplace(std::move(key), id);
    return id;
}

// The reference points into a vector that may reallocate when PropertyToId meets a new name, so
// copy the text if it must outlast such a call.
const std::string& Material::PropertyName(int id) {
    static const std::string none;
    const auto& names = Properties().names;
    return id >= 0 && id < static_cast<int>(names.size()) ? names[static_cast<size_t>(id)] : none;
}

// The static keeps the identifier after the first call, which spares later calls the string
// lookup; the accessors below work the same way.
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
int Material::PaintColorId() {
    static const int id = PropertyToId("_PaintColor");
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
    // The new number comes from NextRenderVersion, not from adding one to the old value, so it
    // does not count this material's changes.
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
    // An entry for this identifier in `_colors` would be ignored, because GetColor answers it from
    // the public field.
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
    // The constructor has already given the copy a version of its own; the source's version is not
    // carried over.
    auto copy = std::make_unique<Material>(_shader);
    copy->color = color;
    copy->_textures = _textures;
    copy->_floats = _floats;
    copy->_colors = _colors;
    copy->SetName(Name());
    return copy;
}

std::unique_ptr<Material> Material::Parse(std::string_view text, const std::string& name) {
    Json j = DataFile::Parse(text, name);
    DataFile file(name);
    file.CheckKeys(j, {"shader", "color", "textures", "floats", "colors"}, "",
                   "expected a material object {\"shader\": ...}");
    auto material = std::make_unique<Material>(ShaderKind::Lit);
    // The keys of "textures", "floats" and "colors" are property names, which often start with '_': every one of
    // them is a property, none a comment.
    auto properties = [&](const char* key, const char* expected) -> const Json* {
        if (!j.contains(key)) return nullptr;
        if (!j[key].is_object()) file.Fail(key, expected);
        return &j[key];
    };
    if (j.contains("shader")) {
        const Json& value = j["shader"];
        // A value that is not a string becomes nullopt too, so it gets the same message as an
        // unknown shader name.
        std::optional<ShaderKind> kind = value.is_string() ? ParseShaderKind(value.get<std::string>()) : std::nullopt;
        if (!kind)
            file.Fail("shader", "expected one of \"unlit\", \"lit\", \"surface\", \"skybox\", \"sprite\", "
                                "\"particle\", \"ui\"");
        material->_shader = *kind;
    }
    if (j.contains("color")) material->color = file.Read<Color>(j["color"], "color");
    if (const Json* textures = properties("textures", "expected an object of property: picture path")) {
        for (const auto& [property, path] : textures->items()) {
            const std::string at = "textures." + property;
            // A null path leaves the property unset and is not an error.
            if (path.is_null()) continue;
            if (!path.is_string()) file.Fail(at, "expected a picture path");
            try {
                Texture& texture = AssetStore::Load<Texture>(path.get<std::string>());
                material->_textures[PropertyToId(property)] = Ref<Texture>(texture);
            } catch (const LoadError& e) {
                // Reports the store's error again under this material's name and field, such as
                // "textures._MainTex".
                file.Fail(at, e.what());
            }
        }
    }
    if (const Json* floats = properties("floats", "expected an object of property: number"))
        for (const auto& [property, number] : floats->items())
            material->_floats[PropertyToId(property)] = file.Read<float>(number, "floats." + property);
    // This runs after "color" was read and goes through SetColor, so a "_Color" entry here
    // replaces that value.
    if (const Json* colors = properties("colors", "expected an object of property: colour"))
        for (const auto& [property, c] : colors->items())
            material->SetColor(PropertyToId(property), file.Read<Color>(c, "colors." + property));
    // Textures and floats were written straight into the maps, without their setters, so the
    // version is renewed once here.
    material->Touch();
    return material;
}

std::unique_ptr<Material> Material::LoadFile(const std::filesystem::path& path) {
    return Parse(DataFile::ReadText(path, path.generic_string()), path.generic_string());
}

} // namespace eng
