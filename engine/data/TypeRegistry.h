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
#include "data/FieldDescription.h"

namespace eng {

/// One registered field of a component type: its name, its value type and how to read and copy it.
struct FieldInfo {
    std::string name;
    std::string typeName;
    std::function<void(Component&, const Json&, LoadContext&)> read;
    std::function<void(const Component& from, Component& to, const CopyContext&)> copy;
    /// The field's value on a component in its scene-file form, or nothing when it has none (the catalogue shows
    /// a new component's values as the defaults).
    std::function<std::optional<Json>(const Component&)> write;
    /// The values the loader accepts, in words; empty when any value of the type goes.
    std::string range;
    /// The names of an enumeration field's values, in value order.
    std::vector<std::string> names;
};

/// A registered component type: its file name (with namespace, "Kestrum::Player"), how to make one, its fields.
struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    uint32_t hookMask = 0;
    /// Null for abstract types, which are registered only so that subclasses can inherit their fields.
    std::function<std::unique_ptr<Component>()> factory;
    std::vector<FieldInfo> fields;
    /// One line of what the type is for, given at registration (empty when it was not given).
    std::string description;

    const FieldInfo* FindField(std::string_view fieldName) const;
};

/// A kind of asset a reference field can name ({"asset": "path"}): its name, the files it is read from and what
/// it is for. Listed by the type catalogue.
struct AssetKindInfo {
    std::string name;
    std::string files;
    std::string description;
};

template <class T>
class TypeBuilder;

namespace detail {
/// Passes a field reader's requests on to the file's context, noting whether the reader deferred work.
class DeferWatch final : public LoadContext {
public:
    explicit DeferWatch(LoadContext& inner) : _inner(inner) {}
    const std::string& FileName() const override { return _inner.FileName(); }
    const std::string& Location() const override { return _inner.Location(); }
    SceneObject* FindObject(std::string_view path) const override { return _inner.FindObject(path); }
    void Defer(std::function<void()> work) override {
        _deferred = true;
        _inner.Defer(std::move(work));
    }
    bool Deferred() const { return _deferred; }

private:
    LoadContext& _inner;
    bool _deferred = false;
};
} // namespace detail

/// The run-time list of component types and their fields, used by the scene loader, instantiate and the
/// validator. A component type registers with Register<T>("Name", "what it is for"), which calls
/// T::Reflect(builder) when T has it; a description given there (TypeBuilder::Describe) takes the place of the
/// registration's.
class TypeRegistry {
public:
    template <class T>
    static TypeInfo& Register(std::string name, std::string description = {});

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

    /// Lists a kind of asset for the catalogue (the asset store's loader is installed apart); listing a name again
    /// replaces its entry.
    static void DescribeAsset(std::string name, std::string files, std::string description);
    /// The listed asset kinds, in the order they were listed.
    static const std::vector<AssetKindInfo>& AssetKinds();

private:
    static TypeInfo& Add(TypeInfo info);
};

/// Collects the fields of component type T, public and private editor-set ones alike (Reflect is a member, so it
/// can name private members).
template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : _info(info) {}

    /// Gives the one line of what the type is for that the type catalogue shows.
    TypeBuilder& Describe(std::string text) {
        _info.description = std::move(text);
        return *this;
    }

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
        field.write = [member](const Component& c) {
            return FieldDescription<V>::Write(static_cast<const T&>(c).*member);
        };
        field.range = FieldDescription<V>::Range();
        field.names = FieldDescription<V>::Names();
        Replace(std::move(field));
        return *this;
    }

    /// Registers a field read and written through a getter and a setter (for values kept in another form). A value
    /// holding references to objects of the file (a Ref, a list of them) reaches the setter once they are resolved,
    /// and a live copy hands the setter the references remapped into the copy.
    template <class V>
    TypeBuilder& Property(std::string name, V (T::*getter)() const, void (T::*setter)(V)) {
        using Value = std::decay_t<V>;
        FieldInfo field;
        field.name = name;
        field.typeName = FieldCodec<Value>::TypeName();
        field.read = [setter](Component& c, const Json& j, LoadContext& ctx) {
            // The value lives on the heap: a reference inside it is filled in by work deferred until every object
            // of the file exists, and the setter has to wait for that too. The deferred work may keep the context
            // it was given, so the watch lives as long as the setter's work.
            auto value = std::make_shared<Value>();
            auto watch = std::make_shared<detail::DeferWatch>(ctx);
            FieldCodec<Value>::Read(*value, j, *watch);
            if (!watch->Deferred()) {
                (static_cast<T&>(c).*setter)(*value);
                return;
            }
            ctx.Defer([component = Ref<Component>(c), setter, value, watch] {
                if (Component* target = component.Get()) (static_cast<T&>(*target).*setter)(*value);
            });
        };
        field.copy = [getter, setter](const Component& from, Component& to, const CopyContext& ctx) {
            Value value = (static_cast<const T&>(from).*getter)();
            if constexpr (requires(const Value& a, Value& b) { FieldCodec<Value>::Copy(a, b, ctx); }) {
                Value copy{};
                FieldCodec<Value>::Copy(value, copy, ctx);
                value = std::move(copy);
            }
            (static_cast<T&>(to).*setter)(value);
        };
        field.write = [getter](const Component& c) {
            return FieldDescription<Value>::Write((static_cast<const T&>(c).*getter)());
        };
        field.range = FieldDescription<Value>::Range();
        field.names = FieldDescription<Value>::Names();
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
TypeInfo& TypeRegistry::Register(std::string name, std::string description) {
    static_assert(std::is_base_of_v<Component, T>, "only components are registered");
    TypeInfo info;
    info.name = name;
    info.description = std::move(description);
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
