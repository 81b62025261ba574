/*
 * Builds sprites, each a rectangle of a picture with a pivot and a scale, from code or from JSON
 * text. Parse checks every field, loads the picture, fills in defaults and ends in the same Create
 * as direct callers. WorldSize and UVRect then derive the drawn size and the texture coordinates
 * from the stored pixel rectangle.
 */
#include "render/Sprite.h"

#include <cmath>

#include "data/AssetStore.h"
#include "data/DataFile.h"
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
    // Zero, negative, infinite and NaN scales all become 100.
    sprite->pixelsPerUnit = pixelsPerUnit > 0.0f && std::isfinite(pixelsPerUnit) ? pixelsPerUnit : 100.0f;
    return sprite;
}

Vector2 Sprite::WorldSize() const {
    // Checked again because a Sprite can be made without Create. At 100, a rectangle of 200 by 50
    // pixels measures 2 by 0.5 units.
    const float ppu = pixelsPerUnit > 0.0f ? pixelsPerUnit : 100.0f;
    return Vector2(rect.width / ppu, rect.height / ppu);
}

Rect Sprite::UVRect() const {
    const Texture2D* p = texture.Get();
    if (!p) return Rect(0, 0, 1, 1);
    const float w = static_cast<float>(p->Width());
    const float h = static_cast<float>(p->Height());
    // In a 128 by 64 picture, the pixel rectangle (0, 32, 64, 32) becomes (0, 0.5, 0.5, 0.5).
    return Rect(rect.x / w, rect.y / h, rect.width / w, rect.height / h);
}

std::unique_ptr<Sprite> Sprite::Parse(std::string_view text, const std::string& name) {
    Json j = DataFile::Parse(text, name);
    DataFile file(name);
    file.CheckKeys(j, {"texture", "rect", "pivot", "pixelsPerUnit"}, "", "expected a sprite object {\"texture\": ...}");
    if (!j.contains("texture") || !j["texture"].is_string()) file.Fail("texture", "expected a picture path");
    Texture2D* picture = nullptr;
    try {
        picture = &AssetStore::Load<Texture2D>(j["texture"].get<std::string>());
    } catch (const LoadError& e) {
        // Reports the load error against the "texture" key. The code below relies on Fail not
        // returning, since picture is still null here.
        file.Fail("texture", e.what());
    }
    Rect rect(0, 0, static_cast<float>(picture->Width()), static_cast<float>(picture->Height()));
    if (j.contains("rect")) {
        auto r = file.Read<std::vector<float>>(j["rect"], "rect");
        if (r.size() != 4) file.Fail("rect", "expected 4 numbers [x, y, width, height]");
        if (r[2] <= 0.0f || r[3] <= 0.0f) file.Fail("rect", "width and height must be positive");
        rect = Rect(r[0], r[1], r[2], r[3]);
    }
    Vector2 pivot(0.5f, 0.5f);
    if (j.contains("pivot")) pivot = file.Read<Vector2>(j["pivot"], "pivot");
    float ppu = 100.0f;
    if (j.contains("pixelsPerUnit")) {
        ppu = file.Read<float>(j["pixelsPerUnit"], "pixelsPerUnit");
        // Written as a negated test so that NaN is refused too.
        if (!(ppu > 0.0f)) file.Fail("pixelsPerUnit", "expected a positive number");
    }
    return Create(Ref<Texture2D>(picture), rect, pivot, ppu);
}

} // namespace eng
