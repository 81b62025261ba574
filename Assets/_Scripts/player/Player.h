#pragma once

#include <vector>

#include "core/Object.h"
#include "core/Transform.h"
#include "data/TypeRegistry.h"
#include "framework/VantoBehaviour.h"
#include "math/Vector2.h"
#include "math/Vector3.h"
#include "render/Camera.h"
#include "render/ParticleSystem.h"
#include "surface/ProgressHandler.h"

class Level;

namespace Kestrum {

class Joystick;
class PlayerBehaviour;
class PlayerSurfaceDetector;
class PlayerMovement;
class PlayerAnimations;
class PlayerPainterHandler;
class PlayerSurfaceDeformer;

/// The player root: places the player at each level's start point, hands levels and the controls switch on to
/// its parts, plays the hair particle while the level reports painting, and gives the parts the joystick input
/// and the camera-relative forward directions.
class Player : public Vanto::VantoBehaviour {
public:
    /// The visual model below the root; the mover yaws it toward the joystick direction.
    eng::Ref<eng::Transform> playerModel;
    /// Effect played while painting is going on.
    eng::Ref<eng::ParticleSystem> hairParticle;
    /// The current level's progress handler (set by Init).
    eng::Ref<ProgressHandler> progressHandler;

    /// The surface detector part, or null.
    PlayerSurfaceDetector* SurfaceDetector() const { return _surfaceDetector.Get(); }
    /// The surface mover part, or null.
    PlayerMovement* Movement() const { return _movement.Get(); }
    /// The painter part, or null.
    PlayerPainterHandler* PainterHandler() const { return _painterHandler.Get(); }
    /// The surface-deformer part, or null.
    PlayerSurfaceDeformer* SurfaceDeformer() const { return _surfaceDeformer.Get(); }
    /// The running animation part, or null.
    PlayerAnimations* Animations() const { return _animations.Get(); }
    /// The joystick the parts read (the joystick singleton from the first frame on), or null.
    Kestrum::Joystick* Joystick() const { return _joystick.Get(); }
    /// Replaces the joystick the parts read.
    void SetJoystick(Kestrum::Joystick* joystick);
    /// The scene camera taken at the first frame, or null.
    eng::Camera* Camera() const { return _camera.Get(); }

    /// The joystick input (zero without a joystick).
    eng::Vector2 InputVector() const;
    /// Whether the finger is on the joystick.
    bool IsInputActive() const;
    /// Screen-up laid onto the surface under the player: the camera's forward projected onto the plane of the
    /// detector's normal, normalised (zero when it is parallel to the normal).
    eng::Vector3 TargetForward() const;
    /// Screen-up laid onto the player's present orientation: the camera's forward projected onto the plane of
    /// the root's up, normalised.
    eng::Vector3 CurrentForward() const;

    /// Registers with the level cycle, then finds the parts on this object.
    void OnCreate() override;
    /// Takes the joystick and the camera.
    void OnStart() override;

    /// Places the player at the level's start point, listens to its paint events, gives the hair particle the
    /// level mesh's material and hands the level to every part.
    void Init(Level& lvl);
    /// Switches every part's controls.
    void EnableControls(bool enable);

    static void Reflect(eng::TypeBuilder<Player>& type);

private:
    void PlayHairParticle();
    void StopHairParticle();
    /// The camera's forward laid onto the plane of `normal`; without a camera, world forward stands in.
    eng::Vector3 ForwardOnPlane(const eng::Vector3& normal) const;

    std::vector<eng::Ref<PlayerBehaviour>> _allPlayerBehaviours;
    eng::Ref<PlayerSurfaceDetector> _surfaceDetector;
    eng::Ref<PlayerMovement> _movement;
    eng::Ref<PlayerPainterHandler> _painterHandler;
    eng::Ref<PlayerSurfaceDeformer> _surfaceDeformer;
    eng::Ref<PlayerAnimations> _animations;
    eng::Ref<Kestrum::Joystick> _joystick;
    eng::Ref<eng::Camera> _camera;
};

} // namespace Kestrum
