#pragma once

#include <cmath>
#include <functional>
#include <initializer_list>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "core/Component.h"
#include "core/Object.h"
#include "core/SceneObject.h"
#include "core/Transform.h"
#include "data/Asset.h"
#include "data/AssetStore.h"
#include "data/LoadError.h"
#include "math/Math.h"

namespace eng {

using Json = nlohmann::json;

/// What a field reader can ask of the file being loaded: references to objects of the same file, assets, and
/// work deferred until every object of the file exists.
class LoadContext {
public:
    virtual ~LoadContext() = default;
    /// The file being read, as given to the loader (for messages).
    virtual const std::string& FileName() const = 0;
    /// The place in the file being read right now ("objects[2].components[1].fields.radius").
    virtual const std::string& Location() const = 0;
    /// The object of this file at a slash-separated path of names from a root of the file, or null.
    virtual SceneObject* FindObject(std::string_view path) const = 0;
    /// Runs `work` once every object of the file exists (references are resolved there). The location given
    /// is reported if `work` throws FieldError.
    virtual void Defer(std::function<void()> work) = 0;
};

/// What instantiate tells a field copier: where each object of the original tree went in the copy.
class CopyContext {
public:
    virtual ~CopyContext() = default;
    /// The copy of `original` when it lies inside the copied tree, else `original` itself.
    virtual Object* Remap(Object* original) const = 0;
};

/// How one field type is read from JSON and copied by instantiate. Specialise for new types.
template <class V, class Enable = void>
struct FieldCodec;

namespace detail {
inline const char* JsonKind(const Json& j) {
    switch (j.type()) {
    case Json::value_t::null:
        return "null";
    case Json::value_t::boolean:
        return "a boolean";
    case Json::value_t::string:
        return "a string";
    case Json::value_t::array:
        return "an array";
    case Json::value_t::object:
        return "an object";
    default:
        return "a number";
    }
}

inline float ReadFloat(const Json& j) {
    if (!j.is_number()) throw FieldError(std::string("expected a number, found ") + JsonKind(j));
    double v = j.get<double>();
    if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max())
        throw FieldError("expected a finite number");
    return static_cast<float>(v);
}

template <size_t N>
std::array<float, N> ReadFloats(const Json& j) {
    if (!j.is_array() || j.size() != N)
        throw FieldError("expected an array of " + std::to_string(N) + " numbers, found " + JsonKind(j));
    std::array<float, N> out{};
    for (size_t i = 0; i < N; ++i) {
        try {
            out[i] = ReadFloat(j[i]);
        } catch (const FieldError& e) {
            throw FieldError("[" + std::to_string(i) + "]: " + e.what());
        }
    }
    return out;
}
} // namespace detail

template <>
struct FieldCodec<bool> {
    static std::string TypeName() { return "bool"; }
    static void Read(bool& out, const Json& j, LoadContext&) {
        if (!j.is_boolean()) throw FieldError(std::string("expected true or false, found ") + detail::JsonKind(j));
        out = j.get<bool>();
    }
};

template <class I>
requires(std::is_integral_v<I> && !std::is_same_v<I, bool>) struct FieldCodec<I> {
    static std::string TypeName() { return "int"; }
    static void Read(I& out, const Json& j, LoadContext&) {
        if (!j.is_number_integer())
            throw FieldError(std::string("expected a whole number, found ") + detail::JsonKind(j));
        if (j.is_number_unsigned()) {
            auto v = j.get<uint64_t>();
            if (v > static_cast<uint64_t>(std::numeric_limits<I>::max())) throw FieldError("number out of range");
            out = static_cast<I>(v);
            return;
        }
        auto v = j.get<int64_t>();
        if (v < static_cast<int64_t>(std::numeric_limits<I>::min()) ||
            v > static_cast<int64_t>(std::numeric_limits<I>::max()))
            throw FieldError("number out of range");
        out = static_cast<I>(v);
    }
};

template <class F>
requires std::is_floating_point_v<F>
struct FieldCodec<F> {
    static std::string TypeName() { return "float"; }
    static void Read(F& out, const Json& j, LoadContext&) { out = static_cast<F>(detail::ReadFloat(j)); }
};

/// Enumerations without names are stored as their whole-number value, 0 to one below the count their header
/// declares with `constexpr int EnumValueCount(E)` (found by argument-dependent lookup); other numbers are refused.
template <class E>
requires std::is_enum_v<E>
struct FieldCodec<E> {
    static_assert(
        requires { EnumValueCount(E{}); },
        "declare constexpr int EnumValueCount(E) next to the enumeration, or give it a FieldCodec of names");
    static std::string TypeName() { return "enum"; }
    static void Read(E& out, const Json& j, LoadContext& ctx) {
        int v = 0;
        FieldCodec<int>::Read(v, j, ctx);
        constexpr int count = EnumValueCount(E{});
        if (v < 0 || v >= count)
            throw FieldError("value " + std::to_string(v) + " is out of range 0.." + std::to_string(count - 1));
        out = static_cast<E>(v);
    }
};

template <>
struct FieldCodec<std::string> {
    static std::string TypeName() { return "string"; }
    static void Read(std::string& out, const Json& j, LoadContext&) {
        if (!j.is_string()) throw FieldError(std::string("expected a string, found ") + detail::JsonKind(j));
        out = j.get<std::string>();
    }
};

template <>
struct FieldCodec<Vector2> {
    static std::string TypeName() { return "Vector2"; }
    static void Read(Vector2& out, const Json& j, LoadContext&) {
        auto a = detail::ReadFloats<2>(j);
        out = Vector2(a[0], a[1]);
    }
};

/// Rectangles are [x, y, width, height].
template <>
struct FieldCodec<Rect> {
    static std::string TypeName() { return "Rect"; }
    static void Read(Rect& out, const Json& j, LoadContext&) {
        auto a = detail::ReadFloats<4>(j);
        out = Rect(a[0], a[1], a[2], a[3]);
    }
};

template <>
struct FieldCodec<Vector3> {
    static std::string TypeName() { return "Vector3"; }
    static void Read(Vector3& out, const Json& j, LoadContext&) {
        auto a = detail::ReadFloats<3>(j);
        out = Vector3(a[0], a[1], a[2]);
    }
};

template <>
struct FieldCodec<Vector3Int> {
    static std::string TypeName() { return "Vector3Int"; }
    static void Read(Vector3Int& out, const Json& j, LoadContext& ctx) {
        if (!j.is_array() || j.size() != 3) throw FieldError("expected an array of 3 whole numbers");
        int v[3];
        for (size_t i = 0; i < 3; ++i)
            FieldCodec<int>::Read(v[i], j[i], ctx);
        out = Vector3Int(v[0], v[1], v[2]);
    }
};

/// Rotations are written as Euler angles in degrees ([x, y, z]) or as a quaternion ([x, y, z, w]).
template <>
struct FieldCodec<Quaternion> {
    static std::string TypeName() { return "Quaternion"; }
    static void Read(Quaternion& out, const Json& j, LoadContext&) {
        if (j.is_array() && j.size() == 3) {
            auto a = detail::ReadFloats<3>(j);
            out = Quaternion::Euler(a[0], a[1], a[2]);
            return;
        }
        auto a = detail::ReadFloats<4>(j);
        // Normalising squares the parts: from about 5e18 on the float sum overflows and the rotation comes out as
        // nothing.
        double norm = 0.0;
        for (float part : a)
            norm += static_cast<double>(part) * part;
        if (!(norm < 1e38)) throw FieldError("expected a rotation [x, y, z, w] with parts below 5e18");
        out = Quaternion::Normalize(Quaternion(a[0], a[1], a[2], a[3]));
    }
};

/// Colours are [r, g, b] or [r, g, b, a] floats, or a "#rrggbb" / "#rrggbbaa" string.
template <>
struct FieldCodec<Color> {
    static std::string TypeName() { return "Color"; }
    static void Read(Color& out, const Json& j, LoadContext&);
};

/// Layer masks are an array of layer numbers ([8, 9]) or the raw bit value.
template <>
struct FieldCodec<LayerMask> {
    static std::string TypeName() { return "LayerMask"; }
    static void Read(LayerMask& out, const Json& j, LoadContext& ctx);
};

template <>
struct FieldCodec<Bounds> {
    static std::string TypeName() { return "Bounds"; }
    static void Read(Bounds& out, const Json& j, LoadContext& ctx);
};

template <class V>
struct FieldCodec<std::vector<V>> {
    static std::string TypeName() { return "list of " + FieldCodec<V>::TypeName(); }
    static void Read(std::vector<V>& out, const Json& j, LoadContext& ctx) {
        if (!j.is_array()) throw FieldError(std::string("expected an array, found ") + detail::JsonKind(j));
        out.clear();
        out.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            try {
                FieldCodec<V>::Read(out[i], j[i], ctx);
            } catch (const FieldError& e) {
                throw FieldError("[" + std::to_string(i) + "]: " + e.what());
            }
        }
    }
    static void Copy(const std::vector<V>& from, std::vector<V>& to, const CopyContext& ctx) {
        to.resize(from.size());
        for (size_t i = 0; i < from.size(); ++i)
            CopyField(from[i], to[i], ctx);
    }

private:
    template <class X>
    static void CopyField(const X& from, X& to, const CopyContext& ctx) {
        if constexpr (requires { FieldCodec<X>::Copy(from, to, ctx); })
            FieldCodec<X>::Copy(from, to, ctx);
        else
            to = from;
    }
};

/// References. To a scene object, a transform or a component of the same file:
/// {"object": "Player/Model"} optionally with "component": "ParticleSystem" (the first component of the field's
/// type otherwise). To an asset: {"asset": "Materials/player.json"}. null leaves the reference empty.
template <class T>
struct FieldCodec<Ref<T>> {
    static std::string TypeName() {
        if constexpr (std::is_base_of_v<Asset, T>)
            return "asset reference (" + ComponentTypeName(typeid(T)) + ")";
        else
            return "reference (" + ComponentTypeName(typeid(T)) + ")";
    }
    static void Read(Ref<T>& out, const Json& j, LoadContext& ctx);
    static void Copy(const Ref<T>& from, Ref<T>& to, const CopyContext& ctx) {
        T* original = from.Get();
        if (!original) {
            to.Reset();
            return;
        }
        Object* base;
        if constexpr (std::is_base_of_v<Object, T>)
            base = original;
        else
            base = dynamic_cast<Object*>(original);
        Object* mapped = ctx.Remap(base);
        if constexpr (std::is_base_of_v<Object, T>)
            to = Ref<T>(static_cast<T*>(mapped));
        else
            to = Ref<T>(dynamic_cast<T*>(mapped));
    }
};

namespace detail {
/// Throws FieldError("key: unknown key") for the first key of object `j` that is neither `known` nor a comment.
void RefuseUnknownKeys(const Json& j, std::initializer_list<std::string_view> known);
/// Reads an object or component reference; the lookup waits until the whole file exists.
void ReadObjectReference(const Json& j, LoadContext& ctx,
                         std::function<bool(SceneObject&, const std::string& componentName)> assign,
                         const std::string& expected);
bool ComponentMatches(const Component& component, const std::string& componentName);
} // namespace detail

template <class T>
void FieldCodec<Ref<T>>::Read(Ref<T>& out, const Json& j, LoadContext& ctx) {
    out.Reset();
    if (j.is_null()) return;
    if (!j.is_object()) throw FieldError(std::string("expected a reference object, found ") + detail::JsonKind(j));
    if constexpr (std::is_base_of_v<Asset, T>) {
        if (!j.contains("asset") || !j["asset"].is_string())
            throw FieldError("expected an asset reference {\"asset\": \"path\"}");
        detail::RefuseUnknownKeys(j, {"asset"});
        try {
            out = Ref<T>(AssetStore::Load<T>(j["asset"].get<std::string>()));
        } catch (const LoadError& e) {
            throw FieldError(e.what());
        }
    } else {
        Ref<T>* target = &out;
        detail::ReadObjectReference(
            j, ctx,
            [target](SceneObject& object, const std::string& componentName) {
                if constexpr (std::is_same_v<T, SceneObject>) {
                    *target = Ref<T>(object);
                    return componentName.empty();
                } else if constexpr (std::is_same_v<T, Transform>) {
                    *target = Ref<T>(object.GetTransform());
                    return componentName.empty() || componentName == "Transform";
                } else {
                    for (const auto& c : object.Components()) {
                        if (!componentName.empty() && !detail::ComponentMatches(*c, componentName)) continue;
                        if (auto* t = dynamic_cast<T*>(c.get())) {
                            *target = Ref<T>(t);
                            return true;
                        }
                    }
                    return false;
                }
            },
            ComponentTypeName(typeid(T)));
    }
}

} // namespace eng
