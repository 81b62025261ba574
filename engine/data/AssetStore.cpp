/*
 * Keeps one process-wide table of loaded assets, keyed by a normalised path and then by kind, and
 * hands out references to what it owns. A load normalises the path, looks for a held asset of the
 * wanted kind, and otherwise runs the loader registered for that type on the file under the root
 * folder. Every failure on that path leaves as a LoadError whose message names the asset. A reload
 * moves the whole table aside so new loads start from an empty one, and finishing it frees one of
 * the two tables.
 */
#include "data/AssetStore.h"

#include <cstdlib>
#include <unordered_map>
#include <vector>

#include "core/Log.h"

namespace eng {
namespace {
struct Store {
    std::filesystem::path root;
    bool rootSet = false;
    std::unordered_map<std::type_index, AssetStore::Loader> loaders;
    // Per path, the assets made from it, at most one of each kind.
    std::unordered_map<std::string, std::vector<std::unique_ptr<Asset>>> assets;
    // During a reload, the assets that were loaded before it: alive, but no longer found by path.
    std::unordered_map<std::string, std::vector<std::unique_ptr<Asset>>> setAside;
    bool reloading = false;
};
// Built on the first call, so loaders can be registered from static initialisers in other source
// files, whatever order those run in.
Store& State() {
    static Store store;
    return store;
}

// Passing an error code makes a folder that cannot be examined count as no match instead of
// throwing. The walk ends at the filesystem root, which is its own parent, or when a relative path
// runs out.
std::filesystem::path SearchUpwards(std::filesystem::path folder) {
    std::error_code ec;
    while (!folder.empty()) {
        std::filesystem::path candidate = folder / "Assets";
        if (std::filesystem::is_regular_file(candidate / "Build.json", ec)) return candidate;
        std::filesystem::path parent = folder.parent_path();
        if (parent == folder) break;
        folder = parent;
    }
    return {};
}
} // namespace

std::filesystem::path AssetStore::FindFolder(const std::filesystem::path& otherStart) {
    std::error_code ec;
    // The variable wins without a check that the folder exists or holds a Build.json; a relative
    // value is resolved against the working directory.
    if (const char* env = std::getenv("VANTO_ASSETS"); env && *env)
        return std::filesystem::absolute(env, ec).lexically_normal();
    if (auto found = SearchUpwards(std::filesystem::current_path(ec)); !found.empty()) return found;
    if (!otherStart.empty()) return SearchUpwards(otherStart);
    return {};
}

// The search runs once at most, and its result is kept until SetRoot replaces it. The fallback is
// a relative path, so it follows the working directory.
const std::filesystem::path& AssetStore::Root() {
    auto& s = State();
    if (!s.rootSet) {
        s.root = FindFolder();
        if (s.root.empty()) s.root = "Assets";
        s.rootSet = true;
    }
    return s.root;
}

void AssetStore::SetRoot(const std::filesystem::path& root) {
    State().root = root;
    State().rootSet = true;
}

void AssetStore::RegisterLoader(std::type_index type, Loader loader) {
    State().loaders[type] = std::move(loader);
}

// The result is the table key, so different spellings of one path must end up equal:
// "a\..\b//./c.json" becomes "b/c.json". Letter case is kept.
std::string AssetStore::NormalisePath(std::string_view path) {
    std::string text(path);
    for (char& c : text)
        if (c == '\\') c = '/';
    if (text.empty()) throw LoadError("empty asset path");
    // Shown with the NUL written out: the raw byte would end the message there and drop the reason.
    if (text.find('\0') != std::string::npos) {
        std::string shown;
        for (char c : text)
            shown += c == '\0' ? std::string("\\0") : std::string(1, c);
        throw LoadError(shown + ": an asset path cannot hold a NUL byte");
    }
    if (text[0] == '/') throw LoadError(text + ": asset paths are relative to the assets folder");
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= text.size()) {
        size_t slash = text.find('/', start);
        std::string part = text.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        // ".." removes the part before it, so "a/../b" is accepted, while "a/../../b" finds
        // nothing left to remove and is refused.
        if (part == "..") {
            if (parts.empty()) throw LoadError(text + ": asset paths must stay inside the assets folder");
            parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    if (parts.empty()) throw LoadError(text + ": not a file path");
    std::string result;
    for (const auto& p : parts) {
        if (!result.empty()) result += '/';
        result += p;
    }
    return result;
}

namespace {
// A derived type also matches, and the asset stored first wins when several do.
Asset* FindKind(const std::vector<std::unique_ptr<Asset>>& list, bool (*isKind)(Asset&)) {
    for (const auto& asset : list)
        if (isKind(*asset)) return asset.get();
    return nullptr;
}
} // namespace

Asset& AssetStore::LoadAny(std::type_index type, std::string_view path, bool (*isKind)(Asset&)) {
    auto& s = State();
    std::string key = NormalisePath(path);
    if (auto it = s.assets.find(key); it != s.assets.end())
        if (Asset* found = FindKind(it->second, isKind)) return *found;
    // Loaders are found by the exact type asked for, unlike the search above, which accepts
    // derived types.
    auto loader = s.loaders.find(type);
    if (loader == s.loaders.end()) throw LoadError(key + ": no loader is installed for this kind of asset");
    std::filesystem::path full = Root() / key;
    std::error_code ec;
    const auto status = std::filesystem::status(full, ec);
    if (ec || !std::filesystem::exists(status)) throw LoadError(key + ": file not found");
    if (std::filesystem::is_directory(status)) throw LoadError(key + ": is a folder, not a file");
    // A pipe or a device would block the read or never end.
    if (!std::filesystem::is_regular_file(status)) throw LoadError(key + ": is not a regular file");
    std::unique_ptr<Asset> asset;
    try {
        // Nothing is stored until the loader succeeds, so a failed load is tried afresh on the
        // next request.
        asset = loader->second(full);
    } catch (const LoadError& e) {
        std::string message = e.what();
        // Loaders name the file themselves; only add it when they did not.
        if (message.find(key) == std::string::npos) message = key + ": " + message;
        throw LoadError(message);
    } catch (const std::exception& e) {
        throw LoadError(key + ": " + e.what());
    }
    if (!asset) throw LoadError(key + ": could not be loaded");
    asset->SetAssetPath(key);
    // The asset stays at its heap address when the pointer moves into the list or the list grows,
    // so this reference remains valid.
    Asset& ref = *asset;
    // Looked up again: the loader may have stored other kinds from this path meanwhile.
    s.assets[key].push_back(std::move(asset));
    return ref;
}

// Kinds are compared by exact dynamic type, so a base and a derived asset can share a path. If the
// kind is already there, the asset passed in is destroyed and the held one returned; callers must
// use the returned reference.
Asset& AssetStore::Add(std::string path, std::unique_ptr<Asset> asset) {
    auto& s = State();
    std::string key = NormalisePath(path);
    auto& list = s.assets[key];
    // typeid of a named reference, not of `*asset`: clang warns that an operand with a call in it is evaluated.
    const Asset& added = *asset;
    const std::type_index kind = typeid(added);
    for (const auto& existing : list) {
        const Asset& held = *existing;
        if (std::type_index(typeid(held)) == kind) return *existing;
    }
    asset->SetAssetPath(key);
    Asset& ref = *asset;
    list.push_back(std::move(asset));
    return ref;
}

// A malformed path gives false instead of throwing, and set-aside assets do not count during a
// reload.
bool AssetStore::IsLoaded(std::string_view path) {
    try {
        auto& assets = State().assets;
        auto it = assets.find(NormalisePath(path));
        return it != assets.end() && !it->second.empty();
    } catch (const LoadError&) {
        return false;
    }
}

// The root folder and the loaders are kept. With the flag reset, a later FinishReload does
// nothing.
void AssetStore::Clear() {
    State().assets.clear();
    State().setAside.clear();
    State().reloading = false;
}

void AssetStore::BeginReload() {
    auto& s = State();
    // An unfinished reload is rolled back first, so the assets set aside are again the ones from
    // before it.
    if (s.reloading) FinishReload(false);
    s.setAside = std::move(s.assets);
    // A moved-from map has no guaranteed contents, so it is emptied explicitly.
    s.assets.clear();
    s.reloading = true;
}

void AssetStore::FinishReload(bool keep) {
    auto& s = State();
    if (!s.reloading) return;
    s.reloading = false;
    if (keep) {
        s.setAside.clear();
        return;
    }
    // The assignment frees whatever was loaded since BeginReload.
    s.assets = std::move(s.setAside);
    s.setAside.clear();
}

bool AssetStore::Reloading() {
    return State().reloading;
}

void AssetStore::ReportFailure(const char* message) {
    Log::Error(message);
}

} // namespace eng
