/*
 * Copies a live object tree in two passes. The first walks the tree, creates the objects with
 * their transforms and registered components, and records each original with its copy in a map.
 * The second copies the component fields with that map at hand, so it can start only when the
 * whole tree exists, because a field may refer to an object that is created later in the walk. The
 * optional world pose is applied next, and the scene's FinishBuilding call comes last.
 */
#include "data/LiveCopy.h"

#include <unordered_map>
#include <vector>

#include "core/Log.h"
#include "core/Scene.h"
#include "core/SceneManager.h"
#include "data/TypeRegistry.h"

namespace eng {
namespace {

// Maps each object, transform and component of an original tree to its copy.
class CopyMap final : public CopyContext {
public:
    // An object with no entry maps to itself, so a reference that leads out of the tree can keep
    // its target.
    Object* Remap(Object* original) const override {
        auto it = _map.find(original);
        return it == _map.end() ? original : it->second;
    }
    void Add(Object* original, Object* copy) { _map[original] = copy; }

private:
    std::unordered_map<Object*, Object*> _map;
};

SceneObject& CopyOne(SceneObject& original, Transform* parent, Scene& scene, CopyMap& map,
                     std::vector<std::pair<Component*, Component*>>& components) {
    SceneObject& copy = scene.CreateObject(original.Name(), parent, true);
    copy.SetActive(original.ActiveSelf());
    copy.SetLayer(original.Layer());
    const Transform& from = original.GetTransform();
    copy.GetTransform().SetLocalPositionAndRotation(from.LocalPosition(), from.LocalRotation());
    copy.GetTransform().SetLocalScale(from.LocalScale());
    map.Add(&original, &copy);
    map.Add(&original.GetTransform(), &copy.GetTransform());
    for (const auto& c : original.Components()) {
        const Component& component = *c;
        // typeid of a reference to a polymorphic object gives its dynamic type, so the lookup uses
        // the most derived class and not Component.
        const TypeInfo* type = TypeRegistry::Find(std::type_index(typeid(component)));
        if (!type || !type->factory) {
            Log::Warning(Format("Instantiate: component {0} of '{1}' is not a registered type and is not copied",
                                c->TypeName(), original.Path()));
            // A skipped component gets no map entry, so Remap returns the original for it.
            continue;
        }
        Component& made = copy.Attach(type->factory(), type->hookMask);
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) static_cast<Behaviour&>(made).SetEnabled(b->Enabled());
        map.Add(c.get(), &made);
        components.emplace_back(c.get(), &made);
    }
    return copy;
}

// Copies depth first, in the order of the children, with its own stack so that no tree is too deep to copy.
SceneObject& CopyTree(SceneObject& original, Transform* parent, Scene& scene, CopyMap& map,
                      std::vector<std::pair<Component*, Component*>>& components) {
    SceneObject& copy = CopyOne(original, parent, scene, map, components);
    // The copy may be placed inside the original tree; it must not be copied into itself.
    const Transform* copyRoot = &copy.GetTransform();
    // The parent's copy exists before an entry is pushed, so a child is created directly under its
    // final parent.
    struct Pending {
        SceneObject* original;
        Transform* copyParent;
    };
    std::vector<Pending> stack;
    // Children are pushed in reverse because the stack pops the last one first: for children A and
    // B it pushes B, then A, so A and its whole subtree are copied before B.
    auto pushChildren = [&](SceneObject& from, SceneObject& to) {
        std::vector<Transform*> children = from.GetTransform().Children();
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            if (*it != copyRoot) stack.push_back({&(*it)->GetSceneObject(), &to.GetTransform()});
    };
    pushChildren(original, copy);
    while (!stack.empty()) {
        Pending next = stack.back();
        stack.pop_back();
        SceneObject& made = CopyOne(*next.original, next.copyParent, scene, map, components);
        pushChildren(*next.original, made);
    }
    return copy;
}

Scene& TargetScene(Transform* parent) {
    return parent ? parent->GetSceneObject().GetScene() : SceneManager::ActiveScene();
}

SceneObject& InstantiateLive(SceneObject& original, Transform* parent, const Vector3* position,
                             const Quaternion* rotation) {
    CopyMap map;
    std::vector<std::pair<Component*, Component*>> components;
    Scene& scene = TargetScene(parent);
    SceneObject& copy = CopyTree(original, parent, scene, map, components);
    for (auto& [from, to] : components) {
        // The list holds only components whose type was found in the first pass, which is why the
        // result is used without a null test.
        const TypeInfo* type = TypeRegistry::Find(std::type_index(typeid(*from)));
        for (const auto& field : type->fields)
            field.copy(*from, *to, map);
    }
    // Without a pose the root keeps the local values of the original, so under a different parent
    // its world pose can differ.
    if (position && rotation) copy.GetTransform().SetPositionAndRotation(*position, *rotation);
    scene.FinishBuilding(copy);
    return copy;
}
} // namespace

SceneObject& Instantiate(SceneObject& original, Transform* parent) {
    return InstantiateLive(original, parent, nullptr, nullptr);
}

SceneObject& Instantiate(SceneObject& original, const Vector3& position, const Quaternion& rotation,
                         Transform* parent) {
    return InstantiateLive(original, parent, &position, &rotation);
}

} // namespace eng
