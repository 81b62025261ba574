#pragma once

#include <cstdint>

#include "data/FieldCodec.h"

namespace Kestrum::_Core::Helpers {

/// The frame phase in which a behaviour does its periodic work.
enum class UpdateMethod : int32_t {
    Update = 0,      ///< the per-frame update phase
    FixedUpdate = 1, ///< every physics step
    LateUpdate = 2,  ///< after every frame's updates
};

} // namespace Kestrum::_Core::Helpers

namespace eng {

/// Update methods in scene data: "Update", "FixedUpdate" or "LateUpdate" (or 0, 1 and 2).
template <>
struct FieldCodec<Kestrum::_Core::Helpers::UpdateMethod> {
    static std::string TypeName() { return "UpdateMethod"; }
    static void Read(Kestrum::_Core::Helpers::UpdateMethod& out, const Json& j, LoadContext& ctx);
    /// The enumeration's names in value order (for the type catalogue).
    static std::vector<std::string> Names();
};

} // namespace eng
