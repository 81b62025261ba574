#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "core/Object.h"
#include "core/SceneObject.h"
#include "core/Transform.h"
#include "data/TypeRegistry.h"
#include "framework/VantoBehaviour.h"
#include "math/Color.h"
#include "math/Rect.h"
#include "math/Vector3.h"
#include "mesh/Mesh.h"
#include "mesh/MeshFilter.h"
#include "render/Camera.h"
#include "render/Material.h"
#include "render/MeshRenderer.h"
#include "render/Texture2D.h"
#include "surface/EvenMesh.h"
#include "ui/RectTransform.h"
#include "ui/Text.h"

class Level;

namespace Kestrum {

/// Shows the player the level's goal: a turning miniature of the finished model, drawn by a camera of its own
/// into a rectangle of the screen, large on the start screen and small in a corner while the level is played. For
/// a deformation level the miniature is the level's mesh with every vertex on its nearest reference point; for a
/// paint level it is the model with the region the comparison picture marks in the level's paint colour.
class GoalPreview : public Vanto::VantoBehaviour {
public:
    /// The camera that draws the miniature (not a main camera; it should draw only the miniature's layer).
    eng::Ref<eng::Camera> previewCamera;
    /// The miniature's mesh filter; a mesh renderer beside it gets the miniature's material.
    eng::Ref<eng::MeshFilter> model;
    /// Where the miniature is drawn on the start screen, in fractions of the screen from the bottom-left (when no
    /// `introArea` is set).
    eng::Rect introRect = eng::Rect(0.22f, 0.68f, 0.56f, 0.25f);
    /// The widget whose rectangle the large miniature fills on the start screen, so it keeps its place among the
    /// HUD's widgets (which are sized in points) on any screen. Optional.
    eng::Ref<eng::RectTransform> introArea;
    /// A point the large miniature stays above as the main camera shows it (the character's head), as it stays
    /// above the level's model, so both remain in sight below it whatever the level and the screen. Optional.
    eng::Ref<eng::Transform> keepAbove;
    /// How far around `keepAbove` is kept clear, in world units (the head's radius and a little room).
    float keepAboveRadius = 0.25f;
    /// The caption shown with the large miniature only; optional.
    eng::Ref<eng::Text> introLabel;
    /// The caption's words for a level whose model changes shape.
    std::string shapeCaption = "MAKE THIS SHAPE";
    /// The caption's words for a level that is painted.
    std::string paintCaption = "PAINT THIS";
    /// Where it is drawn while the level is played, in fractions of the screen (when no `playArea` is set).
    eng::Rect playRect = eng::Rect(0.68f, 0.72f, 0.3f, 0.16f);
    /// The widget whose rectangle the small miniature fills while the level is played. Optional.
    eng::Ref<eng::RectTransform> playArea;
    /// Widgets the corner rectangle keeps clear of (the progress bar, the level label, the coin count): where it
    /// would overlap one that is shown, the rectangle moves down below it.
    std::vector<eng::Ref<eng::RectTransform>> keepClearOf;
    /// Backdrop of the start-screen rectangle (alpha 0: none).
    eng::Color introBackground = eng::Color(0.0f, 0.0f, 0.0f, 0.0f);
    /// Backdrop of the corner rectangle while playing.
    eng::Color playBackground = eng::Color(0.06f, 0.07f, 0.12f, 0.45f);
    /// Turning speed of the miniature in degrees per second (real time; a paint level's sways at this pace).
    float turnSpeed = 45.0f;
    /// On a paint level the miniature sways this many degrees each way about the painted side instead of turning.
    float paintSway = 35.0f;
    /// How far above the miniature's middle the camera looks down, in degrees.
    float viewPitch = 18.0f;
    /// Paint colour for a level whose material names none (`_PaintColor`).
    eng::Color paintColor = eng::Color(1.0f, 0.35f, 0.55f, 1.0f);
    /// About how many vertices the miniature has: a level model built from a recipe (a SurfaceModel) with more is
    /// shown by the same recipe with longer edges, which reads the same at the miniature's size and costs a fraction
    /// to build and to draw. 0: always the level's own mesh.
    int miniatureVertices = 2500;

    /// Builds the new level's miniature and shows it large.
    void OnLevelInitialized() override;
    /// Moves the miniature to its corner.
    void OnLevelStarted() override;
    /// Hides the miniature until a level shows it.
    void OnStart() override;
    /// Turns the miniature and keeps it framed in its rectangle.
    void OnUpdate() override;

    /// Builds the miniature for `level`: false (and the miniature hidden) when the level has no model to show.
    bool Build(::Level& level);
    /// The miniature's mesh, or null before a level was built.
    const eng::Mesh* PreviewMesh() const { return _mesh.get(); }
    /// The miniature's material, or null before a level was built.
    const eng::Material* PreviewMaterial() const { return _material.get(); }
    /// Whether the miniature is shown in its corner (the level has started) rather than large.
    bool InCorner() const { return _inCorner; }
    /// Where the miniature is drawn for the present phase and screen, in pixels from the bottom-left.
    eng::Rect ScreenRect() const;

    /// The mesh the miniature starts from: the level's `original` mesh, or, when `recipe` (the recipe `original`
    /// was built from; may be null) makes it with more than `vertices` vertices, the same recipe with edges long
    /// enough for about that many.
    static std::unique_ptr<eng::Mesh> MiniatureMesh(const eng::Mesh& original,
                                                    const SurfaceDeformation::ShapeRecipe* recipe, int vertices);
    /// Where `vertices` (in the space of `meshTransform`) end when every one of them is moved onto the nearest of
    /// `worldTargets`, by the rule the deformers use. Without targets the vertices stay where they are.
    static std::vector<eng::Vector3> FinishedVertices(std::span<const eng::Vector3> vertices,
                                                      const eng::Transform& meshTransform,
                                                      std::span<const eng::Vector3> worldTargets);
    /// The turn about the upright axis (degrees) that brings what the deformers move from `before` to `after`
    /// (the middle of the moved vertices around `center`, each weighted by how far it moves) to face a camera
    /// looking along +z; NaN when nothing moves off the upright axis.
    static float ReliefAngle(std::span<const eng::Vector3> before, std::span<const eng::Vector3> after,
                             eng::Vector3 center);
    /// The base picture with the texels the comparison picture marks (alpha 0.7 or more, the rule of the paint
    /// progress) in `paint`, at the larger of the two pictures' sizes; without a base the unmarked texels are
    /// white.
    static std::unique_ptr<eng::Texture2D> PaintedPicture(const eng::Texture2D& comparison, const eng::Texture* base,
                                                          eng::Color paint);

    static void Reflect(eng::TypeBuilder<GoalPreview>& type);

private:
    void Show(bool inCorner);
    void Hide();
    void Frame();
    // The camera's rectangle for the present phase and screen, in fractions of the screen.
    eng::Rect PlacedRect() const;

    // The level's own model, which the large miniature stays above on the screen.
    eng::Ref<eng::MeshRenderer> _levelModel;
    std::unique_ptr<eng::Mesh> _mesh;
    std::unique_ptr<eng::Material> _material;
    std::unique_ptr<eng::Texture2D> _picture;
    // The miniature's middle and the radius around it that holds it, the model standing and scaled as in the level.
    eng::Vector3 _center;
    float _radius = 1.0f;
    float _angle = 0.0f;
    // How far it has turned since the level was set up (a paint level's sways with it), in degrees.
    float _turned = 0.0f;
    // The turn at which the relief (or the region to paint) faces the camera; each level's miniature begins there.
    float _startAngle = 0.0f;
    bool _inCorner = false;
    bool _shown = false;
    bool _painted = false;
};

} // namespace Kestrum
