#pragma once

#include "core/Behaviour.h"
#include "core/SceneManager.h"

namespace Kestrum::_Core::Helpers {

/// A behaviour whose instance is found on first use: the first active object of type T in the loaded scenes.
/// There is no duplicate handling; while none exists, every access searches again.
template <class T>
class EditorSingleton : public eng::Behaviour {
public:
    /// The cached instance, searched for while there is none.
    static T* I() {
        if (!i) i = eng::Ref<T>(eng::SceneManager::FindFirstObjectOfType<T>());
        return i.Get();
    }

protected:
    EditorSingleton() = default;

private:
    static inline eng::Ref<T> i;
};

} // namespace Kestrum::_Core::Helpers
