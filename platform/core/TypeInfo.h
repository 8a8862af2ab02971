// Type information of published property types: what the form-file reader and writer, the
// property access functions and the inspector need to know about a value's type.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/Set.h"

namespace vcl {

struct TClassInfo;

enum class TTypeKind {
    Integer,     // signed or unsigned integer of at most 32 bits; optional identifier names (TColor)
    Enumeration, // named values 0..n-1 (Boolean is False/True)
    Set,         // set of an enumeration, stored as bits
    String,      // UTF-8 text
    Class,       // a reference to a component, or an owned persistent written as nested values
    Method,      // an event, written by handler name
};

struct TTypeInfo {
    TTypeKind Kind = TTypeKind::Integer;
    std::string Name;

    // Integer
    int64_t MinValue = INT32_MIN;
    int64_t MaxValue = INT32_MAX;
    // Optional names for some integer values (colours: clBtnFace ...). Both return false when
    // the value or name has no counterpart.
    std::function<bool(int64_t value, std::string& name)> IntToIdent;
    std::function<bool(std::string_view name, int64_t& value)> IdentToInt;

    // Enumeration
    std::vector<std::string> EnumNames;
    // Set: the type of its members
    const TTypeInfo* CompType = nullptr;
    // Class: the class of the referenced or owned object (resolved lazily to avoid
    // initialisation-order problems between translation units)
    const TClassInfo& (*ClassInfo)() = nullptr;

    // Enumeration helpers: -1 when the name is not a value of the type (case-insensitive).
    int EnumValue(std::string_view name) const;
    const std::string& EnumName(int64_t value) const; // empty for an out-of-range value
};

TTypeInfo MakeEnumType(std::string name, std::vector<std::string> valueNames);

const TTypeInfo& TypeInfoInteger();
const TTypeInfo& TypeInfoWord();
const TTypeInfo& TypeInfoByte();
const TTypeInfo& TypeInfoCardinal();
const TTypeInfo& TypeInfoBoolean();
const TTypeInfo& TypeInfoString();

// Declares the type information of an enumeration; place it in the enumeration's namespace,
// right after its declaration. Values must be 0..n-1 in declaration order.
#define VCL_ENUM_TYPE(Enum, ...)                                                                             \
    inline const ::vcl::TTypeInfo& VclTypeInfo(Enum*) {                                                      \
        static const ::vcl::TTypeInfo info = ::vcl::MakeEnumType(#Enum, {__VA_ARGS__});                      \
        return info;                                                                                         \
    }

namespace detail {
const TTypeInfo& SetTypeOf(const TTypeInfo& compType);
}

template <class E> const TTypeInfo& VclTypeInfo(TSet<E>*) {
    static const TTypeInfo& info = detail::SetTypeOf(VclTypeInfo(static_cast<E*>(nullptr)));
    return info;
}

// Type information for a C++ value type used by a published property.
template <class V> const TTypeInfo& TypeInfoOf() {
    using T = std::remove_cvref_t<V>;
    if constexpr (std::is_same_v<T, bool>) return TypeInfoBoolean();
    else if constexpr (std::is_same_v<T, std::string>) return TypeInfoString();
    else if constexpr (std::is_same_v<T, uint16_t>) return TypeInfoWord();
    else if constexpr (std::is_same_v<T, uint8_t>) return TypeInfoByte();
    else if constexpr (std::is_same_v<T, uint32_t>) return TypeInfoCardinal();
    else if constexpr (std::is_integral_v<T>) return TypeInfoInteger();
    else if constexpr (std::is_enum_v<T> || IsTSet<T>::value) return VclTypeInfo(static_cast<T*>(nullptr));
    else static_assert(sizeof(T) == 0, "no type information for this property type");
}

} // namespace vcl
