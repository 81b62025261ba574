#pragma once

#include "data/FieldCodec.h"

namespace eng {

/// How an image fills its rectangle: whole, or filled from the left edge by its fill amount.
enum class ImageType { Simple, Filled };

/// Image types in scene data: "Simple" or "Filled" (or 0 and 1).
template <>
struct FieldCodec<ImageType> {
    static std::string TypeName() { return "ImageType"; }
    static void Read(ImageType& out, const Json& j, LoadContext& ctx);
    /// The enumeration's names in value order (for the type catalogue).
    static std::vector<std::string> Names();
};

} // namespace eng
