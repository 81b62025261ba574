#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace eng {

/// Persistent 32-bit integers by key, kept in a JSON file ({"Level": 3}, keys sorted).
///
/// A store constructed with `autoSave = false` writes its file only when Save() is called; with `autoSave = true`
/// (as the main store is) every change by SetInt, DeleteKey or DeleteAll is written at once, so a killed process
/// loses nothing. Saving is atomic: the file is either the old one or the new one, never a torn mix.
class SettingsStore {
public:
    /// A store bound to `file`; loads it at once if it exists. A corrupt file is moved aside to "<file>.corrupt"
    /// with one warning and the store starts empty.
    explicit SettingsStore(std::filesystem::path file, bool autoSave = false);

    /// The integer under `key`, or `defaultValue` when there is none.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    /// Stores `value` under `key`.
    void SetInt(std::string_view key, int value);
    /// Whether a value is stored under `key`.
    bool HasKey(std::string_view key) const;
    /// Removes the value under `key`, if any.
    void DeleteKey(std::string_view key);
    /// Removes every value.
    void DeleteAll();
    /// Writes the values to the file; on failure logs one warning and returns false, it never throws.
    bool Save();
    /// The file the store is bound to.
    const std::filesystem::path& FilePath() const { return _file; }

    /// The process-wide store, bound on first use to the path given to SetMainPath, else to $VANTO_SETTINGS, else
    /// to Application::DataFolder() / "settings.json". It saves after every change.
    static SettingsStore& Main();
    /// Rebinds the main store to `file` and loads it; an empty path goes back to the default binding. References
    /// to Main() stay valid.
    static void SetMainPath(std::filesystem::path file);

    /// Called during Save() after the temporary file is written and synced, before it replaces the real one;
    /// lets tests stop a save half way.
    static inline void (*SaveHookForTests)(const std::filesystem::path& tempFile) = nullptr;

private:
    void Bind(std::filesystem::path file);
    void Load();
    void Changed();

    std::filesystem::path _file;
    std::map<std::string, int, std::less<>> _values;
    bool _autoSave = false;
    bool _unsaved = false;
};

} // namespace eng
