#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "core/Behaviour.h"
#include "core/Component.h"
#include "data/FieldCodec.h"

namespace eng {

/// One registered field of a component type: its name, its value type and how to read and copy it.
struct FieldInfo {
    std::string name;
    std::string typeName;
    std::function<void(Component&, const Json&, LoadContext&)> read;
    std::function<void(const Component& from, Component& to, const CopyContext&)> copy;
};

/// A registered component type: its file name (with namespace, "Kestrum::Player"), how to make one, its fields.
struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    uint32_t hookMask = 0;
    /// Null for abstract types, which are registered only so that subclasses can inherit their fields.
    std::function<std::unique_ptr<Component>()> factory;
    std::vector<FieldInfo> fields;

    const FieldInfo* FindField(std::string_view fieldName) const;
};

template <class T>
class TypeBuilder;

/// The run-time list of component types and their fields, used by the scene loader, instantiate and the
/// validator. A component type registers with Register<T>("Name"), which calls T::Reflect(builder) when T has it.
class TypeRegistry {
public:
    template <class T>
    static TypeInfo& Register(std::string name);

    /// The type registered under `name`, or null.
    static const TypeInfo* Find(std::string_view name);
    /// The type registered for a C++ class, or null.
    static const TypeInfo* Find(std::type_index type);
    template <class T>
    static const TypeInfo* Find() {
        return Find(std::type_index(typeid(T)));
    }
    /// Every registered type, in registration order.
    static std::vector<const TypeInfo*> All();

private:
    static TypeInfo& Add(TypeInfo info);
};

/// Collects the fields of component type T, public and private editor-set ones alike (Reflect is a member, so it
/// can name private members).
template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : _info(info) {}

    /// Registers a field stored in member `member`.
    template <class V, class Owner>
    requires std::is_base_of_v<Owner, T> TypeBuilder& Field(std::string name, V Owner::*member) {
        FieldInfo field;
        field.name = name;
        field.typeName = FieldCodec<V>::TypeName();
        field.read = [member](Component& c, const Json& j, LoadContext& ctx) {
            FieldCodec<V>::Read(static_cast<T&>(c).*member, j, ctx);
        };
        field.copy = [member](const Component& from, Component& to, const CopyContext& ctx) {
            const V& source = static_cast<const T&>(from).*member;
            V& target = static_cast<T&>(to).*member;
            if constexpr (requires { FieldCodec<V>::Copy(source, target, ctx); })
                FieldCodec<V>::Copy(source, target, ctx);
            else
                target = source;
        };
        Replace(std::move(field));
        return *this;
    }

    /// Registers a field read and written through a getter and a setter (for values kept in another form).
    template <class V>
    TypeBuilder& Property(std::string name, V (T::*getter)() const, void (T::*setter)(V)) {
        FieldInfo field;
        field.name = name;
        field.typeName = FieldCodec<std::decay_t<V>>::TypeName();
        field.read = [setter](Component& c, const Json& j, LoadContext& ctx) {
            std::decay_t<V> value{};
            FieldCodec<std::decay_t<V>>::Read(value, j, ctx);
            (static_cast<T&>(c).*setter)(value);
        };
        field.copy = [getter, setter](const Component& from, Component& to, const CopyContext&) {
            (static_cast<T&>(to).*setter)((static_cast<const T&>(from).*getter)());
        };
        Replace(std::move(field));
        return *this;
    }

    /// Takes over every field of an already registered base class.
    template <class Base>
    requires std::is_base_of_v<Base, T> TypeBuilder& Inherit() {
        const TypeInfo* base = TypeRegistry::Find<Base>();
        if (!base) {
            TypeInfo scratch;
            TypeBuilder<Base> baseBuilder(scratch);
            Base::Reflect(baseBuilder);
            for (auto& f : scratch.fields)
                Replace(std::move(f));
            return *this;
        }
        for (const auto& f : base->fields)
            Replace(f);
        return *this;
    }

private:
    void Replace(FieldInfo field) {
        for (auto& existing : _info.fields)
            if (existing.name == field.name) {
                existing = std::move(field);
                return;
            }
        _info.fields.push_back(std::move(field));
    }
    TypeInfo& _info;
};

template <class T>
TypeInfo& TypeRegistry::Register(std::string name) {
    static_assert(std::is_base_of_v<Component, T>, "only components are registered");
    TypeInfo info;
    info.name = name;
    info.type = typeid(T);
    info.hookMask = HookMaskOf<T>();
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
        info.factory = [] { return std::unique_ptr<Component>(new T()); };
    if constexpr (requires(TypeBuilder<T> & b) { T::Reflect(b); }) {
        TypeBuilder<T> builder(info);
        T::Reflect(builder);
    }
    SetComponentTypeName(typeid(T), name);
    return Add(std::move(info));
}

} // namespace eng
