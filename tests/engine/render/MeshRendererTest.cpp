/*
 * Checks which material or mesh a renderer and a filter hand out, and how world bounds follow from
 * the mesh and the transform. Each test keeps the shared asset itself and passes it in through a
 * Ref, then asks for an own copy and changes that. GetMaterialIfAny and GetMeshIfAny tell which of
 * the two is in use, and the checks compare addresses, so equal content is not enough to pass.
 */
#include "render/MeshRenderer.h"

#include "core/Lifecycle.h"
#include "core/SceneObject.h"
#include "engine/render/RenderTestFixture.h"
#include "mesh/MeshFilter.h"

namespace eng {
namespace {

class MeshRendererTest : public testing::RenderTest {};

TEST_F(MeshRendererTest, OwnMaterialInstanceLeavesTheSharedOneAlone) {
    Material shared(ShaderKind::Surface);
    shared.color = Color::Red();
    SceneObject& a = SceneObject::Create("A");
    SceneObject& b = SceneObject::Create("B");
    auto& ra = a.AddComponent<MeshRenderer>();
    auto& rb = b.AddComponent<MeshRenderer>();
    ra.SetSharedMaterial(Ref<Material>(&shared));
    rb.SetSharedMaterial(Ref<Material>(&shared));

    EXPECT_EQ(ra.GetMaterialIfAny(), &shared);
    Material& own = ra.GetMaterial();
    EXPECT_NE(&own, &shared);
    EXPECT_EQ(&ra.GetMaterial(), &own) << "the instance is made once";
    EXPECT_EQ(own.Shader(), ShaderKind::Surface);
    own.color = Color::Blue();
    // The shared material never had "_X" set and must read 0 afterwards, which shows the float
    // values are copied along with the colour.
    own.SetFloat("_X", 3.0f);
    EXPECT_EQ(shared.color, Color::Red());
    EXPECT_FLOAT_EQ(shared.GetFloat("_X"), 0.0f);
    EXPECT_EQ(ra.GetMaterialIfAny(), &own);
    EXPECT_EQ(rb.GetMaterialIfAny(), &shared);

    // Another component may hold the instance (the particles share the level mesh's material this way); it
    // lives as long as its renderer.
    Ref<Material> held(&own);
    rb.SetMaterial(held);
    EXPECT_EQ(rb.GetMaterialIfAny(), &own);
    DestroyImmediate(a);
    // The instance ends with the renderer that made it, and both Refs to it, the one here and the
    // one inside rb, turn empty instead of dangling.
    EXPECT_FALSE(held);
    EXPECT_EQ(rb.GetMaterialIfAny(), nullptr);
}

TEST_F(MeshRendererTest, FilterOwnMeshIsACopyWithItsOwnVersion) {
    auto shared = Mesh::CreateQuad(1, 1);
    SceneObject& object = SceneObject::Create("Model");
    auto& filter = object.AddComponent<MeshFilter>();
    filter.SetSharedMesh(Ref<Mesh>(shared.get()));
    EXPECT_EQ(filter.GetMeshIfAny(), shared.get());

    Mesh& own = filter.GetMesh();
    EXPECT_NE(&own, shared.get());
    EXPECT_EQ(filter.GetMeshIfAny(), &own);
    const uint64_t sharedVersion = shared->Version();
    const uint64_t before = own.Version();
    auto vertices = own.Vertices();
    vertices[0] = Vector3(9, 9, 9);
    // The edited list goes back through SetVertices, and that call must raise the version of the
    // own mesh alone.
    own.SetVertices(vertices);
    EXPECT_GT(own.Version(), before);
    EXPECT_EQ(shared->Vertices()[0], Vector3(-0.5f, -0.5f, 0));
    EXPECT_EQ(shared->Version(), sharedVersion);

    filter.SetSharedMesh(Ref<Mesh>(shared.get()));
    EXPECT_EQ(filter.GetMeshIfAny(), shared.get()) << "a new shared mesh replaces the own copy";
}

TEST_F(MeshRendererTest, WorldBoundsFollowTheTransform) {
    auto mesh = Mesh::CreateCube(2);
    SceneObject& object = SceneObject::Create("Box");
    object.AddComponent<MeshFilter>().SetSharedMesh(Ref<Mesh>(mesh.get()));
    auto& renderer = object.AddComponent<MeshRenderer>();
    object.GetTransform().SetPosition(Vector3(10, 0, 0));
    object.GetTransform().SetLocalScale(Vector3(1, 3, 1));
    // The cube of edge 2, scaled by 3 in y, is 6 high, and its centre moves to x = 10 with the
    // object.
    Bounds b = renderer.WorldBounds();
    EXPECT_NEAR(b.center.x, 10.0f, 1e-5f);
    EXPECT_NEAR(b.Size().y, 6.0f, 1e-5f);
}

} // namespace
} // namespace eng
