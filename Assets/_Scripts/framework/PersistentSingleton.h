#pragma once

#include "core/SceneManager.h"
#include "framework/Singleton.h"

namespace Kestrum::_Core::Helpers {

/// A single-instance behaviour whose instance survives scene loads; the copy a reloaded scene brings destroys
/// its own component.
template <class T>
class PersistentSingleton : public Singleton<T> {
public:
    void OnCreate() override {
        Singleton<T>::OnCreate();
        if (T* instance = Singleton<T>::I()) eng::SceneManager::SurviveSceneLoads(instance->GetSceneObject());
    }

protected:
    PersistentSingleton() = default;
};

} // namespace Kestrum::_Core::Helpers
