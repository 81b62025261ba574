/*
 * Compares the type registry with a table of camera components and the fields that scene files may
 * set on them. A lookup by full name must give an entry with a factory and exactly the listed
 * fields. Two types from the outer namespace are checked separately at the end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/TypeRegistry.h"
#include "support/GameFixture.h"

using namespace eng;

namespace {

using CameraTypesTest = eng::testing::GameTest;

// Scene files name each camera component and its editor-set fields; a type or field left out of the list would
// make a scene that sets it fail to load.
TEST_F(CameraTypesTest, EveryCameraComponentIsUsableFromSceneFilesWithItsFields) {
    // An empty field list is a check too: such a type must have no registered fields at all.
    struct Case {
        const char* type;
        std::vector<std::string> fields;
    };
    // Put before each name in the table, so the entry \"CameraEffects::CamCameraShake\" is looked
    // up in a namespace nested inside this one.
    const std::string ns = "Kestrum::_CameraSystem::";
    const Case cases[] = {
        {"CamController",
         {"updateMethod", "updatePosition", "updateRotation", "cameraControllerMethods", "isCameraMovementOverriden",
          "canMove", "positionOffset", "rotationOffset"}},
        {"CamControllerMethod", {"tag"}},
        {"CamControllerRestrictions", {}},
        {"CamTransitionMethod", {}},
        {"CamGetPosition", {"currentTarget", "otherTargets", "forceTeleportOnTargetChange"}},
        {"CamGetCenterOfPositions", {"targets"}},
        {"CamGetCenterOfGravity", {"targets"}},
        {"CamGetPositionInBetweenTwo",
         {"isActive", "firstTarget", "secondTarget", "maxDistanceFromFirstTarget", "middlePointLerpValue",
          "distanceCurve"}},
        {"CamCustomPositionOffset", {"offset"}},
        {"CamStartPositionOffsetFromTarget", {"offsetObject"}},
        {"CamStartPositionOffsetRelativeToTarget", {"target"}},
        {"CamGetRotation", {"target"}},
        {"CamLookAtTarget", {"target", "allowTilt"}},
        {"CamCustomRotationOffset", {"offset"}},
        {"CamRotationOffsetRelativeToTarget", {}},
        {"CamStartRotationOffsetRelativeToTarget", {"target"}},
        {"CamFollowRigidly", {}},
        {"CamFollowSmoothly", {"smoothingSpeed"}},
        {"CamFollowWithCurve", {"followCurve", "maxDistance", "followSpeed"}},
        {"CamFollowWithSpeedLimit", {"maxSpeed"}},
        {"CamRotateSmoothly", {"smoothingCurve", "baseSpeed", "minDifference", "maxDifference"}},
        {"CamCameraAxis",
         {"isActive", "setMinX", "minX", "setMaxX", "maxX", "setMinY", "minY", "setMaxY", "maxY", "setMinZ", "minZ",
          "setMaxZ", "maxZ"}},
        {"CamClampRotationAngle",
         {"isActive", "setMinX", "minX", "setMaxX", "maxX", "setMinY", "minY", "setMaxY", "maxY", "setMinZ", "minZ",
          "setMaxZ", "maxZ"}},
        {"CamLimitDistanceFromTarget", {"isActive", "targetObject", "maxRadius"}},
        {"CameraEffects::CamCameraShake", {"duration", "magnitude", "cameraTransform", "constantShakeMagnitude"}},
    };
    for (const Case& c : cases) {
        const TypeInfo* info = TypeRegistry::Find(ns + c.type);
        // An assertion that ends the test, because the lines after it read through the pointer.
        ASSERT_NE(info, nullptr) << c.type;
        // Without a factory the name would be known but no component could be made from it.
        EXPECT_TRUE(info->factory) << c.type;
        std::vector<std::string> names;
        for (const FieldInfo& field : info->fields)
            names.push_back(field.name);
        // Whole lists are compared, so a missing, extra or renamed field fails, and so does a
        // changed order. Adding a field to a component means adding it to the table at the same
        // place.
        EXPECT_EQ(names, c.fields) << c.type;
    }
    // This type sits directly in Kestrum, so the prefix used by the table would not find it. Its
    // fields are checked by number and not by name.
    const TypeInfo* relative = TypeRegistry::Find("Kestrum::CamCustomPositionOffsetRelativeToTarget");
    ASSERT_NE(relative, nullptr);
    EXPECT_EQ(relative->fields.size(), 2u);
    EXPECT_NE(TypeRegistry::Find("Kestrum::CameraManager"), nullptr);
}

} // namespace
