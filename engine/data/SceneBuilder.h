#pragma once

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/Scene.h"
#include "data/DataFile.h"

namespace eng {

/// Builds the objects of one scene or prefab document. It is the LoadContext their fields read through, so
/// references resolve against this file's objects only. Objects stay in the building state (no hooks) until the
/// caller finishes them.
class SceneBuilder final : public LoadContext {
public:
    /// Deepest object tree a file may build, counting `children` and prefabs placed inside prefabs together; also
    /// the most prefabs open inside one another.
    static constexpr int kMaxDepth = 256;
    /// Most objects one file may expand to, prefabs placed by prefabs included.
    static constexpr size_t kMaxObjects = 100000;

    SceneBuilder(Scene& scene, std::string fileName);

    /// Builds every object of the document under `parent` and returns the roots. Throws LoadError; on error the
    /// objects built so far are removed.
    std::vector<SceneObject*> Build(const Json& document, Transform* parent);
    /// Ends the building state of `roots` and runs their creation hooks (a hook of one root may destroy another);
    /// returns the roots still alive.
    static std::vector<SceneObject*> Finish(const std::vector<SceneObject*>& roots);

    const std::string& FileName() const override { return _file.FileName(); }
    const std::string& Location() const override { return _location; }
    SceneObject* FindObject(std::string_view path) const override;
    void Defer(std::function<void()> work) override { _deferred.push_back({_location, std::move(work)}); }

private:
    struct Deferred {
        std::string location;
        std::function<void()> work;
    };

    SceneBuilder(Scene& scene, std::string fileName, std::vector<std::string>& prefabStack, int depth);
    std::vector<SceneObject*> BuildDocument(const Json& document, Transform* parent);
    size_t CountObjects(const Json& objects, std::unordered_map<std::string, size_t>& counted, int level);
    void Discard();
    void RunDeferred();
    void Register(SceneObject& object, const std::string& path);
    void RegisterSubtree(SceneObject& object, const std::string& path);
    template <class V>
    V ReadValue(const Json& j, const std::string& location);
    void ReadTransform(Transform& t, const Json& j, const std::string& location);
    std::string ReadName(const Json& j, const std::string& location, const std::string& fallback);
    void ApplyCommon(SceneObject& object, const Json& j, const std::string& location);
    SceneObject& BuildObject(const Json& j, const std::string& location, Transform* parent,
                             const std::string& parentPath, int depth);
    SceneObject& BuildPrefabInstance(const Json& j, const std::string& location, Transform* parent, int depth);
    void BuildComponents(SceneObject& object, const Json& list, const std::string& location);

    Scene& _scene;
    DataFile _file;
    std::vector<std::string> _ownStack;
    std::vector<std::string>& _prefabStack;
    int _baseDepth;
    std::string _location;
    std::string _rootLocation;
    std::vector<Deferred> _deferred;
    std::unordered_map<std::string, Ref<SceneObject>> _paths;
    std::vector<Ref<SceneObject>> _roots;
};

} // namespace eng
