#include "core/ComponentNameIndex.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "core/ClassInfo.h"
#include "core/Component.h"

namespace vcl {

namespace {

constexpr size_t MinCapacity = 64;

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

uint64_t Mix(uint64_t h) {
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 33;
    h *= 0xc4ceb9fe1a85ec53ull;
    h ^= h >> 33;
    return h;
}

} // namespace

uint64_t TComponentNameIndex::Hash(std::string_view name) {
    uint64_t h = name.size() * 0x9e3779b97f4a7c15ull;
    const char* p = name.data();
    size_t n = name.size();
    for (; n >= 8; p += 8, n -= 8) {
        uint64_t w;
        std::memcpy(&w, p, 8);
        h = std::rotl((h ^ FoldCase(w)) * 0x9e3779b97f4a7c15ull, 31);
    }
    if (n > 0) {
        uint64_t w = 0;
        std::memcpy(&w, p, n);
        h = std::rotl((h ^ FoldCase(w)) * 0x9e3779b97f4a7c15ull, 31);
    }
    return Mix(h);
}

void TComponentNameIndex::Reserve(size_t count) {
    if (count * 2 > slots_.size()) Rehash(std::bit_ceil(std::max(count * 2, MinCapacity)));
}

void TComponentNameIndex::Rehash(size_t capacity) {
    std::vector<Slot> old(capacity);
    old.swap(slots_);
    for (const Slot& s : old)
        if (s.Component) Place(s.Hash, s.Component);
}

void TComponentNameIndex::Place(uint64_t hash, TComponent* component) {
    size_t i = hash & Mask();
    while (slots_[i].Component) i = (i + 1) & Mask();
    slots_[i] = {hash, component};
}

void TComponentNameIndex::Insert(TComponent* component) {
    Reserve(size_ + 1);
    Place(Hash(component->Name()), component);
    ++size_;
}

void TComponentNameIndex::Erase(TComponent* component, std::string_view name) {
    if (slots_.empty()) return;
    size_t i = Hash(name) & Mask();
    while (slots_[i].Component != component) {
        if (!slots_[i].Component) return;
        i = (i + 1) & Mask();
    }
    // Backward-shift deletion: later slots of the run move up into the hole when their home slot
    // lies at or before it, so that no probe ever stops early at a gap.
    for (size_t j = (i + 1) & Mask(); slots_[j].Component; j = (j + 1) & Mask()) {
        const size_t home = slots_[j].Hash & Mask();
        if (((j - home) & Mask()) >= ((j - i) & Mask())) {
            slots_[i] = slots_[j];
            i = j;
        }
    }
    slots_[i] = Slot{};
    --size_;
}

TComponent* TComponentNameIndex::Find(std::string_view name) const {
    if (slots_.empty()) return nullptr;
    const uint64_t hash = Hash(name);
    for (size_t i = hash & Mask(); slots_[i].Component; i = (i + 1) & Mask())
        if (slots_[i].Hash == hash && SameText(slots_[i].Component->Name(), name)) return slots_[i].Component;
    return nullptr;
}

} // namespace vcl
