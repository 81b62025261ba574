/*
 * Checks how a camera converts between world and screen points, how a partial screen rectangle
 * changes that mapping, and which camera is reported as the main one. The fixture fixes the screen
 * at 800 x 600 because the expected pixels are worked out from that size, and sets 1280 x 720
 * again afterwards. The projection tests compare against hand-derived points or a round trip. The
 * main-camera tests change flags, activity and enabled state, then ask again after each change.
 */
#include "render/Camera.h"

#include <string>
#include <vector>

#include "core/Lifecycle.h"
#include "core/Scene.h"
#include "core/SceneManager.h"
#include "core/SceneObject.h"
#include "core/Screen.h"
#include "engine/render/RenderTestFixture.h"

namespace eng {
namespace {

class CameraTest : public testing::RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        Screen::SetSize(800, 600);
    }
    void TearDown() override {
        Screen::SetSize(1280, 720);
        RenderTest::TearDown();
    }
};

void ExpectNear(Vector3 a, Vector3 b, float tolerance) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

TEST_F(CameraTest, WorldAndScreenPointsRoundTripAndRaysHitThePoint) {
    SceneObject& object = SceneObject::Create("Camera");
    auto& camera = object.AddComponent<Camera>();
    object.GetTransform().SetPositionAndRotation(Vector3(1, 2, -5), Quaternion::Euler(10, 20, 5));
    const Vector3 points[] = {Vector3(0, 0, 0), Vector3(3, -1, 4), Vector3(-2, 5, 10), Vector3(1, 2, 30)};
    for (bool ortho : {false, true}) {
        // One camera is switched between the two projections, so its conversions must follow the
        // field as it is now and not a projection kept from before.
        camera.orthographic = ortho;
        for (const Vector3& p : points) {
            SCOPED_TRACE(ortho ? "orthographic" : "perspective");
            // The screen point's z is the depth, which the way back needs: x and y alone describe
            // a whole ray, not one point.
            const Vector3 s = camera.WorldToScreenPoint(p);
            ExpectNear(camera.ScreenToWorldPoint(s), p, 1e-3f);
            const Ray ray = camera.ScreenPointToRay(Vector2(s.x, s.y));
            EXPECT_NEAR(ray.direction.Magnitude(), 1.0f, 1e-5f);
            // With a direction of length 1, this dot product is the distance along the ray to the
            // spot nearest p. It must be positive, as the point lies ahead of the camera, and
            // GetPoint gives p back only if the ray really passes through it.
            const float along = Vector3::Dot(p - ray.origin, ray.direction);
            EXPECT_GT(along, 0.0f);
            ExpectNear(ray.GetPoint(along), p, 1e-3f);
        }
    }
}

TEST_F(CameraTest, ScreenPointsArePixelsFromTheBottomLeftWithDepth) {
    SceneObject& object = SceneObject::Create("Camera");
    auto& camera = object.AddComponent<Camera>();
    camera.fieldOfView = 90.0f;
    object.GetTransform().SetPosition(Vector3(0, 0, -10));
    // The point straight ahead lands in the middle of the screen, 800 / 2 and 600 / 2, and its
    // depth is the 10 units from z = -10 to z = 0.
    ExpectNear(camera.WorldToScreenPoint(Vector3(0, 0, 0)), Vector3(400, 300, 10), 1e-3f);
    // At depth 10 with a 90° vertical field the top edge is 10 units up, the right edge 10 * 4/3 across.
    ExpectNear(camera.WorldToScreenPoint(Vector3(0, 10, 0)), Vector3(400, 600, 10), 1e-2f);
    // The opposite corner of the view, 13.33 units left and 10 down, is pixel (0, 0).
    ExpectNear(camera.WorldToScreenPoint(Vector3(-10.0f * 4 / 3, -10, 0)), Vector3(0, 0, 10), 1e-2f);
}

// A camera drawing into part of the screen maps its view onto that part, with that part's aspect; a rectangle
// reaching past the screen is cut to it.
TEST_F(CameraTest, ARectangleMapsTheViewOntoItsPartOfTheScreen) {
    SceneObject& object = SceneObject::Create("Camera");
    auto& camera = object.AddComponent<Camera>();
    camera.fieldOfView = 90.0f;
    object.GetTransform().SetPosition(Vector3(0, 0, -10));
    struct Case {
        Rect rect;
        Rect pixels;
    };
    // Second case: 0.5 * 800 = 400, 0.25 * 600 = 150, and a size of 200 x 300. Third case: x runs
    // from 600 to 1000 and is cut at 800, y runs from -300 to 300 and is cut at 0, which leaves
    // 200 x 300 as well.
    const Case cases[] = {
        {Rect(0, 0, 1, 1), Rect(0, 0, 800, 600)},
        {Rect(0.5f, 0.25f, 0.25f, 0.5f), Rect(400, 150, 200, 300)},
        {Rect(0.75f, -0.5f, 0.5f, 1.0f), Rect(600, 0, 200, 300)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.rect);
        camera.rect = c.rect;
        EXPECT_EQ(camera.PixelRect(), c.pixels);
        const float aspect = c.pixels.width / c.pixels.height;
        EXPECT_FLOAT_EQ(camera.Aspect(), aspect);
        const Vector2 middle = c.pixels.Center();
        ExpectNear(camera.WorldToScreenPoint(Vector3(0, 0, 0)), Vector3(middle.x, middle.y, 10), 1e-3f);
        // At depth 10 with a 90° vertical field the rectangle's top edge is 10 units up, its right edge 10 × aspect.
        ExpectNear(camera.WorldToScreenPoint(Vector3(10 * aspect, 10, 0)),
                   Vector3(c.pixels.x + c.pixels.width, c.pixels.y + c.pixels.height, 10), 1e-2f);
        // The way back from the rectangle's bottom left pixel must use the same cut rectangle and
        // aspect.
        ExpectNear(camera.ScreenToWorldPoint(Vector3(c.pixels.x, c.pixels.y, 10)), Vector3(-10 * aspect, -10, 0),
                   1e-3f);
    }
}

TEST_F(CameraTest, MainIsTheFirstEnabledMainCameraOnAnActiveObject) {
    EXPECT_EQ(Camera::Main(), nullptr);
    SceneObject& first = SceneObject::Create("First");
    SceneObject& second = SceneObject::Create("Second");
    SceneObject& third = SceneObject::Create("Third");
    auto& a = first.AddComponent<Camera>();
    auto& b = second.AddComponent<Camera>();
    auto& c = third.AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(), &a);
    a.isMain = false;
    EXPECT_EQ(Camera::Main(), &b);
    // The camera stays enabled here; its object being inactive is enough to pass it over.
    second.SetActive(false);
    EXPECT_EQ(Camera::Main(), &c);
    c.SetEnabled(false);
    EXPECT_EQ(Camera::Main(), nullptr);
    second.SetActive(true);
    // Switching the object on again would make b the main camera, but b is destroyed at once, so
    // the next lookup must not find it. The first camera has lost its flag and the third is
    // disabled, which leaves none.
    DestroyImmediate(b);
    EXPECT_EQ(Camera::Main(), nullptr);
}

TEST_F(CameraTest, MainFromTheListEqualsAWalkOfTheHierarchy) {
    // Cameras enabled in an order unlike the hierarchy's, switched on and off in many patterns.
    SceneObject& root = SceneObject::Create("Root");
    SceneObject& other = SceneObject::Create("Other");
    std::vector<Camera*> cameras;
    std::vector<SceneObject*> objects;
    for (int i = 0; i < 6; ++i) {
        SceneObject& o = SceneObject::Create("C" + std::to_string(i));
        o.GetTransform().SetParent(&(i % 2 ? other : root).GetTransform(), false);
        objects.push_back(&o);
    }
    // Odd numbers hang under Other and even ones under Root, so the hierarchy's order is now C4,
    // C0, C2, C1, C3, C5, while the cameras are added in the order C5, C2, C0, C3, C1, C4.
    objects[4]->GetTransform().SetSiblingIndex(0);
    for (int i : {5, 2, 0, 3, 1, 4})
        cameras.push_back(&objects[static_cast<size_t>(i)]->AddComponent<Camera>());
    // The plain definition to compare with: roots in scene order, each one's cameras in hierarchy
    // order, first match wins.
    auto walk = []() -> Camera* {
        for (Transform* r : SceneManager::ActiveScene().Roots())
            for (Camera* c : r->GetSceneObject().GetComponentsInChildren<Camera>())
                if (c->isMain && c->IsActiveAndEnabled()) return c;
        return nullptr;
    };
    // Each of the 64 values is one on/off combination of the six cameras, bit i standing for
    // cameras[i].
    for (int pattern = 0; pattern < 64; ++pattern) {
        for (size_t i = 0; i < cameras.size(); ++i)
            cameras[i]->SetEnabled((pattern >> i) & 1);
        cameras[static_cast<size_t>(pattern % 6)]->isMain = pattern % 3 != 0;
        // Every fifth pattern switches Root off and C0, C2 and C4 with it, so a main camera can
        // then come only from Other.
        root.SetActive(pattern % 5 != 0);
        EXPECT_EQ(Camera::Main(), walk()) << pattern;
    }
}

} // namespace
} // namespace eng
