/*
 * Turns a JSON value into an enumeration index, either by matching a string against the name list
 * or by range-checking a whole number.
 */
#include "data/NamedEnum.h"

#include <cctype>

namespace eng::detail {

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // tolower is undefined for negative values other than EOF, hence the casts to unsigned char.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

int ReadNamedEnum(const Json& j, LoadContext& ctx, std::span<const std::string_view> names) {
    if (j.is_string()) {
        const std::string text = j.get<std::string>();
        for (size_t i = 0; i < names.size(); ++i)
            if (SameIgnoringCase(names[i], text)) return static_cast<int>(i);
        std::string known;
        for (auto name : names)
            known += (known.empty() ? "" : ", ") + std::string(name);
        throw FieldError("unknown value \"" + text + "\" (expected one of " + known + ")");
    }
    int value = 0;
    FieldCodec<int>::Read(value, j, ctx);
    // With three names, 0 to 2 pass and 3 is refused.
    if (value < 0 || value >= static_cast<int>(names.size()))
        throw FieldError("value " + std::to_string(value) + " is out of range 0.." + std::to_string(names.size() - 1));
    return value;
}

} // namespace eng::detail
