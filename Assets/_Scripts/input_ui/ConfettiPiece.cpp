/*
 * Flies one confetti piece. Launch stores the motion and colour and starts the flight, OnUpdate
 * moves, flips and fades the piece each frame, and Land ends it by returning the object to its
 * pool or, without a PoolableObject, deactivating it.
 */
#include "input_ui/ConfettiPiece.h"

#include <algorithm>
#include <cmath>

#include "core/SceneObject.h"
#include "core/Time.h"
#include "core/Transform.h"
#include "math/Vector3.h"
#include "utilities/PoolableObject.h"

namespace Kestrum {

void ConfettiPiece::Launch(eng::Vector2 velocity, eng::Color tint, float flutterPhase) {
    _velocity = velocity;
    _tint = tint;
    _phase = flutterPhase;
    // Restarts the clock, so a reused piece gets its whole lifetime again.
    _age = 0.0f;
    _flying = true;
    if (image) image->color = tint;
}

void ConfettiPiece::OnUpdate() {
    if (!_flying) return;
    // Real time: the burst plays out while the screen fades, whatever the time scale.
    const float dt = eng::Time::UnscaledDeltaTime();
    _age += dt;
    if (_age >= lifetime) {
        Land();
        return;
    }
    _velocity.y -= gravity * dt;
    // Exponential decay keeps drag independent of frame rate: two half steps multiply to the same
    // factor as one full step.
    _velocity = _velocity * std::exp(-1.2f * dt); // air drag
    eng::Transform& t = GetTransform();
    const eng::Vector3 p = t.LocalPosition();
    t.SetLocalPosition({p.x + _velocity.x * dt, p.y + _velocity.y * dt, p.z});
    // A flat piece turning over: its width swings between full and edge-on.
    const float flutter = std::fabs(std::cos(_phase + _age * 9.0f));
    t.SetLocalScale({0.25f + 0.75f * flutter, 1.0f, 1.0f});
    if (image) {
        eng::Color c = _tint;
        // Fades over the last 0.4 seconds: with 0.1 left, alpha is a quarter of the tint's.
        c.a *= std::clamp((lifetime - _age) / 0.4f, 0.0f, 1.0f);
        image->color = c;
    }
}

void ConfettiPiece::Land() {
    _flying = false;
    if (auto* poolable = GetSceneObject().GetComponent<_ObjectPooling::PoolableObject>())
        poolable->DestroyWithPooling();
    else
        GetSceneObject().SetActive(false);
}

void ConfettiPiece::Reflect(eng::TypeBuilder<ConfettiPiece>& type) {
    type.Field("image", &ConfettiPiece::image)
        .Field("gravity", &ConfettiPiece::gravity)
        .Field("lifetime", &ConfettiPiece::lifetime);
}

} // namespace Kestrum
