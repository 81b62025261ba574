#pragma once

#include "data/FieldCodec.h"

namespace eng {

/// Where text sits in its rectangle: top, middle or bottom row, each left, centre or right.
enum class TextAlignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

/// Text alignments in scene data: by name ("MiddleCenter") or number 0..8.
template <>
struct FieldCodec<TextAlignment> {
    static std::string TypeName() { return "TextAlignment"; }
    static void Read(TextAlignment& out, const Json& j, LoadContext& ctx);
    /// The enumeration's names in value order (for the type catalogue).
    static std::vector<std::string> Names();
};

} // namespace eng
