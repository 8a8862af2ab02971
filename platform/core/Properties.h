// Published properties by name, as the class library's run-time type information offers them.
// Reading and writing always go through the property's getter and setter, as a form file does.
// A property that does not exist, or whose kind does not fit the call, raises EPropertyError.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/ClassInfo.h"

namespace vcl {

const TPropInfo* GetPropInfo(const TObject* obj, std::string_view name); // null when absent
const TPropInfo* GetPropInfo(TClass cls, std::string_view name);

int64_t GetOrdProp(const TObject* obj, std::string_view name);
void SetOrdProp(TObject* obj, std::string_view name, int64_t value);
std::string GetEnumProp(const TObject* obj, std::string_view name);
void SetEnumProp(TObject* obj, std::string_view name, std::string_view value);
std::string GetSetProp(const TObject* obj, std::string_view name, bool brackets = true);
void SetSetProp(TObject* obj, std::string_view name, std::string_view value);
std::string GetStrProp(const TObject* obj, std::string_view name);
void SetStrProp(TObject* obj, std::string_view name, const std::string& value);
TObject* GetObjectProp(const TObject* obj, std::string_view name);
void SetObjectProp(TObject* obj, std::string_view name, TObject* value);
TMethod GetMethodProp(const TObject* obj, std::string_view name);
void SetMethodProp(TObject* obj, std::string_view name, const TMethod& value);

// The same, given the property's information.
int64_t GetOrdProp(const TObject* obj, const TPropInfo& prop);
void SetOrdProp(TObject* obj, const TPropInfo& prop, int64_t value);
std::string GetStrProp(const TObject* obj, const TPropInfo& prop);
void SetStrProp(TObject* obj, const TPropInfo& prop, const std::string& value);
TObject* GetObjectProp(const TObject* obj, const TPropInfo& prop);
void SetObjectProp(TObject* obj, const TPropInfo& prop, TObject* value);
TMethod GetMethodProp(const TObject* obj, const TPropInfo& prop);
void SetMethodProp(TObject* obj, const TPropInfo& prop, const TMethod& value);

// Set text as "[a,b]" (or "a,b" without brackets), members in ordinal order. StringToSet accepts
// spaces and either form; an unknown member raises EPropertyError.
std::string SetToString(const TTypeInfo& setType, uint64_t bits, bool brackets = true);
uint64_t StringToSet(const TTypeInfo& setType, std::string_view text);

// Whether a form-file writer writes the property of obj: it has a getter, is stored, and its
// value differs from the declared default (a property without one is always written).
bool IsStoredProp(const TObject* obj, const TPropInfo& prop);
bool IsDefaultPropValue(const TObject* obj, const TPropInfo& prop);

} // namespace vcl
