/*
 * Creates a scene object to carry the EnumModifier component, hands it the file and the item, and
 * turns its answer into an exit code.
 */
#include "EnumTool.h"

#include "core/SceneObject.h"
#include "tools/EnumModifier.h"

namespace app {

int RunEnumTool(const std::string& file, const std::string& item) {
    auto& tool = eng::SceneObject::Create("Enum Modifier").AddComponent<Kestrum::_Core::Helpers::EnumModifier>();
    tool.SetFilePathInScriptsFolder(file);
    tool.SetNewItemName(item);
    return tool.TryAddToEnum() ? 0 : 1;
}

} // namespace app
