/*
 * Answers enumeration name lookups and builds the shared type records: the built-in integer,
 * Boolean and string types, and one set type per member type. Each record lives in a
 * function-local static or a process-lifetime map entry and is built on first use. Its address
 * therefore stays fixed, which matters because set types are keyed by the member type's address
 * and editor lookup compares type pointers.
 */
#include "core/TypeInfo.h"

#include <map>
#include <memory>

#include "core/ClassInfo.h"

namespace vcl {

// A linear scan returns the first case-insensitive match, and its index is the value because
// enumeration values run 0..n-1. For Boolean, "true" gives 1.
int TTypeInfo::EnumValue(std::string_view name) const {
    for (size_t i = 0; i < EnumNames.size(); ++i)
        if (SameText(EnumNames[i], name)) return static_cast<int>(i);
    return -1;
}

const std::string& TTypeInfo::EnumName(int64_t value) const {
    // A static empty string lets the out-of-range case still return a reference. For Boolean,
    // value 2 or -1 returns "".
    static const std::string empty;
    if (value < 0 || value >= static_cast<int64_t>(EnumNames.size())) return empty;
    return EnumNames[static_cast<size_t>(value)];
}

TTypeInfo MakeEnumType(std::string name, std::vector<std::string> valueNames) {
    TTypeInfo t;
    t.Kind = TTypeKind::Enumeration;
    t.Name = std::move(name);
    t.MinValue = 0;
    // Boolean's two names give the range 0..1. An empty name list gives MaxValue -1, below
    // MinValue.
    t.MaxValue = static_cast<int64_t>(valueNames.size()) - 1;
    t.EnumNames = std::move(valueNames);
    return t;
}

static TTypeInfo MakeInteger(const char* name, int64_t lo, int64_t hi) {
    TTypeInfo t;
    t.Kind = TTypeKind::Integer;
    t.Name = name;
    t.MinValue = lo;
    t.MaxValue = hi;
    return t;
}

const TTypeInfo& TypeInfoInteger() {
    // Built once on first call, so every caller gets the same object and pointer comparisons
    // between type records hold.
    static const TTypeInfo t = MakeInteger("Integer", INT32_MIN, INT32_MAX);
    return t;
}
const TTypeInfo& TypeInfoWord() {
    static const TTypeInfo t = MakeInteger("Word", 0, 65535);
    return t;
}
const TTypeInfo& TypeInfoByte() {
    static const TTypeInfo t = MakeInteger("Byte", 0, 255);
    return t;
}
const TTypeInfo& TypeInfoCardinal() {
    // UINT32_MAX fits in the int64_t range fields, so Cardinal's full range is kept.
    static const TTypeInfo t = MakeInteger("Cardinal", 0, UINT32_MAX);
    return t;
}
const TTypeInfo& TypeInfoBoolean() {
    static const TTypeInfo t = MakeEnumType("Boolean", {"False", "True"});
    return t;
}
const TTypeInfo& TypeInfoString() {
    static const TTypeInfo t = [] {
        TTypeInfo s;
        s.Kind = TTypeKind::String;
        s.Name = "string";
        return s;
    }();
    return t;
}

namespace detail {
const TTypeInfo& SetTypeOf(const TTypeInfo& compType) {
    // One set type per member type; kept for the life of the process.
    static std::map<const TTypeInfo*, std::unique_ptr<TTypeInfo>> sets;
    // operator[] inserts an empty slot the first time a member type is seen. Later calls reuse it,
    // so the same TTypeInfo is returned each time.
    auto& slot = sets[&compType];
    if (!slot) {
        slot = std::make_unique<TTypeInfo>();
        slot->Kind = TTypeKind::Set;
        // For the TPropertyAttribute enumeration this gives "set of TPropertyAttribute".
        slot->Name = "set of " + compType.Name;
        slot->CompType = &compType;
    }
    return *slot;
}
} // namespace detail

} // namespace vcl
