/*
 * Reads text alignments from scene data by looking them up in a name table.
 */
#include "ui/TextAlignment.h"

#include <array>

#include "data/NamedEnum.h"

namespace eng {

namespace {
// The order must match the enum, since the index is cast to it, and Text::Layout relies on three
// columns per row.
constexpr std::array<std::string_view, 9> kNames = {"UpperLeft",  "UpperCenter",  "UpperRight",
                                                    "MiddleLeft", "MiddleCenter", "MiddleRight",
                                                    "LowerLeft",  "LowerCenter",  "LowerRight"};
}

void FieldCodec<TextAlignment>::Read(TextAlignment& out, const Json& j, LoadContext& ctx) {
    out = static_cast<TextAlignment>(detail::ReadNamedEnum(j, ctx, kNames));
}

std::vector<std::string> FieldCodec<TextAlignment>::Names() {
    return {kNames.begin(), kNames.end()};
}

} // namespace eng
