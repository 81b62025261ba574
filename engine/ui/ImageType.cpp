/*
 * Reads image types from scene data by looking them up in a name table.
 */
#include "ui/ImageType.h"

#include <array>

#include "data/NamedEnum.h"

namespace eng {

namespace {
// The index becomes the enum value, so keep the enum's order.
constexpr std::array<std::string_view, 2> kNames = {"Simple", "Filled"};
}

void FieldCodec<ImageType>::Read(ImageType& out, const Json& j, LoadContext& ctx) {
    out = static_cast<ImageType>(detail::ReadNamedEnum(j, ctx, kNames));
}

std::vector<std::string> FieldCodec<ImageType>::Names() {
    return {kNames.begin(), kNames.end()};
}

} // namespace eng
