/*
 * Checks how the physics module plugs into the rest of the engine. One test reads the type
 * registry after installation, another feeds a bad scene file through the loader and captures the
 * error log, and the last drives whole frames and records what a component sees from inside its
 * fixed-step hook. Together they pin the names and ranges that scene files rely on, and the order
 * of hook and simulation within a step.
 */
#include "physics/PhysicsModule.h"

#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "core/Log.h"
#include "data/SceneLoader.h"
#include "data/TypeRegistry.h"
#include "physics/Rigidbody.h"
#include "support/TempAssets.h"

namespace eng::physics_test {
namespace {

using PhysicsModuleTest = PhysicsTest;

TEST_F(PhysicsModuleTest, RegistersTheComponentTypesWithTheirEditorFieldsOnce) {
    InstallPhysicsModule();
    const struct {
        const char* type;
        std::vector<std::string> fields;
    } expected[] = {
        {"BoxCollider", {"center", "size", "isTrigger"}},
        {"SphereCollider", {"center", "radius", "isTrigger"}},
        {"MeshCollider", {"mesh", "isTrigger"}},
        {"Rigidbody", {"mass", "drag", "angularDrag", "useGravity", "isKinematic"}},
        {"Rigidbody2D", {"bodyType", "mass", "gravityScale", "drag", "angularDrag"}},
    };
    for (const auto& e : expected) {
        SCOPED_TRACE(e.type);
        const TypeInfo* info = TypeRegistry::Find(e.type);
        // The assertion ends the test on a missing type, because the pointer is dereferenced right
        // below.
        ASSERT_NE(info, nullptr);
        ASSERT_TRUE(info->factory);
        std::vector<std::string> fields;
        for (const FieldInfo& field : info->fields)
            fields.push_back(field.name);
        // Compares whole vectors, so the order of the fields counts as well as their names.
        EXPECT_EQ(fields, e.fields);
        // A lookup by name yields a single entry and would hide a duplicate, so the full list is
        // counted.
        int sameName = 0;
        for (const TypeInfo* t : TypeRegistry::All())
            sameName += t->name == e.type;
        EXPECT_EQ(sameName, 1);
    }
}

TEST_F(PhysicsModuleTest, ABodyTypeOutsideTheEnumerationIsRefused) {
    InstallPhysicsModule();
    SceneLoader::Install();
    eng::testing::TempAssets assets;
    assets.Write("Levels/bad.json",
                 R"({"objects": [{"components": [{"type": "Rigidbody2D", "fields": {"bodyType": 99}}]}]})");
    LogCapture log;
    EXPECT_FALSE(SceneLoader::LoadInto(SceneManager::ActiveScene(), "Levels/bad.json"));
    EXPECT_EQ(log.Messages(LogLevel::Error),
              std::vector<std::string>{
                  "Levels/bad.json: objects[0].components[0].fields.bodyType: value 99 is out of range 0..2"});
}

TEST_F(PhysicsModuleTest, SimulationRunsInTheFixedStepAfterThePhysicsStepHooks) {
    struct Probe : Behaviour {
        Ref<Rigidbody> body;
        std::vector<float> seen;
        void OnFixedUpdate() override { seen.push_back(body->GetTransform().Position().y); }
    };
    SceneObject& object = SceneObject::Create("Falling");
    auto& body = object.AddComponent<Rigidbody>();
    object.AddComponent<Probe>().body = &body;
    Probe& probe = *object.GetComponent<Probe>();
    FrameLoop::RunFrames(3, 0.02f);
    // The probe starts before the first step; the hook of step n sees the pose written back by step n - 1.
    ASSERT_EQ(probe.seen.size(), 3u);
    // Velocity is updated before position, so step n moves the body by n * g * dt * dt. With dt =
    // 0.02 one unit is 0.003924: the height is -1 unit after the first step and -1 - 2 = -3 units
    // after the second.
    const float fall = 9.81f * 0.02f * 0.02f;
    EXPECT_NEAR(probe.seen[0], 0.0f, 1e-6f);
    EXPECT_NEAR(probe.seen[1], -fall, 1e-6f);
    EXPECT_NEAR(probe.seen[2], -3.0f * fall, 1e-6f);
}

} // namespace
} // namespace eng::physics_test
