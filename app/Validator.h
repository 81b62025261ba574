#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace eng {
class SceneObject;
}

namespace app {

/// Checks scene, prefab and level files as the game would load them: against the type registry (the loader's own
/// checks, which name the file and the place), and a level object (a file whose root carries a Level) against what
/// the game needs of one. Every problem is kept, not only the first.
class Validator {
public:
    /// Checks one file (absolute, or relative to the working directory or the assets folder); a level catalogue in
    /// it has its groups and entries checked too.
    void Check(const std::filesystem::path& file);
    /// Checks every scene and prefab file below `folder` (any .json file holding "objects"), and the entries of
    /// its build list.
    void CheckFolder(const std::filesystem::path& folder);

    /// "file: place: what is wrong", one per problem found so far.
    const std::vector<std::string>& Problems() const { return _problems; }
    /// Files checked so far.
    int FilesChecked() const { return _files; }
    /// Level objects among them.
    int LevelsChecked() const { return _levels; }

private:
    void Problem(const std::string& file, const std::string& place, const std::string& what);
    // The build list's entries: each must be a scene file the game can open.
    void CheckBuildList(const std::filesystem::path& file);
    // The level catalogues among `roots`: every group has levels, every entry is a level file with objects.
    void CheckCatalogues(const std::string& name, const std::vector<eng::SceneObject*>& roots);

    std::vector<std::string> _problems;
    int _files = 0;
    int _levels = 0;
};

} // namespace app
