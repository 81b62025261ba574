#pragma once

#include <cstdint>
#include <vector>

#include "core/Behaviour.h"
#include "core/Object.h"
#include "core/Random.h"
#include "math/Color.h"
#include "math/Vector3.h"
#include "render/Material.h"

namespace eng {

template <class T>
class TypeBuilder;

/// One live particle, in world space.
struct Particle {
    Vector3 position;
    Vector3 velocity;
    float size = 0.1f;
    Color color = Color::White();
    /// Seconds since it was emitted.
    float age = 0.0f;
    /// Seconds it lives in all.
    float lifetime = 1.0f;
};

/// Emits particles from its object's position along the object's up, within a cone, and moves them on the CPU
/// every frame with scaled time; they are drawn as camera-facing billboards with `material`.
class ParticleSystem : public Behaviour {
public:
    /// Particles emitted per second while playing.
    float emissionRate = 10.0f;
    /// Seconds each particle lives.
    float lifetime = 1.0f;
    /// Speed at emission, world units per second.
    float startSpeed = 1.0f;
    /// Billboard edge length at emission, world units.
    float startSize = 0.1f;
    /// Colour at emission.
    Color startColor = Color::White();
    /// Half-angle of the emission cone around the object's up, in degrees.
    float spreadAngle = 25.0f;
    /// Acceleration along world down, as a multiple of 9.81 units per second squared.
    float gravityModifier = 0.0f;
    /// Whether particles fade out over their life (alpha goes to 0).
    bool fadeOut = true;
    /// Start playing when the component is created.
    bool playOnAwake = true;
    /// The largest pool a system may have: a data file asking for more is refused, and code that sets more gets
    /// this many.
    static constexpr int MaxPoolSize = 100000;
    /// Most particles alive at once (0 to MaxPoolSize); emission waits while the system is full.
    int maxParticles = 1000;
    /// The material the billboards are drawn with (a particle material when empty).
    Ref<Material> material;
    /// The picture each billboard shows in place of the material's main texture (a soft round dot, say), tinted
    /// by the material's colour and the particle's; none shows the material's texture.
    Ref<Texture> shape;

    ParticleSystem();

    /// The pool size in force: maxParticles held to 0 ... MaxPoolSize.
    int PoolSize() const;
    /// Sets maxParticles; throws FieldError (the loader adds file and place) outside 0 ... MaxPoolSize.
    void SetMaxParticles(int count);

    /// Starts (or keeps) emitting.
    void Play();
    /// Stops emitting; particles already out live to the end of their lifetime.
    void Stop();
    /// Whether the system is emitting.
    bool IsPlaying() const { return _playing; }
    /// Removes every live particle (emission state unchanged).
    void Clear();
    /// Emits `count` particles now, playing or not.
    void Emit(int count);
    /// Advances the simulation by `deltaTime` seconds (OnUpdate does this with the frame's scaled time).
    void Simulate(float deltaTime);

    /// The live particles.
    const std::vector<Particle>& Particles() const { return _particles; }
    /// Number of live particles.
    int ParticleCount() const { return static_cast<int>(_particles.size()); }
    /// Restarts the random stream that shapes emission (directions), for repeatable runs.
    void SetRandomSeed(uint32_t seed) { _random.InitState(seed); }

    void OnCreate() override;
    void OnUpdate() override;
    void OnEnable() override;
    void OnDisable() override;

    /// Lists the editor-set fields for the type registry.

    /// Lists the editor-set fields for the type registry.
    static void Reflect(TypeBuilder<ParticleSystem>& type);

private:
    void EmitOne();

    std::vector<Particle> _particles;
    RandomGenerator _random;
    float _emitCarry = 0.0f;
    bool _playing = false;
};

} // namespace eng
