#include "managers/LevelManager.h"

#include "core/Application.h"
#include "core/Lifecycle.h"
#include "core/Log.h"
#include "data/SettingsStore.h"
#include "render/RenderSettings.h"

namespace Managers {

namespace {
constexpr const char* LevelKey = "Level";
constexpr const char* CompletedLevelsKey = "CompletedLevels";
// Where a saved level that names no level is kept, so the value is not lost and the player is not locked out.
constexpr const char* RejectedLevelKey = "RejectedLevel";
} // namespace

// Why a level template cannot be played, or empty. A whole scene in a level entry would bring a second set of
// managers, which loads the scene again as its level, and so on for ever.
std::string LevelManager::TemplateProblem(const eng::Prefab& level) {
    const eng::Json& document = level.Document();
    const auto objects = document.is_object() ? document.find("objects") : document.end();
    if (objects == document.end() || !objects->is_array() || objects->empty()) return "it holds no objects";
    for (const eng::Json& object : *objects) {
        const auto components = object.is_object() ? object.find("components") : object.end();
        if (components == object.end() || !components->is_array()) continue;
        for (const eng::Json& component : *components) {
            const auto type = component.is_object() ? component.find("type") : component.end();
            if (type == component.end() || !type->is_string()) continue;
            const std::string name = type->get<std::string>();
            if (name == "Managers::LevelManager" || name == "Managers::GameManager")
                return "it is a scene, not a level (it holds a " + name + ")";
        }
    }
    return {};
}

int LevelManager::TotalLevelCount() const {
    int total = 0;
    for (const LevelGroup& group : levelGroups)
        total += group.LevelCount();
    return total;
}

int LevelManager::Level() const {
    return eng::SettingsStore::Main().GetInt(LevelKey, 0);
}

int LevelManager::ResumeLevel() {
    eng::SettingsStore& settings = eng::SettingsStore::Main();
    const int saved = Level();
    if (saved >= 0) return saved;
    eng::Log::Warning(eng::Format("The saved level {0} in {1} names no level; the game starts from the first level "
                                  "(the value is kept as \"{2}\")",
                                  saved, settings.FilePath().string(), RejectedLevelKey));
    settings.SetInt(RejectedLevelKey, saved);
    settings.DeleteKey(LevelKey);
    return 0;
}

void LevelManager::SetLevel(int index) {
    eng::SettingsStore::Main().SetInt(LevelKey, ReduceIndex(index));
}

int LevelManager::CompletedLevels() const {
    return eng::SettingsStore::Main().GetInt(CompletedLevelsKey, 0);
}

void LevelManager::SetCompletedLevels(int value) {
    eng::SettingsStore::Main().SetInt(CompletedLevelsKey, value);
}

int LevelManager::ReduceIndex(int index) const {
    int total = TotalLevelCount();
    return total == 0 ? index : index % total;
}

bool LevelManager::TryGetLevel(int index, eng::Ref<eng::Prefab>& level, eng::Ref<eng::Material>& skybox) const {
    int k = ReduceIndex(index);
    int start = 0;
    for (const LevelGroup& group : levelGroups) {
        if (start <= k && k < start + group.LevelCount()) {
            level = group.levels[static_cast<size_t>(k - start)];
            skybox = group.skybox;
            return true;
        }
        start += group.LevelCount();
    }
    eng::Log::Warning(eng::Format("Level {0} could not be found", k));
    level.Reset();
    skybox.Reset();
    return false;
}

eng::SceneObject* LevelManager::LoadLevel(int index) {
    _previousLevel = _currentLevel;
    int k = ReduceIndex(index);
    eng::Ref<eng::Prefab> level;
    eng::Ref<eng::Material> skybox;
    // One lookup: nothing changes between attempts, so repeating it would only repeat the warning.
    const bool found = TryGetLevel(k, level, skybox);
    if (found && level) {
        if (const std::string problem = TemplateProblem(*level); !problem.empty()) {
            eng::Log::Error(
                eng::Format("{0}: level {1} of the catalogue cannot be played: {2}", level->FileName(), k, problem));
            level.Reset();
        }
    } else if (found) {
        eng::Log::Error(
            eng::Format("Level {0} of the catalogue is an empty entry (null or a file that did not load)", k));
    }
    if (level) {
        const eng::Ref<eng::Material> savedSkybox(eng::RenderSettings::Skybox());
        if (skybox) eng::RenderSettings::SetSkybox(skybox);
        const int savedIndex = _currentLevelIndex;
        eng::SettingsStore& settings = eng::SettingsStore::Main();
        const bool hadSaved = settings.HasKey(LevelKey);
        const int saved = Level();
        _currentLevelIndex = k;
        SetLevel(k);
        // Set up before the copy exists, so creation hooks of the level already see its index.
        eng::SceneObject* copy = eng::Instantiate(*level, eng::Vector3::Zero(), eng::Quaternion::Identity());
        if (copy) {
            _currentLevel = eng::Ref<eng::SceneObject>(copy);
            copy->SetActive(false);
            return copy;
        }
        // A template that does not build (the loader has said why) is a missing level: the skybox, the index
        // and the saved value stay as they were.
        eng::RenderSettings::SetSkybox(savedSkybox);
        _currentLevelIndex = savedIndex;
        if (hadSaved)
            settings.SetInt(LevelKey, saved);
        else
            settings.DeleteKey(LevelKey);
    }
    eng::Log::Warning("Level could not be found. Exiting...");
    _loadFailed = true;
    eng::Application::Quit();
    return nullptr;
}

eng::SceneObject* LevelManager::LoadNextLevel() {
    ++_currentLevelIndex;
    return LoadLevel(_currentLevelIndex);
}

eng::SceneObject* LevelManager::RestartLevel() {
    return LoadLevel(_currentLevelIndex);
}

eng::SceneObject* LevelManager::LoadPreviousLevel() {
    --_currentLevelIndex;
    return LoadLevel(_currentLevelIndex);
}

void LevelManager::ActivateLoadedLevel() {
    // The destruction waits for the end of the frame, so a second call in the same frame only repeats requests.
    if (eng::SceneObject* previous = _previousLevel.Get()) {
        previous->SetActive(false);
        eng::Destroy(*previous);
    }
    if (eng::SceneObject* current = _currentLevel.Get()) current->SetActive(true);
}

void LevelManager::DiscardLoadedLevel() {
    eng::SceneObject* loaded = _currentLevel.Get();
    if (!loaded || loaded == _previousLevel.Get()) return;
    loaded->SetActive(false);
    eng::Destroy(*loaded);
    _currentLevel = _previousLevel;
    _previousLevel = eng::Ref<eng::SceneObject>();
}

void LevelManager::Reflect(eng::TypeBuilder<LevelManager>& type) {
    type.Field("levelGroups", &LevelManager::levelGroups);
}

} // namespace Managers
