/*
 * Holds the list of component types behind a function-local static, built on first use, so a
 * registration that runs during static initialisation still finds it ready. The deque owns the
 * entries; the two maps point into it, by name and by C++ type, and Add keeps all three in step.
 * Asset kinds are a separate list keyed by name.
 */
#include "data/TypeRegistry.h"

#include <deque>
#include <unordered_map>

#include "core/Log.h"

namespace eng {
namespace {
struct Registry {
    std::deque<TypeInfo> types; // a deque keeps TypeInfo addresses stable as types are added
    std::unordered_map<std::string, TypeInfo*> byName;
    std::unordered_map<std::type_index, TypeInfo*> byType;
    std::vector<AssetKindInfo> assetKinds;
};
Registry& State() {
    static Registry registry;
    return registry;
}
} // namespace

// The result points into `fields`, so it lasts only until the type is registered again or its
// field list changes.
const FieldInfo* TypeInfo::FindField(std::string_view fieldName) const {
    for (const auto& f : fields)
        if (f.name == fieldName) return &f;
    return nullptr;
}

// The C++ type, not the name, decides whether an entry is new. Refreshing assigns into the stored
// object, so TypeInfo pointers handed out earlier stay valid.
TypeInfo& TypeRegistry::Add(TypeInfo info) {
    auto& r = State();
    if (auto it = r.byType.find(info.type); it != r.byType.end()) {
        // Registering again (a module installed twice) refreshes the entry in place.
        if (it->second->name != info.name) r.byName.erase(it->second->name);
        *it->second = std::move(info);
        // The name comes from the stored entry because `info` has been moved from.
        r.byName[it->second->name] = it->second;
        return *it->second;
    }
    // The later type takes over the name; the earlier one can still be found by its C++ type and
    // through All.
    if (r.byName.count(info.name)) Log::Warning(Format("Component type name '{0}' registered twice", info.name));
    r.types.push_back(std::move(info));
    TypeInfo* stored = &r.types.back();
    r.byName[stored->name] = stored;
    r.byType[stored->type] = stored;
    return *stored;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) {
    auto& r = State();
    auto it = r.byName.find(std::string(name));
    return it == r.byName.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) {
    auto& r = State();
    auto it = r.byType.find(type);
    return it == r.byType.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::All() {
    std::vector<const TypeInfo*> result;
    for (const auto& t : State().types)
        result.push_back(&t);
    return result;
}

void TypeRegistry::DescribeAsset(std::string name, std::string files, std::string description) {
    auto& kinds = State().assetKinds;
    for (auto& kind : kinds)
        if (kind.name == name) {
            kind = {std::move(name), std::move(files), std::move(description)};
            return;
        }
    kinds.push_back({std::move(name), std::move(files), std::move(description)});
}

const std::vector<AssetKindInfo>& TypeRegistry::AssetKinds() {
    return State().assetKinds;
}

} // namespace eng
