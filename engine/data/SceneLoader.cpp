#include "data/SceneLoader.h"

#include <fstream>
#include <sstream>
#include <unordered_map>

#include "core/Lifecycle.h"
#include "core/Log.h"
#include "data/AssetStore.h"
#include "data/TypeRegistry.h"

namespace eng {
namespace {

bool IsComment(const std::string& key) {
    return !key.empty() && (key[0] == '_' || key.rfind("//", 0) == 0);
}

// Builds the objects of one file. It is the LoadContext its fields read through, so references resolve against
// this file's objects only.
class Builder final : public LoadContext {
public:
    Builder(Scene& scene, std::string fileName, std::vector<std::string>& prefabStack)
        : _scene(scene), _fileName(std::move(fileName)), _prefabStack(prefabStack) {}

    const std::string& FileName() const override { return _fileName; }
    const std::string& Location() const override { return _location; }
    SceneObject* FindObject(std::string_view path) const override {
        auto it = _paths.find(std::string(path));
        return it == _paths.end() || !it->second ? nullptr : it->second.Get();
    }
    void Defer(std::function<void()> work) override { _deferred.push_back({_location, std::move(work)}); }

    // Builds every object of the document under `parent`; on error the objects built so far are removed.
    std::vector<SceneObject*> BuildDocument(const Json& document, Transform* parent) {
        try {
            if (!document.is_object()) Fail("", "expected an object with an \"objects\" list");
            for (auto it = document.begin(); it != document.end(); ++it)
                if (it.key() != "objects" && !IsComment(it.key())) Fail(it.key(), "unknown key");
            if (!document.contains("objects") || !document["objects"].is_array())
                Fail("objects", "expected a list of objects");
            const Json& objects = document["objects"];
            for (size_t i = 0; i < objects.size(); ++i)
                _roots.emplace_back(BuildObject(objects[i], "objects[" + std::to_string(i) + "]", parent, "", true));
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

    [[noreturn]] void Fail(const std::string& location, const std::string& message) const {
        std::string where = location.empty() ? "" : location + ": ";
        throw LoadError(_fileName + ": " + where + message);
    }

private:
    struct Deferred {
        std::string location;
        std::function<void()> work;
    };

    void Discard() {
        for (auto& root : _roots)
            if (root) DestroyImmediate(*root);
        _roots.clear();
    }

    void RunDeferred() {
        for (auto& d : _deferred) {
            _location = d.location;
            try {
                d.work();
            } catch (const FieldError& e) {
                Fail(d.location, e.what());
            }
        }
        _deferred.clear();
    }

    void Register(SceneObject& object, const std::string& path) {
        _paths.emplace(path, Ref<SceneObject>(object)); // the first object of a path wins
    }

    void RegisterSubtree(SceneObject& object, const std::string& path) {
        Register(object, path);
        for (Transform* child : object.GetTransform().Children())
            RegisterSubtree(child->GetSceneObject(), path + "/" + child->Name());
    }

    template <class V>
    V ReadValue(const Json& j, const std::string& location) {
        V value{};
        _location = location;
        try {
            FieldCodec<V>::Read(value, j, *this);
        } catch (const FieldError& e) {
            Fail(location, e.what());
        }
        return value;
    }

    void ReadTransform(Transform& t, const Json& j, const std::string& location) {
        if (!j.is_object()) Fail(location, "expected an object with position, euler or rotation, scale");
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& key = it.key();
            std::string at = location + "." + key;
            if (key == "position")
                t.SetLocalPosition(ReadValue<Vector3>(*it, at));
            else if (key == "euler")
                t.SetLocalRotation(Quaternion::Euler(ReadValue<Vector3>(*it, at)));
            else if (key == "rotation")
                t.SetLocalRotation(ReadValue<Quaternion>(*it, at));
            else if (key == "scale")
                t.SetLocalScale(ReadValue<Vector3>(*it, at));
            else if (!IsComment(key))
                Fail(at, "unknown key");
        }
    }

    std::string ReadName(const Json& j, const std::string& location, const std::string& fallback) {
        if (!j.contains("name")) return fallback;
        if (!j["name"].is_string()) Fail(location + ".name", "expected a string");
        std::string name = j["name"].get<std::string>();
        if (name.find('/') != std::string::npos) Fail(location + ".name", "a name cannot contain '/'");
        return name;
    }

    void ApplyCommon(SceneObject& object, const Json& j, const std::string& location) {
        if (j.contains("active")) {
            if (!j["active"].is_boolean()) Fail(location + ".active", "expected true or false");
            object.SetActive(j["active"].get<bool>());
        }
        if (j.contains("layer")) {
            int layer = ReadValue<int>(j["layer"], location + ".layer");
            if (layer < 0 || layer > 31) Fail(location + ".layer", "expected a layer from 0 to 31");
            object.SetLayer(layer);
        }
        if (j.contains("transform")) ReadTransform(object.GetTransform(), j["transform"], location + ".transform");
    }

    SceneObject& BuildObject(const Json& j, const std::string& location, Transform* parent,
                             const std::string& parentPath, bool isRoot) {
        if (!j.is_object()) Fail(location, "expected an object");
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& key = it.key();
            if (key != "name" && key != "active" && key != "layer" && key != "transform" && key != "components" &&
                key != "children" && key != "prefab" && !IsComment(key))
                Fail(location + "." + key, "unknown key");
        }
        SceneObject* object;
        std::string path;
        if (j.contains("prefab")) {
            object = &BuildPrefabInstance(j, location, parent);
            path = (parentPath.empty() ? "" : parentPath + "/") + object->Name();
            RegisterSubtree(*object, path);
        } else {
            std::string name = ReadName(j, location, "Object");
            object = &_scene.CreateObject(name, parent, true);
            path = (parentPath.empty() ? "" : parentPath + "/") + name;
            Register(*object, path);
        }
        // A root of the file that fails part-way removes itself (it may sit under a parent the caller gave); a
        // child goes with its root.
        Ref<SceneObject> guard(*object);
        try {
            ApplyCommon(*object, j, location);
            if (j.contains("components")) BuildComponents(*object, j["components"], location + ".components");
            if (j.contains("children")) {
                const Json& children = j["children"];
                if (!children.is_array()) Fail(location + ".children", "expected a list of objects");
                for (size_t i = 0; i < children.size(); ++i)
                    BuildObject(children[i], location + ".children[" + std::to_string(i) + "]", &object->GetTransform(),
                                path, false);
            }
        } catch (...) {
            if (isRoot && guard) DestroyImmediate(*object);
            throw;
        }
        return *object;
    }

    SceneObject& BuildPrefabInstance(const Json& j, const std::string& location, Transform* parent) {
        if (!j["prefab"].is_string()) Fail(location + ".prefab", "expected a prefab path");
        // The name override is checked before anything is built, so a bad one leaves nothing behind.
        std::string rename = j.contains("name") ? ReadName(j, location, "") : "";
        std::string prefabPath = j["prefab"].get<std::string>();
        Prefab* prefab = nullptr;
        try {
            prefab = &AssetStore::Load<Prefab>(prefabPath);
        } catch (const LoadError& e) {
            Fail(location + ".prefab", e.what());
        }
        for (const auto& open : _prefabStack)
            if (open == prefab->AssetPath())
                Fail(location + ".prefab",
                     "prefab '" + prefab->AssetPath() + "' contains itself (an object would be its own ancestor)");
        const Json& doc = prefab->Document();
        if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array() || doc["objects"].size() != 1)
            Fail(location + ".prefab", prefab->FileName() + ": a prefab file holds exactly one root object");
        _prefabStack.push_back(prefab->AssetPath());
        std::vector<SceneObject*> roots;
        try {
            Builder nested(_scene, prefab->FileName(), _prefabStack);
            roots = nested.BuildDocument(doc, parent);
        } catch (...) {
            _prefabStack.pop_back();
            throw;
        }
        _prefabStack.pop_back();
        SceneObject& root = *roots.front();
        if (j.contains("name")) root.SetName(rename);
        return root;
    }

    void BuildComponents(SceneObject& object, const Json& list, const std::string& location) {
        if (!list.is_array()) Fail(location, "expected a list of components");
        for (size_t i = 0; i < list.size(); ++i) {
            std::string at = location + "[" + std::to_string(i) + "]";
            const Json& c = list[i];
            if (!c.is_object()) Fail(at, "expected an object with a \"type\"");
            for (auto it = c.begin(); it != c.end(); ++it)
                if (it.key() != "type" && it.key() != "enabled" && it.key() != "fields" && !IsComment(it.key()))
                    Fail(at + "." + it.key(), "unknown key");
            if (!c.contains("type") || !c["type"].is_string()) Fail(at + ".type", "expected a component type name");
            std::string typeName = c["type"].get<std::string>();
            const TypeInfo* type = TypeRegistry::Find(typeName);
            if (!type) Fail(at + ".type", "unknown component type '" + typeName + "'");
            if (!type->factory) Fail(at + ".type", "component type '" + typeName + "' is abstract");
            Component& component = object.Attach(type->factory(), type->hookMask);
            if (c.contains("enabled")) {
                if (!c["enabled"].is_boolean()) Fail(at + ".enabled", "expected true or false");
                if (auto* b = dynamic_cast<Behaviour*>(&component)) b->SetEnabled(c["enabled"].get<bool>());
            }
            if (!c.contains("fields")) continue;
            const Json& fields = c["fields"];
            if (!fields.is_object()) Fail(at + ".fields", "expected an object of field values");
            for (auto it = fields.begin(); it != fields.end(); ++it) {
                std::string fieldAt = at + ".fields." + it.key();
                if (IsComment(it.key())) continue;
                const FieldInfo* field = type->FindField(it.key());
                if (!field) Fail(fieldAt, "unknown field '" + it.key() + "' of " + typeName);
                _location = fieldAt;
                try {
                    field->read(component, *it, *this);
                } catch (const FieldError& e) {
                    Fail(fieldAt, e.what());
                }
            }
        }
    }

    Scene& _scene;
    std::string _fileName;
    std::vector<std::string>& _prefabStack;
    std::string _location;
    std::vector<Deferred> _deferred;
    std::unordered_map<std::string, Ref<SceneObject>> _paths;
    std::vector<Ref<SceneObject>> _roots;
};

std::vector<SceneObject*> BuildAndFinish(Scene& scene, const Json& document, const std::string& fileName,
                                         Transform* parent) {
    std::vector<std::string> stack;
    Builder builder(scene, fileName, stack);
    std::vector<SceneObject*> roots = builder.BuildDocument(document, parent);
    std::vector<Ref<SceneObject>> refs(roots.begin(), roots.end());
    // Every field is set and every reference resolved before the first hook runs.
    for (auto& root : refs)
        if (root) root->GetScene().FinishBuilding(*root);
    std::vector<SceneObject*> alive;
    for (auto& root : refs)
        if (root) alive.push_back(root.Get());
    return alive;
}

// Maps each object, transform and component of an original tree to its copy.
class CopyMap final : public CopyContext {
public:
    Object* Remap(Object* original) const override {
        auto it = _map.find(original);
        return it == _map.end() ? original : it->second;
    }
    void Add(Object* original, Object* copy) { _map[original] = copy; }

private:
    std::unordered_map<Object*, Object*> _map;
};

SceneObject& CopyTree(SceneObject& original, Transform* parent, Scene& scene, CopyMap& map,
                      std::vector<std::pair<Component*, Component*>>& components, const Transform*& copyRoot) {
    SceneObject& copy = scene.CreateObject(original.Name(), parent, true);
    // The copy may be placed inside the original tree; it must not be copied into itself.
    if (!copyRoot) copyRoot = &copy.GetTransform();
    copy.SetActive(original.ActiveSelf());
    copy.SetLayer(original.Layer());
    const Transform& from = original.GetTransform();
    copy.GetTransform().SetLocalPositionAndRotation(from.LocalPosition(), from.LocalRotation());
    copy.GetTransform().SetLocalScale(from.LocalScale());
    map.Add(&original, &copy);
    map.Add(&original.GetTransform(), &copy.GetTransform());
    for (const auto& c : original.Components()) {
        const Component& component = *c;
        const TypeInfo* type = TypeRegistry::Find(std::type_index(typeid(component)));
        if (!type || !type->factory) {
            Log::Warning(Format("Instantiate: component {0} of '{1}' is not a registered type and is not copied",
                                c->TypeName(), original.Path()));
            continue;
        }
        Component& made = copy.Attach(type->factory(), type->hookMask);
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) static_cast<Behaviour&>(made).SetEnabled(b->Enabled());
        map.Add(c.get(), &made);
        components.emplace_back(c.get(), &made);
    }
    std::vector<Transform*> children = from.Children();
    for (Transform* child : children)
        if (child != copyRoot)
            CopyTree(child->GetSceneObject(), &copy.GetTransform(), scene, map, components, copyRoot);
    return copy;
}

Scene& TargetScene(Transform* parent) {
    return parent ? parent->GetSceneObject().GetScene() : SceneManager::ActiveScene();
}

} // namespace

void SceneLoader::Install() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    SceneManager::SetLoader([](Scene& scene, const std::filesystem::path& file) { return LoadInto(scene, file); });
    AssetStore::RegisterLoader<Prefab>([](const std::filesystem::path& full) {
        std::string name = DisplayName(full);
        return std::make_unique<Prefab>(ParseFile(full, name), name);
    });
}

std::string SceneLoader::DisplayName(const std::filesystem::path& file) {
    std::error_code ec;
    auto root = std::filesystem::weakly_canonical(AssetStore::Root(), ec);
    auto full = std::filesystem::weakly_canonical(file.is_absolute() ? file : AssetStore::Root() / file, ec);
    if (!ec) {
        auto rel = full.lexically_relative(root);
        if (!rel.empty() && *rel.begin() != "..") return rel.generic_string();
    }
    return file.generic_string();
}

Json SceneLoader::ParseFile(const std::filesystem::path& file, const std::string& displayName) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw LoadError(displayName + ": cannot be opened");
    std::stringstream buffer;
    buffer << in.rdbuf();
    std::string text = buffer.str();
    try {
        return Json::parse(text);
    } catch (const Json::parse_error& e) {
        size_t offset = e.byte > 0 ? e.byte - 1 : 0;
        int line = 1, column = 1;
        for (size_t i = 0; i < offset && i < text.size(); ++i) {
            if (text[i] == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        std::string what = e.what();
        size_t cut = what.find("syntax error");
        throw LoadError(Format("{0}: line {1}, column {2}: {3}", displayName, line, column,
                               cut == std::string::npos ? what : what.substr(cut)));
    }
}

std::vector<SceneObject*> SceneLoader::Build(Scene& scene, const Json& document, const std::string& fileName,
                                             Transform* parent) {
    return BuildAndFinish(scene, document, fileName, parent);
}

bool SceneLoader::LoadInto(Scene& scene, const std::filesystem::path& file) {
    std::filesystem::path full = file.is_absolute() ? file : AssetStore::Root() / file;
    std::string name = DisplayName(full);
    try {
        Json document = ParseFile(full, name);
        Build(scene, document, name, nullptr);
        return true;
    } catch (const LoadError& e) {
        Log::Error(e.what());
        return false;
    }
}

std::vector<std::filesystem::path> SceneLoader::ReadBuildList(const std::filesystem::path& file) {
    std::string name = DisplayName(file);
    Json document = ParseFile(file, name);
    if (!document.is_object() || !document.contains("scenes") || !document["scenes"].is_array())
        throw LoadError(name + ": scenes: expected a list of scene paths");
    std::vector<std::filesystem::path> scenes;
    const Json& list = document["scenes"];
    for (size_t i = 0; i < list.size(); ++i) {
        if (!list[i].is_string()) throw LoadError(Format("{0}: scenes[{1}]: expected a scene path", name, i));
        try {
            scenes.push_back(AssetStore::Root() / AssetStore::NormalisePath(list[i].get<std::string>()));
        } catch (const LoadError& e) {
            throw LoadError(Format("{0}: scenes[{1}]: {2}", name, i, e.what()));
        }
    }
    return scenes;
}

bool SceneLoader::LoadBuildList() {
    try {
        SceneManager::SetBuildList(ReadBuildList(AssetStore::Root() / "Build.json"));
        return true;
    } catch (const LoadError& e) {
        Log::Error(e.what());
        return false;
    }
}

SceneObject* Instantiate(const Prefab& prefab, Transform* parent) {
    try {
        auto roots = BuildAndFinish(TargetScene(parent), prefab.Document(), prefab.FileName(), parent);
        return roots.empty() ? nullptr : roots.front();
    } catch (const LoadError& e) {
        Log::Error(e.what());
        return nullptr;
    }
}

SceneObject* Instantiate(const Prefab& prefab, const Vector3& position, const Quaternion& rotation, Transform* parent) {
    // The pose is set before the hooks run, so creation hooks already see the object where it belongs.
    std::vector<std::string> stack;
    Builder builder(TargetScene(parent), prefab.FileName(), stack);
    try {
        auto roots = builder.BuildDocument(prefab.Document(), parent);
        if (roots.empty()) return nullptr;
        SceneObject* root = roots.front();
        root->GetTransform().SetPositionAndRotation(position, rotation);
        // A creation hook of one root may destroy another.
        std::vector<Ref<SceneObject>> refs(roots.begin(), roots.end());
        for (auto& r : refs)
            if (r) r->GetScene().FinishBuilding(*r);
        return refs.front() ? root : nullptr;
    } catch (const LoadError& e) {
        Log::Error(e.what());
        return nullptr;
    }
}

namespace {
SceneObject& InstantiateLive(SceneObject& original, Transform* parent, const Vector3* position,
                             const Quaternion* rotation) {
    CopyMap map;
    std::vector<std::pair<Component*, Component*>> components;
    Scene& scene = TargetScene(parent);
    const Transform* copyRoot = nullptr;
    SceneObject& copy = CopyTree(original, parent, scene, map, components, copyRoot);
    for (auto& [from, to] : components) {
        const TypeInfo* type = TypeRegistry::Find(std::type_index(typeid(*from)));
        for (const auto& field : type->fields)
            field.copy(*from, *to, map);
    }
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
