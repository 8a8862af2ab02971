// The owner's index of its components by name: a flat open-addressing table of (hash, component)
// slots. Names are not copied; a probe compares the stored hash first and then the component's own
// name, case-insensitively as SameText does (ASCII letters only). Internal to TComponent.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace vcl {

class TComponent;

class TComponentNameIndex {
public:
    // Makes room for `count` entries without growing again.
    void Reserve(size_t count);
    // Enters a component under its current name (which must not be empty).
    void Insert(TComponent* component);
    // Removes a component entered under `name` (its name when it was inserted); nothing when absent.
    void Erase(TComponent* component, std::string_view name);
    // The component named `name`, null when none is. With several of that name (an owner whose
    // ValidateRename allows it), one of them.
    TComponent* Find(std::string_view name) const;
    size_t Size() const { return size_; }

    // Cache hints (they change nothing): the slot where a lookup of `name` starts; the component of
    // the first entry whose hash matches `name` (without comparing names, so a hint only).
    void PrefetchSlot(std::string_view name) const;
    TComponent* Candidate(std::string_view name) const;

private:
    struct Slot {
        uint64_t Hash = 0;
        TComponent* Component = nullptr; // null: empty
    };

    size_t Mask() const { return slots_.size() - 1; }
    void Rehash(size_t capacity);
    void Place(uint64_t hash, TComponent* component);

    std::vector<Slot> slots_; // size a power of two, at most half full
    size_t size_ = 0;
};

} // namespace vcl
