/*
 * Turns a parsed scene or prefab document into live objects. Build first counts what the document
 * expands to, then creates the objects recursively, and runs the deferred work once all roots
 * exist, so that a reference can point to an object later in the file. A prefab instance is built
 * by a nested SceneBuilder with its own path table and deferred list, but it shares the stack of
 * open prefabs with the builders around it. A failure removes the roots built so far and is thrown
 * on. No creation hook is started here until the caller passes the roots to Finish.
 */
#include "data/SceneBuilder.h"

#include <algorithm>

#include "core/Lifecycle.h"
#include "core/Log.h"
#include "data/AssetStore.h"
#include "data/Prefab.h"
#include "data/TypeRegistry.h"

namespace eng {
namespace {
// The sum sticks at one above the limit, which is enough to show that the limit is passed and
// keeps repeated additions from overflowing: 60000 + 70000 gives 100001.
size_t AddCapped(size_t a, size_t b) {
    return std::min(a + b, SceneBuilder::kMaxObjects + 1);
}
} // namespace

// The outermost builder binds the prefab stack to its own empty one and starts at depth 0.
SceneBuilder::SceneBuilder(Scene& scene, std::string fileName)
    : _scene(scene), _file(std::move(fileName)), _prefabStack(_ownStack), _baseDepth(0) {}

// A nested builder borrows the caller's stack, so a prefab that contains itself is noticed across
// any number of files. The caller's vector must outlive this builder.
SceneBuilder::SceneBuilder(Scene& scene, std::string fileName, std::vector<std::string>& prefabStack, int depth)
    : _scene(scene), _file(std::move(fileName)), _prefabStack(prefabStack), _baseDepth(depth) {}

// A path whose object has since been destroyed gives null, just like an unknown path.
SceneObject* SceneBuilder::FindObject(std::string_view path) const {
    auto it = _paths.find(std::string(path));
    return it == _paths.end() || !it->second ? nullptr : it->second.Get();
}

// A document of the wrong shape skips the count and goes on to BuildDocument, which reports what
// is wrong with it.
std::vector<SceneObject*> SceneBuilder::Build(const Json& document, Transform* parent) {
    // Counted before anything is built, so a file that would fill the memory is refused at once.
    if (document.is_object() && document.contains("objects") && document["objects"].is_array()) {
        std::unordered_map<std::string, size_t> counted;
        if (CountObjects(document["objects"], counted, 1) > kMaxObjects)
            _file.Fail("objects", Format("expands to more than {0} objects (counting the objects of every prefab "
                                         "it places)",
                                         kMaxObjects));
    }
    return BuildDocument(document, parent);
}

std::vector<SceneObject*> SceneBuilder::Finish(const std::vector<SceneObject*>& roots) {
    // The Refs are taken before the first hook runs, because a raw pointer to a root destroyed by
    // another root's hook could not be tested.
    std::vector<Ref<SceneObject>> refs(roots.begin(), roots.end());
    // Every field is set and every reference resolved before the first hook runs.
    for (auto& root : refs)
        if (root) root->GetScene().FinishBuilding(*root);
    std::vector<SceneObject*> alive;
    for (auto& root : refs)
        if (root) alive.push_back(root.Get());
    return alive;
}

// The objects of a list and their children, prefabs expanded. A prefab that cannot be read counts as one
// object here; the build reports it at its place.
size_t SceneBuilder::CountObjects(const Json& objects, std::unordered_map<std::string, size_t>& counted, int level) {
    // Past the depth the build refuses anyway; the count stops there so that it cannot recurse without end.
    if (level > kMaxDepth + 1) return 1;
    size_t total = 0;
    for (const Json& j : objects) {
        // Once the total is over the limit the answer is settled, so the rest of the list is not
        // visited.
        if (total > kMaxObjects) break;
        size_t here = 1;
        if (j.is_object() && j.contains("prefab") && j["prefab"].is_string()) {
            try {
                Prefab& prefab = AssetStore::Load<Prefab>(j["prefab"].get<std::string>());
                // The provisional count of 1 is stored before the prefab is entered, so meeting
                // the same prefab again inside itself ends the recursion. Later placements reuse
                // the stored count: a prefab of 500 objects placed 300 times is walked once, and
                // the total passes the limit at the 201st placement.
                auto [it, added] = counted.emplace(prefab.AssetPath(), 1);
                if (added) {
                    const Json& doc = prefab.Document();
                    // A prefab that contains itself counts once here; the build refuses it.
                    if (doc.is_object() && doc.contains("objects") && doc["objects"].is_array())
                        it->second = std::max<size_t>(1, CountObjects(doc["objects"], counted, level + 1));
                }
                // The prefab's count replaces the 1 and is not added to it, because the instance
                // is the prefab's root and not an extra object around it.
                here = it->second;
            } catch (const LoadError&) {
            }
        }
        // Children listed beside a prefab key are added to the prefab's own objects, so they count
        // on top.
        if (j.is_object() && j.contains("children") && j["children"].is_array())
            here = AddCapped(here, CountObjects(j["children"], counted, level + 1));
        total = AddCapped(total, here);
    }
    return total;
}

std::vector<SceneObject*> SceneBuilder::BuildDocument(const Json& document, Transform* parent) {
    try {
        _file.CheckKeys(document, {"objects"}, "", "expected an object with an \"objects\" list");
        if (!document.contains("objects") || !document["objects"].is_array())
            _file.Fail("objects", "expected a list of objects");
        const Json& objects = document["objects"];
        for (size_t i = 0; i < objects.size(); ++i) {
            _rootLocation = DataFile::At("objects", i);
            SceneObject& root = BuildObject(objects[i], _rootLocation, parent, "", _baseDepth + 1);
            // A root enters the list only after it is complete. One that fails part-way is removed
            // by BuildObject, and Discard takes care of the earlier ones.
            _roots.emplace_back(root);
        }
        // Runs inside the try block, so a reference that cannot be resolved also removes
        // everything built from this document.
        RunDeferred();
    } catch (...) {
        Discard();
        throw;
    }
    std::vector<SceneObject*> roots;
    for (auto& r : _roots)
        if (r) roots.push_back(r.Get());
    return roots;
}

void SceneBuilder::Discard() {
    // The roots may sit under a parent that outlives the failed load, so they have to be destroyed
    // one by one.
    for (auto& root : _roots)
        if (root) DestroyImmediate(*root);
    _roots.clear();
}

void SceneBuilder::RunDeferred() {
    for (auto& d : _deferred) {
        // Restores the place where the work was deferred, so Location() names the original field
        // and not the last one read.
        _location = d.location;
        try {
            d.work();
        } catch (const FieldError& e) {
            _file.Fail(d.location, e.what());
        }
    }
    _deferred.clear();
}

void SceneBuilder::Register(SceneObject& object, const std::string& path) {
    _paths.emplace(path, Ref<SceneObject>(object)); // the first object of a path wins
}

// Enters a prefab's objects into this file's path table, since the nested builder filled only its
// own. An instance "Tank" under "Base" with a child "Gun" gives "Base/Tank" and "Base/Tank/Gun".
// Children are pushed in reverse to be registered in their order, which decides between siblings
// of the same name.
void SceneBuilder::RegisterSubtree(SceneObject& object, const std::string& path) {
    // Iterative: a prefab's tree is as deep as kMaxDepth allows.
    std::vector<std::pair<SceneObject*, std::string>> stack{{&object, path}};
    while (!stack.empty()) {
        auto [o, p] = std::move(stack.back());
        stack.pop_back();
        Register(*o, p);
        const auto& children = o->GetTransform().Children();
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            stack.emplace_back(&(*it)->GetSceneObject(), p + "/" + (*it)->Name());
    }
}

// Sets the location before the codec runs, because the codec sees this builder as its context, and
// turns a FieldError into a file error with that place.
template <class V>
V SceneBuilder::ReadValue(const Json& j, const std::string& location) {
    V value{};
    _location = location;
    try {
        FieldCodec<V>::Read(value, j, *this);
    } catch (const FieldError& e) {
        _file.Fail(location, e.what());
    }
    return value;
}

// Keys are applied one by one, so a prefab instance that gives only a position keeps the prefab's
// rotation and scale.
void SceneBuilder::ReadTransform(Transform& t, const Json& j, const std::string& location) {
    _file.CheckKeys(j, {"position", "euler", "rotation", "scale"}, location,
                    "expected an object with position, euler or rotation, scale");
    if (j.contains("euler") && j.contains("rotation")) _file.Fail(location, "give \"euler\" or \"rotation\", not both");
    if (j.contains("position")) t.SetLocalPosition(ReadValue<Vector3>(j["position"], location + ".position"));
    if (j.contains("euler")) t.SetLocalRotation(Quaternion::Euler(ReadValue<Vector3>(j["euler"], location + ".euler")));
    if (j.contains("rotation")) t.SetLocalRotation(ReadValue<Quaternion>(j["rotation"], location + ".rotation"));
    if (j.contains("scale")) t.SetLocalScale(ReadValue<Vector3>(j["scale"], location + ".scale"));
}

std::string SceneBuilder::ReadName(const Json& j, const std::string& location, const std::string& fallback) {
    if (!j.contains("name")) return fallback;
    if (!j["name"].is_string()) _file.Fail(location + ".name", "expected a string");
    std::string name = j["name"].get<std::string>();
    // The slash separates names in the object paths, so a name containing one could be mistaken
    // for a parent and child.
    if (name.find('/') != std::string::npos) _file.Fail(location + ".name", "a name cannot contain '/'");
    return name;
}

// Runs for plain objects and prefab instances alike; for an instance, the keys given here override
// what the prefab file set.
void SceneBuilder::ApplyCommon(SceneObject& object, const Json& j, const std::string& location) {
    if (j.contains("active")) {
        if (!j["active"].is_boolean()) _file.Fail(location + ".active", "expected true or false");
        object.SetActive(j["active"].get<bool>());
    }
    if (j.contains("layer")) {
        int layer = ReadValue<int>(j["layer"], location + ".layer");
        if (layer < 0 || layer > 31) _file.Fail(location + ".layer", "expected a layer from 0 to 31");
        object.SetLayer(layer);
    }
    if (j.contains("transform")) ReadTransform(object.GetTransform(), j["transform"], location + ".transform");
}

// Builds one object and, through recursion, its children. The depth counts from 1 at a root of the
// outermost file and continues through prefabs, so the limit covers the combined tree.
SceneObject& SceneBuilder::BuildObject(const Json& j, const std::string& location, Transform* parent,
                                       const std::string& parentPath, int depth) {
    _file.CheckKeys(j, {"name", "active", "layer", "transform", "components", "children", "prefab"}, location,
                    "expected an object");
    if (depth > kMaxDepth)
        _file.Fail(_rootLocation, Format("objects are nested deeper than {0} levels (children and prefabs placed "
                                         "inside prefabs)",
                                         kMaxDepth));
    SceneObject* object;
    std::string path;
    if (j.contains("prefab")) {
        object = &BuildPrefabInstance(j, location, parent, depth);
        // Uses the object's name after any override, so references in this file must use the new
        // name.
        path = (parentPath.empty() ? "" : parentPath + "/") + object->Name();
        RegisterSubtree(*object, path);
    } else {
        std::string name = ReadName(j, location, "Object");
        object = &_scene.CreateObject(name, parent, true);
        path = (parentPath.empty() ? "" : parentPath + "/") + name;
        Register(*object, path);
    }
    // A root of the file that fails part-way removes itself (it may sit under a parent the caller gave); a child
    // goes with its root.
    Ref<SceneObject> guard(*object);
    try {
        ApplyCommon(*object, j, location);
        if (j.contains("components")) BuildComponents(*object, j["components"], location + ".components");
        if (j.contains("children")) {
            const Json& children = j["children"];
            if (!children.is_array()) _file.Fail(location + ".children", "expected a list of objects");
            for (size_t i = 0; i < children.size(); ++i)
                BuildObject(children[i], DataFile::At(location + ".children", i), &object->GetTransform(), path,
                            depth + 1);
        }
    } catch (...) {
        // Only a root of this file has this depth: a nested builder with base depth 2 builds its
        // root at depth 3. The guard skips an object that is already gone.
        if (depth == _baseDepth + 1 && guard) DestroyImmediate(*object);
        throw;
    }
    return *object;
}

SceneObject& SceneBuilder::BuildPrefabInstance(const Json& j, const std::string& location, Transform* parent,
                                               int depth) {
    if (!j["prefab"].is_string()) _file.Fail(location + ".prefab", "expected a prefab path");
    // The name override is checked before anything is built, so a bad one leaves nothing behind.
    std::string rename = j.contains("name") ? ReadName(j, location, "") : "";
    std::string prefabPath = j["prefab"].get<std::string>();
    Prefab* prefab = nullptr;
    try {
        prefab = &AssetStore::Load<Prefab>(prefabPath);
    } catch (const LoadError& e) {
        _file.Fail(location + ".prefab", e.what());
    }
    // A prefab whose root is itself a prefab instance adds no depth to the tree, but one more file to open.
    if (static_cast<int>(_prefabStack.size()) >= kMaxDepth)
        _file.Fail(location + ".prefab", Format("prefabs are placed inside prefabs more than {0} deep", kMaxDepth));
    // Only prefabs still being built are on the stack, so placing the same prefab twice side by
    // side is allowed.
    for (const auto& open : _prefabStack)
        if (open == prefab->AssetPath())
            _file.Fail(location + ".prefab",
                       "prefab '" + prefab->AssetPath() + "' contains itself (an object would be its own ancestor)");
    const Json& doc = prefab->Document();
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array() || doc["objects"].size() != 1)
        _file.Fail(location + ".prefab", prefab->FileName() + ": a prefab file holds exactly one root object");
    _prefabStack.push_back(prefab->AssetPath());
    std::vector<SceneObject*> roots;
    try {
        // The nested builder adds one to its base depth, so passing depth - 1 puts the prefab's
        // root at the instance's own depth. BuildDocument is called directly because the outermost
        // Build has already counted the nested objects.
        SceneBuilder nested(_scene, prefab->FileName(), _prefabStack, depth - 1);
        roots = nested.BuildDocument(doc, parent);
    } catch (...) {
        // The stack is shared with the enclosing builders, so the entry has to come off on failure
        // as well as on success.
        _prefabStack.pop_back();
        throw;
    }
    _prefabStack.pop_back();
    SceneObject& root = *roots.front();
    if (j.contains("name")) root.SetName(rename);
    return root;
}

// Attaches the listed components in order and reads their fields at once. An error leaves the
// object half built, and the removal of its root in BuildObject cleans that up.
void SceneBuilder::BuildComponents(SceneObject& object, const Json& list, const std::string& location) {
    if (!list.is_array()) _file.Fail(location, "expected a list of components");
    for (size_t i = 0; i < list.size(); ++i) {
        std::string at = DataFile::At(location, i);
        const Json& c = list[i];
        _file.CheckKeys(c, {"type", "enabled", "fields"}, at, "expected an object with a \"type\"");
        if (!c.contains("type") || !c["type"].is_string()) _file.Fail(at + ".type", "expected a component type name");
        std::string typeName = c["type"].get<std::string>();
        const TypeInfo* type = TypeRegistry::Find(typeName);
        // The code relies on Fail not returning, since the next line dereferences the type.
        if (!type) _file.Fail(at + ".type", "unknown component type '" + typeName + "'");
        if (!type->factory) _file.Fail(at + ".type", "component type '" + typeName + "' is abstract");
        Component& component = object.Attach(type->factory(), type->hookMask);
        if (c.contains("enabled")) {
            if (!c["enabled"].is_boolean()) _file.Fail(at + ".enabled", "expected true or false");
            // On a component that is not a Behaviour, the value must still be a boolean but has no
            // effect.
            if (auto* b = dynamic_cast<Behaviour*>(&component)) b->SetEnabled(c["enabled"].get<bool>());
        }
        if (!c.contains("fields")) continue;
        const Json& fields = c["fields"];
        if (!fields.is_object()) _file.Fail(at + ".fields", "expected an object of field values");
        for (auto it = fields.begin(); it != fields.end(); ++it) {
            if (DataFile::IsComment(it.key())) continue;
            std::string fieldAt = at + ".fields." + it.key();
            const FieldInfo* field = type->FindField(it.key());
            if (!field) _file.Fail(fieldAt, "unknown field '" + it.key() + "' of " + typeName);
            // This read does not go through ReadValue, so the location is set here. Defer stores a
            // copy of it, which lets a late failure name this field.
            _location = fieldAt;
            try {
                field->read(component, *it, *this);
            } catch (const FieldError& e) {
                _file.Fail(fieldAt, e.what());
            }
        }
    }
}

} // namespace eng
