#pragma once

#include <cstdint>
#include <type_traits>

#include "core/Component.h"
#include "core/Routine.h"

namespace eng {

class Collider;
struct Collision;
class Behaviour;

namespace detail {
class LifecycleControl;
class FrameLists;
class RoutineCount;
} // namespace detail

/// Bits naming the frame hooks a behaviour class overrides; the loop calls only those.
namespace Hook {
enum : uint32_t {
    Start = 1u << 0,
    Update = 1u << 1,
    FixedUpdate = 1u << 2,
    LateUpdate = 1u << 3,
    All = 0xFu,
};
} // namespace Hook

/// Where a behaviour is in its life. Only the lifecycle moves a behaviour from one state to the next.
enum class LifecycleState : uint8_t {
    New,       ///< OnCreate has not run (its object has not been active yet)
    Created,   ///< created, not enabled and active, never started
    Enabling,  ///< enabled and active, OnStart waits for the next first-frame pass
    Running,   ///< started, enabled and active: the frame hooks run
    Suspended, ///< started, then disabled or deactivated
    Destroyed, ///< OnDestroy has run
};

/// A component with an enabled flag and lifecycle hooks. The hooks are public so the engine can tell, from the
/// class, which ones it overrides.
class Behaviour : public Component {
public:
    /// Whether the behaviour is switched on (it runs only while it is on and its object is active).
    bool Enabled() const { return _enabled; }
    /// Switches the behaviour on or off, running OnEnable / OnDisable when its object is active.
    void SetEnabled(bool enabled);
    /// Enabled and on an object that is active in the hierarchy.
    bool IsActiveAndEnabled() const;

    /// Runs when the behaviour is created on an active object, or when its object is first activated.
    virtual void OnCreate() {}
    /// Runs each time the behaviour becomes enabled and active.
    virtual void OnEnable() {}
    /// Runs once, at the start of the first frame the behaviour is enabled and active (before that frame's physics
    /// steps), or, when a physics step or input enables it, before its first OnUpdate.
    virtual void OnStart() {}
    /// Runs every frame.
    virtual void OnUpdate() {}
    /// Runs every physics step, before the simulation.
    virtual void OnFixedUpdate() {}
    /// Runs every frame after every behaviour's OnUpdate and the frame routines.
    virtual void OnLateUpdate() {}
    /// Runs each time the behaviour stops being enabled and active.
    virtual void OnDisable() {}
    /// Runs when the behaviour (or its object) is destroyed, if OnCreate ran.
    virtual void OnDestroy() {}

    // Collision hooks. Core knows `Collider` and `Collision` only as declared names: it never needs their
    // definitions, and only the physics module calls these. A behaviour that overrides them includes
    // physics/Collider.h and physics/Collision.h.
    /// Physics callbacks: another collider entered or left a trigger of this object (or this object's trigger).
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    /// Physics callbacks: this object's body started or stopped touching another.
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnCollisionExit(const Collision& /*collision*/) {}

    /// Starts a frame routine on this behaviour; its first step runs inside this call.
    RoutineHandle StartRoutine(Routine routine) { return Routines::Start(*this, std::move(routine)); }
    /// Stops a routine started earlier.
    void StopRoutine(RoutineHandle handle) { Routines::Stop(handle); }
    /// Stops every routine of this behaviour.
    void StopAllRoutines() { Routines::StopAll(*this); }

    /// The hook bits of this behaviour's class.
    uint32_t HookMask() const { return _hookMask; }
    /// Where the behaviour is in its life.
    LifecycleState GetLifecycleState() const { return _state; }
    /// Whether OnCreate has run (and OnDestroy has not).
    bool IsCreated() const { return _state != LifecycleState::New && _state != LifecycleState::Destroyed; }
    /// Whether OnStart has run (and OnDestroy has not).
    bool IsStarted() const { return _state == LifecycleState::Running || _state == LifecycleState::Suspended; }

protected:
    Behaviour() = default;

private:
    friend class SceneObject;
    friend class detail::LifecycleControl;
    friend class detail::FrameLists;
    friend class detail::RoutineCount;
    bool _enabled = true;
    LifecycleState _state = LifecycleState::New;
    uint32_t _hookMask = Hook::All;
    // Bookkeeping of the frame lists and the routine scheduler, so they find a behaviour's entries at once.
    int _listIndex[3] = {-1, -1, -1};
    int _routineCount = 0;
};

/// The hook bits of behaviour class T, found from which hooks T overrides.
template <class T>
constexpr uint32_t HookMaskOf() {
    if constexpr (!std::is_base_of_v<Behaviour, T>) {
        return 0;
    } else {
        static_assert(
            requires { &T::OnStart, &T::OnUpdate, &T::OnFixedUpdate, &T::OnLateUpdate; },
            "declare behaviour hook overrides public");
        uint32_t mask = 0;
        if constexpr (!std::is_same_v<decltype(&T::OnStart), void (Behaviour::*)()>) mask |= Hook::Start;
        if constexpr (!std::is_same_v<decltype(&T::OnUpdate), void (Behaviour::*)()>) mask |= Hook::Update;
        if constexpr (!std::is_same_v<decltype(&T::OnFixedUpdate), void (Behaviour::*)()>) mask |= Hook::FixedUpdate;
        if constexpr (!std::is_same_v<decltype(&T::OnLateUpdate), void (Behaviour::*)()>) mask |= Hook::LateUpdate;
        return mask;
    }
}

} // namespace eng
