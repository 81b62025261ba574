/*
 * Gives the physics tests a clean engine, a way to run fixed steps, and ready-made shapes. The
 * scene helpers return references to objects the engine owns, which a reset ends. The sphere
 * builder makes plain vertex and index lists that a mesh collider can take over.
 */
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/FrameLoop.h"
#include "core/SceneObject.h"
#include "math/MathF.h"
#include "physics/BoxCollider.h"
#include "physics/MeshCollider.h"
#include "physics/PhysicsModule.h"
#include "physics/SphereCollider.h"

namespace eng::physics_test {

/// A fresh engine with the physics module for every test.
class PhysicsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Tests that reset again midway do not reinstall the module, so they count on it outliving
        // a reset.
        ResetEngine();
        InstallPhysicsModule();
    }
    // This runs after the test body's locals are gone, so a test whose scene refers to a local
    // Mesh must reset before it returns.
    void TearDown() override { ResetEngine(); }

    /// Runs frames of one physics step each.
    static void Steps(int count) { FrameLoop::RunFrames(count, 0.02f); }

    static SceneObject& Box(const std::string& name, Vector3 position, Vector3 size = Vector3::One(), int layer = 0) {
        SceneObject& object = SceneObject::Create(name);
        object.SetLayer(layer);
        object.GetTransform().SetPosition(position);
        object.AddComponent<BoxCollider>().SetSize(size);
        return object;
    }
};

/// A latitude-longitude sphere around the origin: `stacks` bands from pole to pole, `slices` around.
struct SphereMesh {
    std::vector<Vector3> positions;
    std::vector<int> indices;
};

// Needs at least 2 stacks and 3 slices. Triangles are wound so that (b - a) x (c - a) points
// outward, which makes the outside the front face.
inline SphereMesh MakeSphereMesh(float radius, int stacks, int slices) {
    SphereMesh mesh;
    mesh.positions.push_back(Vector3(0.0f, radius, 0.0f));
    // Rings run from 1 to stacks - 1, as each pole is a single vertex.
    for (int i = 1; i < stacks; ++i) {
        float polar = math::Pi * static_cast<float>(i) / static_cast<float>(stacks);
        for (int j = 0; j < slices; ++j) {
            float azimuth = 2.0f * math::Pi * static_cast<float>(j) / static_cast<float>(slices);
            mesh.positions.push_back(Vector3(radius * std::sin(polar) * std::cos(azimuth), radius * std::cos(polar),
                                             radius * std::sin(polar) * std::sin(azimuth)));
        }
    }
    mesh.positions.push_back(Vector3(0.0f, -radius, 0.0f));
    const int bottom = static_cast<int>(mesh.positions.size()) - 1;
    // Index 0 is the top pole, so rings start at 1. The modulo closes the seam: with 128 slices,
    // ring(2, 128) is 129, the same as ring(2, 0).
    auto ring = [slices](int stack, int slice) { return 1 + (stack - 1) * slices + (slice % slices); };
    for (int j = 0; j < slices; ++j)
        mesh.indices.insert(mesh.indices.end(), {0, ring(1, j + 1), ring(1, j)});
    // Stops one ring early because each band also uses ring i + 1; with 2 stacks the two caps meet
    // and no band is made.
    for (int i = 1; i < stacks - 1; ++i)
        for (int j = 0; j < slices; ++j) {
            mesh.indices.insert(mesh.indices.end(), {ring(i, j), ring(i, j + 1), ring(i + 1, j)});
            mesh.indices.insert(mesh.indices.end(), {ring(i, j + 1), ring(i + 1, j + 1), ring(i + 1, j)});
        }
    for (int j = 0; j < slices; ++j)
        mesh.indices.insert(mesh.indices.end(), {bottom, ring(stacks - 1, j), ring(stacks - 1, j + 1)});
    return mesh;
}

} // namespace eng::physics_test
