#pragma once

#include "core/Behaviour.h"
#include "math/Color.h"
#include "math/LayerMask.h"
#include "math/Matrix4x4.h"
#include "math/Rect.h"
#include "math/Vector2.h"
#include "math/Vector3.h"
#include "render/Ray.h"

namespace eng {

template <class T>
class TypeBuilder;

/// Looks at the scene from its object's position along the object's forward (+z). Screen points are in pixels
/// of core/Screen.h with the origin at the bottom-left; their z is the depth along the camera's forward. The main
/// camera draws the picture; every other enabled camera (isMain off) draws its view over it, into its own
/// rectangle of the screen.
class Camera : public Behaviour {
public:
    /// Vertical field of view in degrees (perspective).
    float fieldOfView = 60.0f;
    /// Distance of the near clipping plane.
    float nearClip = 0.3f;
    /// Distance of the far clipping plane.
    float farClip = 1000.0f;
    /// Colour the picture is cleared to where no skybox is set.
    Color backgroundColor = Color(0.19f, 0.30f, 0.47f, 1.0f);
    /// Whether the camera may be the main camera.
    bool isMain = true;
    /// Orthographic projection instead of perspective.
    bool orthographic = false;
    /// Half the view height in world units when orthographic.
    float orthographicSize = 5.0f;
    /// The part of the screen drawn into, in fractions of its width and height from the bottom-left.
    Rect rect = Rect(0.0f, 0.0f, 1.0f, 1.0f);
    /// The layers whose objects this camera draws.
    LayerMask cullingMask = LayerMask::Everything();

    /// The main camera: the first enabled camera with isMain on an active object, in hierarchy order of the
    /// active scene, then the persistent one; null when there is none.
    static Camera* Main();
    /// Joins the list of enabled cameras Main() picks from.
    void OnEnable() override;
    /// Leaves that list.
    void OnDisable() override;

    /// World to view space (OpenGL convention: the camera looks down −z of view space).
    Matrix4x4 ViewMatrix() const;
    /// View to clip space for a width / height ratio.
    Matrix4x4 ProjectionMatrix(float aspect) const;
    /// ProjectionMatrix for the camera's own rectangle.
    Matrix4x4 ProjectionMatrix() const;
    /// The screen's width / height.
    static float ScreenAspect();
    /// The rectangle drawn into, in pixels of the screen (rect clamped to the screen).
    Rect PixelRect() const;
    /// The width / height of PixelRect (the screen's aspect for a camera on the whole screen).
    float Aspect() const;

    /// A world point as a screen point: pixels from the bottom-left, z = depth in front of the camera.
    Vector3 WorldToScreenPoint(Vector3 worldPoint) const;
    /// A screen point (pixels, z = depth in front of the camera) as a world point.
    Vector3 ScreenToWorldPoint(Vector3 screenPoint) const;
    /// The ray from the near plane through a screen point, pointing away from the camera.
    Ray ScreenPointToRay(Vector2 screenPoint) const;

    /// Lists the editor-set fields for the type registry.
    static void Reflect(TypeBuilder<Camera>& type);
};

} // namespace eng
