#pragma once

#include <span>
#include <string_view>

#include "data/FieldCodec.h"

namespace eng::detail {

/// Whether two names are equal when letter case is ignored.
bool SameIgnoringCase(std::string_view a, std::string_view b);
/// Reads an enumeration field given by one of `names` (compared without case) or by its whole-number index.
int ReadNamedEnum(const Json& j, LoadContext& ctx, std::span<const std::string_view> names);

} // namespace eng::detail
