#include "paint/PaintableTexture.h"

#include "core/Log.h"
#include "core/SceneObject.h"
#include "data/TypeRegistry.h"
#include "render/Material.h"
#include "render/MeshRenderer.h"

namespace eng {

PaintableTexture::PaintableTexture() = default;
PaintableTexture::~PaintableTexture() = default;

void PaintableTexture::Reflect(TypeBuilder<PaintableTexture>& type) {
    type.Field("propertyName", &PaintableTexture::propertyName)
        .Field("width", &PaintableTexture::width)
        .Field("height", &PaintableTexture::height);
}

void PaintableTexture::OnCreate() {
    Target();
}

RenderTexture& PaintableTexture::Target() {
    if (_target) return *_target;
    auto checked = [this](int size, const char* what) {
        if (size >= 1 && size <= MaxSize) return size;
        int fixed = size < 1 ? 1 : MaxSize;
        Log::Warning(Format("{0}: paintable texture {1} {2} is outside 1..{3}; {4} is used", GetSceneObject().Path(),
                            what, size, MaxSize, fixed));
        return fixed;
    };
    width = checked(width, "width");
    height = checked(height, "height");
    _target = std::make_unique<RenderTexture>(width, height, TextureFormat::RGBAFloat, 0);
    _target->SetName(GetSceneObject().Name() + " (painted)");
    _target->Clear(Color::Clear());
    ShowInMaterial();
    return *_target;
}

void PaintableTexture::ShowInMaterial() {
    auto* renderer = GetComponent<MeshRenderer>();
    if (!renderer) {
        Log::Warning(
            Format("{0}: the paintable texture has no MeshRenderer on its object to show it", GetSceneObject().Path()));
        return;
    }
    renderer->GetMaterial().SetTexture(Material::PropertyToId(propertyName), Ref<Texture>(*_target));
}

void PaintableTexture::Clear(Color color) {
    Target().Clear(color);
}

StrokeResult PaintableTexture::Paint(PaintableModel& model, const SphereStamp& stamp, TriangleSelection selection) {
    return _painter.Paint(model, Target(), stamp, selection);
}

} // namespace eng
