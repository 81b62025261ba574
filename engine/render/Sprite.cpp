#include "render/Sprite.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "data/AssetStore.h"
#include "data/LoadError.h"

namespace eng {

std::unique_ptr<Sprite> Sprite::Create(Ref<Texture2D> picture, float pixelsPerUnit) {
    Rect whole;
    if (Texture2D* p = picture.Get())
        whole = Rect(0, 0, static_cast<float>(p->Width()), static_cast<float>(p->Height()));
    return Create(picture, whole, Vector2(0.5f, 0.5f), pixelsPerUnit);
}

std::unique_ptr<Sprite> Sprite::Create(Ref<Texture2D> picture, const Rect& rect, Vector2 pivot, float pixelsPerUnit) {
    auto sprite = std::make_unique<Sprite>();
    sprite->texture = picture;
    sprite->rect = rect;
    sprite->pivot = pivot;
    sprite->pixelsPerUnit = pixelsPerUnit > 0.0f && std::isfinite(pixelsPerUnit) ? pixelsPerUnit : 100.0f;
    return sprite;
}

Vector2 Sprite::WorldSize() const {
    const float ppu = pixelsPerUnit > 0.0f ? pixelsPerUnit : 100.0f;
    return Vector2(rect.width / ppu, rect.height / ppu);
}

Rect Sprite::UVRect() const {
    const Texture2D* p = texture.Get();
    if (!p) return Rect(0, 0, 1, 1);
    const float w = static_cast<float>(p->Width());
    const float h = static_cast<float>(p->Height());
    return Rect(rect.x / w, rect.y / h, rect.width / w, rect.height / h);
}

std::unique_ptr<Sprite> Sprite::Parse(std::string_view text, const std::string& name) {
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        throw LoadError(name + ": not valid JSON (" + e.what() + ")");
    }
    if (!j.is_object()) throw LoadError(name + ": expected a sprite object {\"texture\": ...}");
    if (!j.contains("texture") || !j["texture"].is_string())
        throw LoadError(name + ": texture: expected a picture path");
    Texture2D* picture = nullptr;
    try {
        picture = &AssetStore::Load<Texture2D>(j["texture"].get<std::string>());
    } catch (const LoadError& e) {
        throw LoadError(name + ": texture: " + e.what());
    }
    auto numbers = [&](const char* key, size_t count, std::vector<float> fallback) {
        if (!j.contains(key)) return fallback;
        const auto& v = j[key];
        if (!v.is_array() || v.size() != count)
            throw LoadError(name + ": " + key + ": expected " + std::to_string(count) + " numbers");
        std::vector<float> out;
        for (const auto& n : v) {
            if (!n.is_number() || !std::isfinite(n.get<double>()))
                throw LoadError(name + ": " + key + ": expected numbers");
            out.push_back(static_cast<float>(n.get<double>()));
        }
        return out;
    };
    auto r = numbers("rect", 4, {0, 0, static_cast<float>(picture->Width()), static_cast<float>(picture->Height())});
    auto p = numbers("pivot", 2, {0.5f, 0.5f});
    float ppu = 100.0f;
    if (j.contains("pixelsPerUnit")) {
        const auto& v = j["pixelsPerUnit"];
        if (!v.is_number() || !(v.get<double>() > 0.0) || !std::isfinite(v.get<double>()))
            throw LoadError(name + ": pixelsPerUnit: expected a positive number");
        ppu = static_cast<float>(v.get<double>());
    }
    if (r[2] <= 0.0f || r[3] <= 0.0f) throw LoadError(name + ": rect: width and height must be positive");
    return Create(Ref<Texture2D>(picture), Rect(r[0], r[1], r[2], r[3]), Vector2(p[0], p[1]), ppu);
}

} // namespace eng
