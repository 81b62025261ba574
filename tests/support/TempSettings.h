#pragma once

#include <filesystem>
#include <string>

#include "core/Application.h"
#include "data/SettingsStore.h"
#include "support/TempFolder.h"

namespace eng::testing {

/// Points the user's data folder and the process-wide settings store at a throw-away folder for one test, and
/// back afterwards, so nothing a test saves (settings, the analytics log) reaches the real one.
class TempSettings {
public:
    TempSettings() {
        _folder = testing::MakeTempFolder("vanto-settings");
        _previousDataFolder = Application::DataFolder();
        Application::SetDataFolder(_folder);
        SettingsStore::SetMainPath(File());
    }
    ~TempSettings() {
        Application::SetDataFolder(_previousDataFolder);
        SettingsStore::SetMainPath({});
        std::error_code ec;
        std::filesystem::remove_all(_folder, ec);
    }
    TempSettings(const TempSettings&) = delete;
    TempSettings& operator=(const TempSettings&) = delete;

    /// The settings file inside the folder.
    std::filesystem::path File() const { return _folder / "settings.json"; }
    /// The folder itself.
    const std::filesystem::path& Folder() const { return _folder; }
    /// Binds the store to the file afresh, as a new run of the game on the same data folder would.
    void Reopen() const { SettingsStore::SetMainPath(File()); }

private:
    std::filesystem::path _folder;
    std::filesystem::path _previousDataFolder;
};

} // namespace eng::testing
