#pragma once

#include "core/Behaviour.h"
#include "core/Lifecycle.h"

namespace Kestrum::_Core::Helpers {

/// A plain behaviour (not level-aware) with one instance per concrete class T: the first live one. Later copies
/// destroy their own component when they are created.
template <class T>
class Singleton : public eng::Behaviour {
public:
    /// The first live instance of T, or null when there is none.
    static T* I() { return _i.Get(); }

    void OnCreate() override {
        if (_i && !_i.Is(static_cast<T*>(this))) {
            // Switched off first so the duplicate never enables or starts before its destruction takes effect.
            SetEnabled(false);
            eng::Destroy(static_cast<eng::Component&>(*this));
            return;
        }
        _i = eng::Ref<T>(static_cast<T*>(this));
    }

protected:
    Singleton() = default;
    /// Whether this component is the one instance (false for a duplicate that is on its way out).
    bool IsTheInstance() const { return _i.Is(static_cast<const T*>(this)); }

private:
    static inline eng::Ref<T> _i;
};

} // namespace Kestrum::_Core::Helpers
