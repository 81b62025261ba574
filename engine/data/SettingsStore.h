#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

/// Persistent 32-bit integers by key, kept in a JSON file ({"Level": 3}, keys sorted).
///
/// A store constructed with `autoSave = false` writes its file only when Save() is called; with `autoSave = true`
/// (as the main store is) every change by SetInt, DeleteKey or DeleteAll is written at once, so a killed process
/// loses nothing. Saving is atomic: the file is either the old one or the new one, never a torn mix.
///
/// Only a regular file is ever read, moved aside or replaced; a symbolic link is followed and the file it points at
/// is the one replaced. A save writes a new temporary file of its own ("<file>.tmp.XXXXXX", created exclusively)
/// that then replaces the file, so nothing left beside it, a stale copy or a link, is opened or followed. When the
/// path holds something else (folder, FIFO, socket, device), or a file that cannot be read, or a corrupt file that
/// cannot be moved aside, the store warns once and keeps its values in memory only: it never writes over what is
/// there.
class SettingsStore {
public:
    /// Values by key, as a settings file holds them.
    using Values = std::map<std::string, int, std::less<>>;

    /// The longest key accepted, in bytes of UTF-8.
    static constexpr size_t MaxKeyBytes = 256;
    /// The largest settings file read; a bigger one is treated as corrupt.
    static constexpr size_t MaxFileBytes = size_t{16} << 20;

    /// A store bound to `file`; loads it at once if it exists. A corrupt file is moved aside with one warning to
    /// "<file>.corrupt" (or "<file>.corrupt.2", ".3", ... when older ones are there: none is overwritten) and the
    /// store starts empty.
    explicit SettingsStore(std::filesystem::path file, bool autoSave = false);

    /// The integer under `key`, or `defaultValue` when there is none.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    /// Stores `value` under `key`. A key that is not valid UTF-8 or is longer than MaxKeyBytes is refused with a
    /// warning and nothing is stored.
    void SetInt(std::string_view key, int value);
    /// Whether a value is stored under `key`.
    bool HasKey(std::string_view key) const;
    /// Removes the value under `key`, if any.
    void DeleteKey(std::string_view key);
    /// Removes every value.
    void DeleteAll();
    /// Writes the values to the file; on failure logs one warning and returns false, it never throws. A store that
    /// keeps its values in memory only returns false without writing (it warned when it was bound).
    bool Save();
    /// The file the store is bound to.
    const std::filesystem::path& FilePath() const { return _file; }
    /// Whether the store keeps its values in memory only because the file could not be used.
    bool InMemoryOnly() const { return _memoryOnly; }
    /// Whether a change has not reached the file yet (the last save failed, or it waits for Save()).
    bool HasUnsavedChanges() const { return _unsaved; }

    /// Reads the text of a settings file: an object of integers that fit 32 bits, each key once and at most
    /// MaxKeyBytes long. Null when it is anything else.
    static std::optional<Values> Parse(std::string_view text);

    /// The process-wide store, bound on first use to the path given to SetMainPath, else to $VANTO_SETTINGS, else
    /// to Application::DataFolder() / "settings.json". It saves after every change.
    static SettingsStore& Main();
    /// Rebinds the main store to `file` and loads it; an empty path goes back to the default binding. References
    /// to Main() stay valid.
    static void SetMainPath(std::filesystem::path file);

    /// Called during Save() after the temporary file is written and synced, before it replaces the real one;
    /// lets tests stop a save half way.
    static inline void (*SaveHookForTests)(const std::filesystem::path& tempFile) = nullptr;
    /// Called after every Save() that put the file in place: where files live in memory until copied to lasting
    /// storage (the browser's), the platform copies them from here.
    static inline void (*AfterSave)(const std::filesystem::path& file) = nullptr;

private:
    void Bind(std::filesystem::path file);
    void Load();
    void Changed();
    void KeepInMemory(const std::string& why);

    std::filesystem::path _file;
    Values _values;
    bool _autoSave = false;
    bool _unsaved = false;
    bool _memoryOnly = false;
};

} // namespace eng
