#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

#include "data/Asset.h"
#include "data/LoadError.h"

namespace eng {

/// Loads each asset once, by its kind and its path under the assets folder, and owns it for the life of the
/// process (or until Clear). Each asset type brings its own loader; one file may be loaded as several kinds (a
/// picture as a texture and as a sprite).
class AssetStore {
public:
    /// Reads the file at `fullPath` into a new asset; throws LoadError (or FieldError) with a clear message.
    using Loader = std::function<std::unique_ptr<Asset>(const std::filesystem::path& fullPath)>;

    /// The assets folder: the one SetRoot named, else FindFolder(), else "Assets".
    static const std::filesystem::path& Root();
    /// Looks for the assets folder: $VANTO_ASSETS when set, else the first "Assets" folder holding a Build.json
    /// found walking up from the working directory, then from `otherStart`. Empty when there is none.
    static std::filesystem::path FindFolder(const std::filesystem::path& otherStart = {});
    static void SetRoot(const std::filesystem::path& root);

    /// Installs the loader for asset type T.
    template <class T>
    static void RegisterLoader(Loader loader) {
        RegisterLoader(typeid(T), std::move(loader));
    }

    /// The asset of type T at `path` (relative to the assets folder), loading it on first use. An asset already
    /// loaded from the path that is a T (a Texture2D asked for as a Texture) is shared. Throws LoadError when the
    /// file is missing or broken.
    template <class T>
    static T& Load(std::string_view path) {
        Asset& asset = LoadAny(typeid(T), path, [](Asset& a) { return dynamic_cast<T*>(&a) != nullptr; });
        auto* typed = dynamic_cast<T*>(&asset);
        if (!typed) throw LoadError(std::string(path) + ": the loader made an asset of another kind");
        return *typed;
    }
    /// Like Load, but logs the error and returns an empty handle instead of throwing.
    template <class T>
    static Ref<T> TryLoad(std::string_view path) {
        try {
            return Ref<T>(Load<T>(path));
        } catch (const std::exception& e) {
            ReportFailure(e.what());
            return {};
        }
    }

    /// Hands an asset made at run time to the store under `path` (replacing nothing of its kind that is already
    /// there).
    static Asset& Add(std::string path, std::unique_ptr<Asset> asset);
    /// Whether an asset of any kind is loaded under `path`.
    static bool IsLoaded(std::string_view path);
    /// Drops every loaded asset (tests, engine reset); handles to them go stale.
    static void Clear();

    /// Starts a live reload: every loaded asset is set aside, still alive (handles to it stay good), and loads
    /// from now on read their files afresh, so a scene built now meets the files as they are on disk.
    static void BeginReload();
    /// Ends a reload. `keep`: the new assets stay and the set-aside ones are freed (their handles go stale);
    /// otherwise the new ones are freed and the set-aside ones come back, as if nothing had been reloaded.
    static void FinishReload(bool keep);
    /// Whether a reload has begun and not finished.
    static bool Reloading();

    /// Normalises a relative asset path ("./a//b.json" -> "a/b.json"); refuses absolute paths and ".." escapes.
    static std::string NormalisePath(std::string_view path);

private:
    static void RegisterLoader(std::type_index type, Loader loader);
    static Asset& LoadAny(std::type_index type, std::string_view path, bool (*isKind)(Asset&));
    static void ReportFailure(const char* message);
};

} // namespace eng
