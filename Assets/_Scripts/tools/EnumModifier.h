#pragma once

#include <string>

#include "core/Behaviour.h"
#include "data/TypeRegistry.h"

namespace Kestrum::_Core::Helpers {

/// A development tool: appends an item to an enumeration declared in a source file under Assets/_Scripts/
/// (the one enumeration of that file; comments, preprocessor lines and other text around it stay byte for byte,
/// and so do its line ends and mode). It reports through the log; a file it cannot safely edit is left as it was.
class EnumModifier : public eng::Behaviour {
public:
    /// Adds `newItemName` to the enumeration in `filePathInScriptsFolder`.
    void AddToEnum() { TryAddToEnum(); }
    /// The same; true when the item was added, false when the file was refused or left unchanged.
    bool TryAddToEnum();

    void SetFilePathInScriptsFolder(std::string path) { filePathInScriptsFolder = std::move(path); }
    void SetNewItemName(std::string name) { newItemName = std::move(name); }

    static void Reflect(eng::TypeBuilder<EnumModifier>& type);

private:
    std::string filePathInScriptsFolder = "Enum.h";
    std::string newItemName;
};

} // namespace Kestrum::_Core::Helpers
