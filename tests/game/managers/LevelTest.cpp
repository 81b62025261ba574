/*
 * Checks that Level::Validate accepts a level only while it holds both a live progress handler and
 * a reference point, adding and removing one requirement at a time.
 */
#include <gtest/gtest.h>

#include "core/Lifecycle.h"
#include "core/SceneObject.h"
#include "managers/Level.h"
#include "support/GameFixture.h"
#include "surface/ProgressHandler.h"

using namespace eng;

namespace {

class Measure : public Kestrum::ProgressHandler {};

using LevelTest = eng::testing::GameTest;

TEST_F(LevelTest, PlayableOnlyWithALiveProgressHandlerAndAReferencePoint) {
    SceneObject& root = SceneObject::Create("Level");
    Level& level = root.AddComponent<Level>();
    Measure& measure = SceneObject::Create("Measure").AddComponent<Measure>();
    Transform& point = SceneObject::Create("Point").GetTransform();

    EXPECT_FALSE(level.Validate()) << "nothing set";
    level.progressHandler = Ref<Kestrum::ProgressHandler>(measure);
    EXPECT_FALSE(level.Validate()) << "no reference point";
    level.referencePoints = {Ref<Transform>(point)};
    EXPECT_TRUE(level.Validate());
    level.progressHandler.Reset();
    EXPECT_FALSE(level.Validate()) << "no progress handler";

    level.progressHandler = Ref<Kestrum::ProgressHandler>(measure);
    // The Ref is assigned again first, so the level still holds a reference when its target dies.
    // Validate has to notice the dead target, not just an unset field.
    DestroyImmediate(measure.GetSceneObject());
    EXPECT_FALSE(level.Validate()) << "its progress handler has been destroyed";
}

} // namespace
