#include "core/Hash128.h"

#include <cmath>
#include <limits>

#include "math/Bits.h"

namespace eng {
namespace {

uint64_t Finalize64(uint64_t z) {
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Four Feistel rounds over the two halves: a bijection of the 128-bit state, so two different words absorbed
// into the same state can never collide, while each round's 64-bit finaliser spreads every input bit.
void Mix(uint64_t& lo, uint64_t& hi) {
    lo ^= Finalize64(hi + 0x9E3779B97F4A7C15ull);
    hi ^= Finalize64(lo + 0xC2B2AE3D27D4EB4Full);
    lo ^= Finalize64(hi + 0x165667B19E3779F9ull);
    hi ^= Finalize64(lo + 0x27D4EB2F165667C5ull);
}

// Bytes are read little-endian by hand so a string hashes the same on every platform.
uint64_t LoadLittleEndian(const char* bytes, size_t count) {
    uint64_t word = 0;
    for (size_t i = 0; i < count; ++i)
        word |= static_cast<uint64_t>(static_cast<unsigned char>(bytes[i])) << (8 * i);
    return word;
}

// The tag tells the kind of block apart (a 4-byte value, a string chunk, a string's end) so that the zero
// state changes even when a zero is appended.
void Absorb(Hash128& h, uint64_t word, uint64_t tag) {
    h.lo ^= word;
    h.hi ^= tag;
    Mix(h.lo, h.hi);
}

constexpr uint64_t kValueTag = 0x5851F42D4C957F2Dull;
constexpr uint64_t kChunkTag = 0x14057B7EF767814Full;
constexpr uint64_t kEndTag = 0x2545F4914F6CDD1Dull;

} // namespace

void Hash128::Append(int32_t value) {
    Append(static_cast<uint32_t>(value));
}

void Hash128::Append(uint32_t value) {
    Absorb(*this, value, kValueTag);
}

void Hash128::Append(float value) {
    if (value == 0.0f) value = 0.0f;
    if (std::isnan(value)) value = std::numeric_limits<float>::quiet_NaN();
    Append(BitCast<uint32_t>(value));
}

void Hash128::Append(std::string_view text) {
    size_t offset = 0;
    for (; offset + 8 <= text.size(); offset += 8)
        Absorb(*this, LoadLittleEndian(text.data() + offset, 8), kChunkTag);
    // The tail goes in with the length, so "ab" + "c" and "a" + "bc" stay apart.
    uint64_t tail = LoadLittleEndian(text.data() + offset, text.size() - offset);
    Absorb(*this, tail, kEndTag ^ static_cast<uint64_t>(text.size()));
}

std::string Hash128::ToString() const {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text(32, '0');
    for (int i = 0; i < 16; ++i) {
        text[15 - i] = kDigits[(hi >> (4 * i)) & 0xF];
        text[31 - i] = kDigits[(lo >> (4 * i)) & 0xF];
    }
    return text;
}

} // namespace eng
