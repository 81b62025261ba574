/*
 * Simulates particles on the CPU: each update ages and moves the live ones, drops the expired,
 * then emits new ones if the system is playing. Fractions of a particle are carried from frame to
 * frame in _emitCarry, so the rate holds at any frame length. Timed and direct emission both pass
 * through Emit, which enforces the pool size.
 */
#include "render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "core/Log.h"
#include "core/SceneObject.h"
#include "core/Time.h"
#include "data/LoadError.h"
#include "data/TypeRegistry.h"
#include "math/MathF.h"
#include "math/Quaternion.h"
#include "render/ComponentList.h"

namespace eng {

// The fixed seed gives each new system the same random stream until SetRandomSeed replaces it.
ParticleSystem::ParticleSystem() : _random(0x5EED1u) {}

void ParticleSystem::Play() {
    _playing = true;
}

void ParticleSystem::Stop() {
    _playing = false;
    // Without this, a later Play would start with a leftover fraction and emit its first particle
    // early.
    _emitCarry = 0.0f;
}

void ParticleSystem::Clear() {
    _particles.clear();
}

// maxParticles is a public field that code can set to anything, so the limit is applied on
// reading: -5 counts as 0 and 200000 as 100000.
int ParticleSystem::PoolSize() const {
    return std::clamp(maxParticles, 0, MaxPoolSize);
}

void ParticleSystem::SetMaxParticles(int count) {
    if (count < 0 || count > MaxPoolSize)
        throw FieldError(Format("maxParticles {0} is outside 0 to {1}", count, MaxPoolSize));
    maxParticles = count;
}

// Requests beyond the free room are cut without an error: with a pool of 1000 and 990 alive,
// Emit(50) adds 10. A negative count adds none.
void ParticleSystem::Emit(int count) {
    const int pool = PoolSize();
    for (int i = 0; i < count && static_cast<int>(_particles.size()) < pool; ++i)
        EmitOne();
}

void ParticleSystem::EmitOne() {
    const Transform& t = GetTransform();
    // A direction in the cone around up: uniform turn around the axis, tilt up to the spread angle.
    const float spread = std::clamp(std::isfinite(spreadAngle) ? spreadAngle : 0.0f, 0.0f, 180.0f);
    const float tilt = _random.Range(0.0f, spread);
    const float turn = _random.Range(0.0f, 360.0f);
    // The tilt must come first: turning the up vector around itself changes nothing, so the
    // reverse order would put all directions in one plane.
    const Vector3 local =
        Quaternion::AngleAxis(turn, Vector3::Up()) * (Quaternion::AngleAxis(tilt, Vector3::Right()) * Vector3::Up());
    Particle p;
    p.position = t.Position();
    p.velocity = t.Rotation() * local * startSpeed;
    p.size = startSize;
    p.color = startColor;
    p.age = 0.0f;
    // The start values are copied into the particle, so later changes to the fields affect only
    // particles emitted afterwards.
    p.lifetime = lifetime;
    _particles.push_back(p);
}

void ParticleSystem::Simulate(float deltaTime) {
    // Written as a negated comparison so that NaN is turned away along with zero and negative
    // steps.
    if (!(deltaTime > 0.0f) || !std::isfinite(deltaTime)) return;
    const Vector3 gravity = Vector3(0.0f, -9.81f * gravityModifier, 0.0f);
    for (Particle& p : _particles) {
        p.age += deltaTime;
        p.velocity = p.velocity + gravity * deltaTime;
        p.position = p.position + p.velocity * deltaTime;
    }
    // The negated comparison also removes particles whose lifetime is NaN, which would otherwise
    // never expire. Expiry comes before emission, so freed places can be refilled in the same
    // step.
    std::erase_if(_particles, [](const Particle& p) { return !(p.age < p.lifetime); });
    if (!_playing) return;
    const float rate = std::isfinite(emissionRate) ? std::max(emissionRate, 0.0f) : 0.0f;
    // A huge rate or a long frame cannot build a flood: the carry is capped at the room left in the pool. Worked in
    // double, so that no rate, frame or pool size overflows the count.
    const double room = std::max(0.0, static_cast<double>(PoolSize()) - static_cast<double>(_particles.size()));
    const double carry = std::min(static_cast<double>(_emitCarry) + static_cast<double>(rate) * deltaTime, room + 1.0);
    // At rate 10 with 0.95 carried, a 0.1 second step gives 1.95: one particle is due and 0.95
    // stays. With no room the carry stops at 1, so at most one particle is owed when a place frees
    // up.
    const double due = std::min(std::floor(carry), room);
    _emitCarry = static_cast<float>(carry - due);
    Emit(static_cast<int>(due));
}

void ParticleSystem::OnCreate() {
    if (playOnAwake) Play();
}

void ParticleSystem::OnUpdate() {
    Simulate(Time::DeltaTime());
}

void ParticleSystem::OnEnable() {
    ComponentList<ParticleSystem>::Add(*this);
}
void ParticleSystem::OnDisable() {
    ComponentList<ParticleSystem>::Remove(*this);
}

// maxParticles is a property instead of a plain field so that a value from data goes through the
// range check in SetMaxParticles.
void ParticleSystem::Reflect(TypeBuilder<ParticleSystem>& type) {
    type.Field("emissionRate", &ParticleSystem::emissionRate)
        .Field("lifetime", &ParticleSystem::lifetime)
        .Field("startSpeed", &ParticleSystem::startSpeed)
        .Field("startSize", &ParticleSystem::startSize)
        .Field("startColor", &ParticleSystem::startColor)
        .Field("spreadAngle", &ParticleSystem::spreadAngle)
        .Field("gravityModifier", &ParticleSystem::gravityModifier)
        .Field("fadeOut", &ParticleSystem::fadeOut)
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Property("maxParticles", &ParticleSystem::PoolSize, &ParticleSystem::SetMaxParticles)
        .Field("material", &ParticleSystem::material)
        .Field("shape", &ParticleSystem::shape);
}

} // namespace eng
