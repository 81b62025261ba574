#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "data/FieldCodec.h"

namespace eng {

/// What the type catalogue says about a field's value type beyond its name: a value written as a scene file
/// would hold it (for showing defaults), the values the loader accepts, and the names of an enumeration.
/// A codec can add to it with static members: `Write(const V&) -> Json`, `Names() -> std::vector<std::string>`
/// and `Range() -> std::string`.
template <class V>
struct FieldDescription {
    /// The value in its scene-file form, or nothing when it has no written form.
    static std::optional<Json> Write(const V& value);
    /// The accepted values in words ("0..255"); empty when any value of the type goes.
    static std::string Range();
    /// The enumeration's names in value order; empty when values are not named.
    static std::vector<std::string> Names() {
        if constexpr (requires { FieldCodec<V>::Names(); })
            return FieldCodec<V>::Names();
        else
            return {};
    }
};

namespace detail {
/// The shortest decimal form that reads back as the same float (0.8f is 0.8, not 0.800000011920929).
Json ShortestFloat(float value);

template <class V>
struct IsVector : std::false_type {};
template <class V>
struct IsVector<std::vector<V>> : std::true_type {
    using Element = V;
};

template <class V>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};
} // namespace detail

template <class V>
std::optional<Json> FieldDescription<V>::Write(const V& value) {
    if constexpr (requires { FieldCodec<V>::Write(value); }) {
        return FieldCodec<V>::Write(value);
    } else if constexpr (std::is_same_v<V, bool> || std::is_same_v<V, std::string>) {
        return Json(value);
    } else if constexpr (std::is_integral_v<V>) {
        return Json(value);
    } else if constexpr (std::is_floating_point_v<V>) {
        return detail::ShortestFloat(static_cast<float>(value));
    } else if constexpr (std::is_enum_v<V>) {
        const auto names = Names();
        const auto index = static_cast<size_t>(static_cast<int>(value));
        if (index < names.size()) return Json(names[index]);
        return Json(static_cast<int>(value));
    } else if constexpr (std::is_same_v<V, Vector2>) {
        return Json::array({detail::ShortestFloat(value.x), detail::ShortestFloat(value.y)});
    } else if constexpr (std::is_same_v<V, Vector3>) {
        return Json::array(
            {detail::ShortestFloat(value.x), detail::ShortestFloat(value.y), detail::ShortestFloat(value.z)});
    } else if constexpr (std::is_same_v<V, Vector3Int>) {
        return Json::array({value.x, value.y, value.z});
    } else if constexpr (std::is_same_v<V, Quaternion>) {
        return Json::array({detail::ShortestFloat(value.x), detail::ShortestFloat(value.y),
                            detail::ShortestFloat(value.z), detail::ShortestFloat(value.w)});
    } else if constexpr (std::is_same_v<V, Color>) {
        return Json::array({detail::ShortestFloat(value.r), detail::ShortestFloat(value.g),
                            detail::ShortestFloat(value.b), detail::ShortestFloat(value.a)});
    } else if constexpr (std::is_same_v<V, LayerMask>) {
        if (value.value == -1) return Json(-1);
        Json layers = Json::array();
        for (int layer = 0; layer < 32; ++layer)
            if (value.Contains(layer)) layers.push_back(layer);
        return layers;
    } else if constexpr (std::is_same_v<V, Bounds>) {
        return Json{{"center", *FieldDescription<Vector3>::Write(value.center)},
                    {"size", *FieldDescription<Vector3>::Write(value.size)}};
    } else if constexpr (detail::IsVector<V>::value) {
        Json list = Json::array();
        for (const auto& element : value) {
            auto written = FieldDescription<typename detail::IsVector<V>::Element>::Write(element);
            if (!written) return std::nullopt;
            list.push_back(std::move(*written));
        }
        return list;
    } else if constexpr (detail::IsRef<V>::value) {
        using T = typename detail::IsRef<V>::Target;
        const T* target = value.Get();
        if (!target) return Json(nullptr);
        if constexpr (std::is_base_of_v<Asset, T>) {
            if (!target->AssetPath().empty()) return Json{{"asset", target->AssetPath()}};
        }
        return std::nullopt;
    } else {
        return std::nullopt;
    }
}

template <class V>
std::string FieldDescription<V>::Range() {
    if constexpr (requires { FieldCodec<V>::Range(); }) {
        return FieldCodec<V>::Range();
    } else if constexpr (std::is_integral_v<V> && !std::is_same_v<V, bool> &&
                         (sizeof(V) < sizeof(int32_t) || std::is_unsigned_v<V>)) {
        // Only the narrow and unsigned types say more than "a whole number".
        return std::to_string(static_cast<long long>(std::numeric_limits<V>::min())) + ".." +
               std::to_string(static_cast<unsigned long long>(std::numeric_limits<V>::max()));
    } else if constexpr (std::is_enum_v<V>) {
        if constexpr (requires { EnumValueCount(V{}); })
            return "0.." + std::to_string(EnumValueCount(V{}) - 1);
        else
            return Names().empty() ? std::string() : "0.." + std::to_string(Names().size() - 1) + " or a name";
    } else if constexpr (std::is_floating_point_v<V>) {
        return "finite";
    } else if constexpr (detail::IsVector<V>::value) {
        return FieldDescription<typename detail::IsVector<V>::Element>::Range();
    } else {
        return {};
    }
}

} // namespace eng
