#include "surface/Painter.h"

#include "core/Log.h"
#include "core/SceneObject.h"
#include "extensions/Transforms.h"
#include "math/Color.h"

eng::SphereBrush* Painter::Brush() {
    eng::SphereBrush* brush = MyDecal.Get();
    if (!brush && !_warnedNoBrush) {
        _warnedNoBrush = true;
        eng::Log::Warning(
            eng::Format("Painter on '{0}' has no sphere brush (MyDecal); it paints nothing", GetSceneObject().Path()));
    }
    return brush;
}

void Painter::SetTarget(eng::PaintableModel* model, eng::PaintableTexture* texture,
                        const std::vector<eng::Ref<eng::Transform>>& points) {
    if (eng::SphereBrush* brush = Brush()) {
        brush->targetModel = eng::Ref<eng::PaintableModel>(model);
        brush->targetTexture = eng::Ref<eng::PaintableTexture>(texture);
    }
    referencePoints = points;
    _warnedNoPoints = false;
}

void Painter::Paint(eng::Vector3 point, eng::Quaternion rotation) {
    if (eng::SphereBrush* brush = Brush()) brush->HitPoint(false, 0, 1.0f, 0, point, rotation);
}

void Painter::OnUpdate() {
    if (!_enabled) return;
    const eng::Vector3 position = GetTransform().Position();
    int index;
    const eng::Transform* closest = Vanto::Extensions::Transforms::FindClosest(position, referencePoints, index);
    if (!closest) {
        if (!_warnedNoPoints) {
            _warnedNoPoints = true;
            eng::Log::Warning(eng::Format("Painter on '{0}' is switched on without reference points; it paints nothing",
                                          GetSceneObject().Path()));
        }
        return;
    }
    eng::SphereBrush* brush = Brush();
    if (!brush) return;
    const eng::Vector3 d = closest->Position() - position;
    brush->color = eng::Color(distanceMultiplier * d.x, distanceMultiplier * d.y, distanceMultiplier * d.z, 1.0f);
    Paint(position, GetTransform().Rotation());
}

void Painter::Reflect(eng::TypeBuilder<Painter>& type) {
    type.Field("MyDecal", &Painter::MyDecal)
        .Field("referencePoints", &Painter::referencePoints)
        .Field("distanceMultiplier", &Painter::distanceMultiplier);
}
