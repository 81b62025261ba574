#pragma once

#include <string>
#include <vector>

#include "core/SceneObject.h"
#include "data/TypeRegistry.h"
#include "framework/SingletonBehaviour.h"
#include "managers/LevelGroup.h"

namespace Managers {

/// The level catalogue: numbers the levels of all groups with one running index, loads a level as an inactive
/// copy at the world origin, swaps the loaded copy in for the previous one and keeps the index to resume at in
/// the settings store.
class LevelManager : public Vanto::SingletonBehaviour<LevelManager> {
public:
    /// The catalogue, in play order.
    std::vector<LevelGroup> levelGroups;

    /// The copy made by the latest successful load, or null.
    eng::SceneObject* CurrentLevel() const { return _currentLevel.Get(); }
    /// The copy CurrentLevel held when the latest load began, or null.
    eng::SceneObject* PreviousLevel() const { return _previousLevel.Get(); }
    /// Running index of the level being played (0 until the first load).
    int CurrentLevelIndex() const { return _currentLevelIndex; }
    /// Number of entries over all groups.
    int TotalLevelCount() const;

    /// The saved index to resume at ("Level" in the settings store, 0 when absent).
    int Level() const;
    /// The saved index checked before the game resumes at it: a negative one names no level, so it is moved aside
    /// under "RejectedLevel" with one warning, and the game starts from the first level (index 0).
    int ResumeLevel();
    /// Saves `index`, reduced by the catalogue, as the index to resume at.
    void SetLevel(int index);
    /// The reserved counter "CompletedLevels" (0 when absent).
    int CompletedLevels() const;
    /// Stores the reserved counter unchanged.
    void SetCompletedLevels(int value);

    /// The catalogue reduction: the remainder of `index` by TotalLevelCount with truncating division, so the sign
    /// of `index` stays (7 of 5 gives 2, -1 stays -1); unreduced when the catalogue is empty.
    int ReduceIndex(int index) const;

    /// Loads the level at the reduced index as the new CurrentLevel, inactive at the world origin, and returns
    /// it. On failure logs why, asks the application to quit and returns null.
    eng::SceneObject* LoadLevel(int index);
    /// Steps CurrentLevelIndex forward by one and loads that level.
    eng::SceneObject* LoadNextLevel();
    /// Loads a fresh copy of the current level.
    eng::SceneObject* RestartLevel();
    /// Steps CurrentLevelIndex back by one and loads that level.
    eng::SceneObject* LoadPreviousLevel();
    /// Retires the previous copy (deactivated, then destroyed) and activates the current one.
    void ActivateLoadedLevel();
    /// Retires the copy the latest load made, when it is not going to be played (it failed its check): the previous
    /// copy, the one still played, becomes CurrentLevel again, so the next swap retires that one.
    void DiscardLoadedLevel();
    /// Whether a load has failed since this catalogue was made (the game cannot go on; the log says why).
    bool LoadFailed() const { return _loadFailed; }

    /// Why `level` cannot be played as a level of the catalogue (it holds no objects, or it is a whole scene with
    /// the game's managers), or empty when it can.
    static std::string TemplateProblem(const eng::Prefab& level);

    static void Reflect(eng::TypeBuilder<LevelManager>& type);

private:
    /// The template and the group skybox for an index; false (with a warning) when no group covers it.
    bool TryGetLevel(int index, eng::Ref<eng::Prefab>& level, eng::Ref<eng::Material>& skybox) const;

    eng::Ref<eng::SceneObject> _currentLevel;
    eng::Ref<eng::SceneObject> _previousLevel;
    int _currentLevelIndex = 0;
    bool _loadFailed = false;
};

} // namespace Managers
