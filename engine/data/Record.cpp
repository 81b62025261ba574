/*
 * Parses a 128-bit hash from exactly 32 hexadecimal digits in either letter case.
 */
#include "data/Record.h"

namespace eng {

void FieldCodec<Hash128>::Read(Hash128& out, const Json& j, LoadContext&) {
    if (!j.is_string() || j.get<std::string>().size() != 32)
        throw FieldError("expected a 128-bit hash as 32 hexadecimal digits");
    const std::string text = j.get<std::string>();
    uint64_t halves[2] = {0, 0};
    for (size_t i = 0; i < 32; ++i) {
        char c = text[i];
        int digit = c >= '0' && c <= '9'   ? c - '0'
                    : c >= 'a' && c <= 'f' ? c - 'a' + 10
                    : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                           : -1;
        if (digit < 0) throw FieldError("expected a 128-bit hash as 32 hexadecimal digits");
        // Digits 0 to 15 fill the first half and 16 to 31 the second; each shifts its half by four
        // bits, so '1' then 'f' gives 0x1f.
        halves[i / 16] = (halves[i / 16] << 4) | static_cast<uint64_t>(digit);
    }
    // ToString writes the high half first.
    out.hi = halves[0];
    out.lo = halves[1];
}

} // namespace eng
