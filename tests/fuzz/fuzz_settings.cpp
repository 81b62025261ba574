// Settings files: the input is the file a store starts from. Whatever it held must survive a save and a restart
// unchanged, and a broken file must be moved aside, never lost.
#include "FuzzSupport.h"

#include "data/SettingsStore.h"

using namespace eng;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto& assets = fuzz::FuzzAssets::Get();
    const auto text = fuzz::Text(data, size);
    const auto folder = assets.Root() / "settings";
    std::filesystem::remove_all(folder);
    const auto file = assets.Write("settings/settings.json", text);

    std::optional<SettingsStore::Values> parsed = SettingsStore::Parse(text);
    SettingsStore store(file);
    if (store.InMemoryOnly()) __builtin_trap(); // a regular file is always readable here
    if (parsed) {
        store.SetInt("Fuzz", 1);
        if (!store.Save()) __builtin_trap();
        SettingsStore restarted(file);
        (*parsed)["Fuzz"] = 1;
        for (const auto& [key, value] : *parsed)
            if (restarted.GetInt(key, value ^ 1) != value) __builtin_trap();
    } else if (!std::filesystem::exists(std::filesystem::path(file) += ".corrupt")) {
        __builtin_trap();
    }
    return 0;
}
