#pragma once

#include <string>

#include "core/Transform.h"
#include "data/Asset.h"
#include "data/FieldCodec.h"
#include "math/Quaternion.h"
#include "math/Vector3.h"

namespace eng {

/// A scene-object template read from a prefab file (the same format as a scene file, with one root object).
class Prefab : public Asset {
public:
    Prefab(Json document, std::string fileName) : _document(std::move(document)), _fileName(std::move(fileName)) {}
    /// The parsed file.
    const Json& Document() const { return _document; }
    /// The file's name as messages show it.
    const std::string& FileName() const { return _fileName; }

private:
    Json _document;
    std::string _fileName;
};

/// Makes a copy of a prefab's object tree in the active scene (or under `parent`), keeping the prefab root's pose.
/// Creation hooks run during the call when the template is active. Null (with an error logged) on bad data.
SceneObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr);
/// The same, placed at a world position and rotation.
SceneObject* Instantiate(const Prefab& prefab, const Vector3& position, const Quaternion& rotation,
                         Transform* parent = nullptr);

} // namespace eng
