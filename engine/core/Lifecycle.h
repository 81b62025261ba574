#pragma once

#include <exception>

#include "core/Behaviour.h"
#include "core/SceneObject.h"

namespace eng {

/// Destroys an object and its children at the end of the frame; until then it still counts as present.
void Destroy(SceneObject& object);
/// Destroys one component at the end of the frame. A transform cannot be destroyed on its own.
void Destroy(Component& component);
/// Destroys a component now, running its disable and destroy hooks during the call.
void DestroyImmediate(Component& component);
/// Destroys an object and its children now.
void DestroyImmediate(SceneObject& object);

/// What engine modules and game code may ask of the lifecycle: calling hooks safely, and what waits to be
/// destroyed. The rules themselves (which hook runs when) are the engine's own.
class Lifecycle {
public:
    /// Number of destructions waiting for the end of the frame.
    static size_t PendingDestroyCount();
    /// Calls a hook, logging an exception with the object, component and hook instead of letting it escape.
    template <class F>
    static void Guarded(Behaviour& behaviour, const char* hook, F&& call) {
        // The hook may destroy its own behaviour before it throws.
        Ref<Component> alive(behaviour);
        try {
            call();
        } catch (const std::exception& e) {
            ReportException(alive, hook, e.what());
        } catch (...) {
            ReportException(alive, hook, "unknown exception");
        }
    }
    /// Logs an exception out of `hook` of `component`, naming the object path and the component type.
    static void ReportException(Component& component, const char* hook, const char* what);
    /// The same, for a component that may have been destroyed meanwhile (then the message cannot name it).
    static void ReportException(const Ref<Component>& component, const char* hook, const char* what);
};

} // namespace eng
