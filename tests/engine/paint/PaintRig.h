#pragma once

#include <cmath>
#include <memory>

#include "core/SceneObject.h"
#include "math/MathF.h"
#include "mesh/MeshFilter.h"
#include "paint/PaintModule.h"
#include "paint/PaintableModel.h"
#include "paint/PaintableTexture.h"
#include "paint/SphereBrush.h"
#include "render/MeshRenderer.h"
#include "render/RenderModule.h"

namespace eng::testing {

/// A paintable model with its texture and a brush aimed at both, built the way a level sets them up.
struct PaintRig {
    std::unique_ptr<Mesh> mesh;
    SceneObject* object = nullptr;
    MeshFilter* filter = nullptr;
    MeshRenderer* renderer = nullptr;
    PaintableModel* model = nullptr;
    PaintableTexture* texture = nullptr;
    SphereBrush* brush = nullptr;

    PaintRig(std::unique_ptr<Mesh> mesh_, int width, int height) : mesh(std::move(mesh_)) {
        object = &SceneObject::Create("Model");
        object->SetActive(false);
        filter = &object->AddComponent<MeshFilter>();
        filter->SetSharedMesh(Ref<Mesh>(*mesh));
        renderer = &object->AddComponent<MeshRenderer>();
        model = &object->AddComponent<PaintableModel>();
        texture = &object->AddComponent<PaintableTexture>();
        texture->width = width;
        texture->height = height;
        object->SetActive(true);
        brush = &SceneObject::Create("Brush").AddComponent<SphereBrush>();
        brush->targetModel = *model;
        brush->targetTexture = *texture;
    }

    /// A real stroke at full pressure, as the painter makes it.
    void Stroke(Vector3 position) { brush->HitPoint(false, 0, 1.0f, 0, position, Quaternion::Identity()); }

    /// The texel at (x, y) of the painted texture.
    Color Texel(int x, int y) const { return texture->Target().GetPixel(x, y); }
    bool Painted(int x, int y) const { return Texel(x, y) != Color::Clear(); }
};

/// The point of a unit UV sphere (as Mesh::CreateSphere lays it out) at texture coordinate (u, v).
inline Vector3 SpherePoint(float u, float v) {
    float theta = (v - 0.5f) * math::Pi, phi = u * 2.0f * math::Pi;
    return Vector3(std::cos(theta) * std::cos(phi), std::sin(theta), std::cos(theta) * std::sin(phi));
}

} // namespace eng::testing
