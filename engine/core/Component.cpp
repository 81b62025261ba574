/*
 * Gives components their object's name and transform, and turns C++ types into readable names: a
 * registered name wins, otherwise the demangled one is shortened.
 */
#include "core/Component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string_view>
#include <typeindex>
#include <unordered_map>

#include "core/SceneObject.h"

namespace eng {
namespace {
// Built on first use, so a registration made during static initialization finds the map ready.
std::unordered_map<std::type_index, std::string>& TypeNames() {
    static std::unordered_map<std::type_index, std::string> names;
    return names;
}
} // namespace

Component::~Component() = default;

Transform& Component::GetTransform() const {
    return _owner->GetTransform();
}

const std::string& Component::Name() const {
    return _owner ? _owner->Name() : _name;
}

void Component::SetName(std::string name) {
    if (_owner)
        _owner->SetName(std::move(name));
    else
        _name = std::move(name);
}

std::string Component::TypeName() const {
    // Dereferencing a polymorphic object makes typeid yield the derived class, not Component.
    return ComponentTypeName(typeid(*this));
}

void SetComponentTypeName(const std::type_info& type, std::string name) {
    TypeNames()[type] = std::move(name);
}

std::string ComponentTypeName(const std::type_info& type) {
    auto& names = TypeNames();
    if (auto it = names.find(type); it != names.end()) return it->second;
    int status = 0;
    // __cxa_demangle allocates its result with malloc, hence std::free as the deleter.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     std::free);
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    // Every occurrence goes, inside template arguments too: "eng::(anonymous namespace)::Foo"
    // becomes "eng::Foo", then "Foo".
    for (std::string_view noise : {"(anonymous namespace)::", "eng::"}) {
        for (size_t at = name.find(noise); at != std::string::npos; at = name.find(noise))
            name.erase(at, noise.size());
    }
    return name;
}

} // namespace eng
