/*
 * Reads an UpdateMethod from scene data and lists its names for the type catalogue, both from one
 * name table.
 */
#include "camera/UpdateMethod.h"

#include <array>

#include "data/NamedEnum.h"

namespace eng {

namespace {
// The order must match the enumerators' values, since Read casts the index: "FixedUpdate" at index
// 1 becomes UpdateMethod::FixedUpdate.
constexpr std::array<std::string_view, 3> kNames = {"Update", "FixedUpdate", "LateUpdate"};
}

void FieldCodec<Kestrum::_Core::Helpers::UpdateMethod>::Read(Kestrum::_Core::Helpers::UpdateMethod& out, const Json& j,
                                                             LoadContext& ctx) {
    out = static_cast<Kestrum::_Core::Helpers::UpdateMethod>(detail::ReadNamedEnum(j, ctx, kNames));
}

std::vector<std::string> FieldCodec<Kestrum::_Core::Helpers::UpdateMethod>::Names() {
    return {kNames.begin(), kNames.end()};
}

} // namespace eng
