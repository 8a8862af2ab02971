/*
 * Indexes components by a case-insensitive name hash in an open-addressing table with linear
 * probing. The slot count is a power of two, so Mask() replaces a modulo. Reserve keeps the table
 * at most half full, so every probe ends at an empty slot.
 */
#include "core/ComponentNameIndex.h"

#include <algorithm>
#include <bit>

#include "core/ClassInfo.h"
#include "core/Component.h"
#include "core/TextHash.h"

namespace vcl {

namespace {

constexpr size_t MinCapacity = 64;

} // namespace

void TComponentNameIndex::Reserve(size_t count) {
    // Grows to twice the count, rounded up to a power of two and at least 64. For example, a count
    // of 33 gives 66, which rounds to 128 slots.
    if (count * 2 > slots_.size()) Rehash(std::bit_ceil(std::max(count * 2, MinCapacity)));
}

void TComponentNameIndex::Rehash(size_t capacity) {
    // Swaps in an empty table of the new size and places each old entry again by its stored hash,
    // so no name is hashed again.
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
    Place(HashIgnoringCase(component->Name()), component);
    ++size_;
}

void TComponentNameIndex::Erase(TComponent* component, std::string_view name) {
    if (slots_.empty()) return;
    size_t i = HashIgnoringCase(name) & Mask();
    while (slots_[i].Component != component) {
        // Reaching an empty slot means the component was not entered under that name.
        if (!slots_[i].Component) return;
        i = (i + 1) & Mask();
    }
    // Backward-shift deletion: later slots of the run move up into the hole when their home slot
    // lies at or before it, so that no probe ever stops early at a gap.
    for (size_t j = (i + 1) & Mask(); slots_[j].Component; j = (j + 1) & Mask()) {
        const size_t home = slots_[j].Hash & Mask();
        // Moves slot j into the hole at i when j's distance from its home is at least the distance
        // from i to j. With 8 slots and a hole at 2, an entry at 4 with home 3 gives 1 < 2, so it
        // stays; with home 1 it gives 3 >= 2, so it moves.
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
    const uint64_t hash = HashIgnoringCase(name);
    for (size_t i = hash & Mask(); slots_[i].Component; i = (i + 1) & Mask())
        if (slots_[i].Hash == hash && SameText(slots_[i].Component->Name(), name)) return slots_[i].Component;
    return nullptr;
}

void TComponentNameIndex::PrefetchSlot(std::string_view name) const {
    if (!slots_.empty()) __builtin_prefetch(&slots_[HashIgnoringCase(name) & Mask()]);
}

TComponent* TComponentNameIndex::Candidate(std::string_view name) const {
    if (slots_.empty()) return nullptr;
    const uint64_t hash = HashIgnoringCase(name);
    for (size_t i = hash & Mask(); slots_[i].Component; i = (i + 1) & Mask())
        if (slots_[i].Hash == hash) return slots_[i].Component;
    return nullptr;
}

} // namespace vcl
