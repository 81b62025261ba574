#pragma once

#include "core/Lifecycle.h"
#include "framework/VantoBehaviour.h"

namespace Vanto {

/// A level-aware behaviour with one instance per concrete class T: the first live one. Later copies destroy their
/// own component when they are created and never join the level cycle.
template <class T>
class SingletonBehaviour : public VantoBehaviour {
public:
    /// The first live instance of T, or null when there is none (the one it was has been destroyed).
    static T* Instance() { return _instance.Get(); }

    void OnCreate() override {
        if (!_instance) {
            _instance = eng::Ref<T>(static_cast<T*>(this));
            VantoBehaviour::OnCreate();
        } else if (!_instance.Is(static_cast<T*>(this))) {
            // Switched off first so the duplicate never enables or starts before its destruction takes effect.
            SetEnabled(false);
            eng::Destroy(static_cast<eng::Component&>(*this));
        }
    }

protected:
    SingletonBehaviour() = default;

private:
    static inline eng::Ref<T> _instance;
};

} // namespace Vanto
