#pragma once

#include <vector>

#include "data/Record.h"
#include "data/SceneLoader.h"
#include "render/Material.h"

namespace Managers {

/// One group of the level catalogue: its levels in play order and the skybox shown while one of them is loaded.
struct LevelGroup {
    /// The group's level-object templates, in play order; an entry may be empty.
    std::vector<eng::Ref<eng::Prefab>> levels;
    /// Skybox material for the group's levels; empty keeps the scene's skybox.
    eng::Ref<eng::Material> skybox;

    /// Number of entries in levels.
    int LevelCount() const { return static_cast<int>(levels.size()); }

    static void ReflectRecord(eng::RecordBuilder<LevelGroup>& record) {
        record.Field("levels", &LevelGroup::levels).Field("skybox", &LevelGroup::skybox);
    }
};

} // namespace Managers
