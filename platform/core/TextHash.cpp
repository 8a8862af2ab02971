#include "core/TextHash.h"

#include <bit>
#include <cstring>

namespace vcl {

namespace {

// Lower-cases the ASCII capitals of eight bytes at once; other bytes (UTF-8 included) stay.
uint64_t FoldCase(uint64_t w) {
    constexpr uint64_t ones = 0x0101010101010101ull;
    constexpr uint64_t high = 0x8080808080808080ull;
    const uint64_t low7 = w & ~high;
    const uint64_t atLeastA = low7 + ones * (0x80 - 'A');
    const uint64_t aboveZ = low7 + ones * (0x80 - 'Z' - 1);
    const uint64_t upper = atLeastA & ~aboveZ & ~w & high;
    return w | (upper >> 2); // 0x80 >> 2 is the case bit
}

constexpr uint64_t Golden = 0x9e3779b97f4a7c15ull;

template <class T> T Load(const char* p) {
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// The last 1..7 bytes of a name without reading outside it: overlapping loads put every byte at
// its own position (the overlaps carry the same bytes).
uint64_t LoadShort(const char* p, size_t n) {
    if (n >= 4)
        return Load<uint32_t>(p) | (uint64_t{Load<uint32_t>(p + n - 4)} << ((n - 4) * 8));
    const auto byte = [&](size_t i) { return uint64_t{static_cast<unsigned char>(p[i])} << (i * 8); };
    return byte(0) | byte(n / 2) | byte(n - 1);
}

uint64_t Step(uint64_t h, uint64_t word) { return std::rotl((h ^ FoldCase(word)) * Golden, 31); }

} // namespace

// Eight bytes a step, each folded and mixed in with a multiply; the length is part of the hash.
// Names are short (property and component names), so the finish is one more multiply, its high
// half folded into the low bits a table indexes by.
uint64_t HashIgnoringCase(std::string_view name) {
    const char* p = name.data();
    const size_t size = name.size();
    uint64_t h = size * Golden;
    size_t n = size;
    for (; n >= 8; p += 8, n -= 8)
        h = Step(h, Load<uint64_t>(p));
    if (n > 0) {
        // Within a longer name the tail is the end of its last eight bytes.
        const uint64_t tail = size >= 8 ? Load<uint64_t>(p + n - 8) >> ((8 - n) * 8) : LoadShort(p, n);
        h = Step(h, tail);
    }
    h *= Golden;
    return h ^ (h >> 32);
}

} // namespace vcl
