#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/Object.h"

namespace eng {

class SceneObject;
class Transform;

/// Something attached to a scene object. The scene object owns it; others hold Ref handles to it.
class Component : public Object {
public:
    ~Component() override;

    /// The scene object this component is attached to.
    SceneObject& GetSceneObject() const { return *_owner; }
    /// The transform of that scene object.
    Transform& GetTransform() const;
    /// A component reports its scene object's name.
    const std::string& Name() const override;
    void SetName(std::string name) override;

    /// Readable name of the component's class, for messages (the registered name when there is one).
    std::string TypeName() const;

    /// The first component of type T on the same scene object (T may be an interface), or null.
    template <class T>
    T* GetComponent() const;
    /// The first component of type T on this object or its children (depth first), or null.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    /// The first component of type T on this object or its parents, or null.
    template <class T>
    T* GetComponentInParent() const;

protected:
    Component() = default;

private:
    friend class SceneObject;
    SceneObject* _owner = nullptr;
};

/// Registers a readable class name for a component type, used in log messages (the type registry does this).
void SetComponentTypeName(const std::type_info& type, std::string name);
/// The readable class name of a type: the registered one, or the demangled C++ name.
std::string ComponentTypeName(const std::type_info& type);

} // namespace eng
