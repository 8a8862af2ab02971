/*
 * Reads and writes published properties through the getter and setter functions held in each
 * TPropInfo. The name-based overloads resolve the property with Require and then call the
 * info-based overloads, which check the property's kind and setter before calling it. Enumeration
 * and set values travel as ordinals and are converted to and from text with the component type's
 * names. IsDefaultPropValue and IsStoredProp decide which properties a form-file writer may leave
 * out.
 */
#include "core/Properties.h"

#include "core/Persistent.h"

namespace vcl {

namespace {

// Both failures raise EPropertyError instead of returning null, so the name overloads can use the
// result as a reference.
const TPropInfo& Require(const TObject* obj, std::string_view name) {
    if (!obj) throw EPropertyError("Property " + std::string(name) + " of a nil object");
    if (const TPropInfo* p = GetPropInfo(obj, name)) return *p;
    throw EPropertyError("Property " + std::string(name) + " does not exist in " + obj->ClassName());
}

[[noreturn]] void KindError(const TPropInfo& p, const char* wanted) {
    throw EPropertyError("Property " + p.Name + " is not " + wanted);
}

[[noreturn]] void ReadOnlyError(const TPropInfo& p) { throw EPropertyError("Property " + p.Name + " is read-only"); }

// Only spaces and tabs are stripped; newlines and other whitespace stay part of the text.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

} // namespace

const TPropInfo* GetPropInfo(const TObject* obj, std::string_view name) {
    return obj ? obj->ClassType()->FindProperty(name) : nullptr;
}
const TPropInfo* GetPropInfo(TClass cls, std::string_view name) { return cls ? cls->FindProperty(name) : nullptr; }

// Getters are checked only for being present, so the presence of GetOrd decides the kind. The
// setters below also test the declared type kind and report a missing setter as read-only.
int64_t GetOrdProp(const TObject* obj, const TPropInfo& p) {
    if (!p.GetOrd) KindError(p, "an ordinal property");
    return p.GetOrd(obj);
}
// The kind is checked before the setter, so a non-ordinal property reports a kind error even when
// it has no setter.
void SetOrdProp(TObject* obj, const TPropInfo& p, int64_t value) {
    if (!p.IsOrdinal()) KindError(p, "an ordinal property");
    if (!p.SetOrd) ReadOnlyError(p);
    p.SetOrd(obj, value);
}
std::string GetStrProp(const TObject* obj, const TPropInfo& p) {
    if (!p.GetStr) KindError(p, "a string property");
    return p.GetStr(obj);
}
void SetStrProp(TObject* obj, const TPropInfo& p, const std::string& value) {
    if (p.PropType->Kind != TTypeKind::String) KindError(p, "a string property");
    if (!p.SetStr) ReadOnlyError(p);
    p.SetStr(obj, value);
}
TObject* GetObjectProp(const TObject* obj, const TPropInfo& p) {
    if (!p.GetObj) KindError(p, "an object property");
    return p.GetObj(obj);
}
void SetObjectProp(TObject* obj, const TPropInfo& p, TObject* value) {
    if (p.PropType->Kind != TTypeKind::Class) KindError(p, "an object property");
    if (!p.SetObj) ReadOnlyError(p);
    // The class check runs only when the property type supplies ClassInfo. A null value always
    // passes and clears the reference.
    if (value && p.PropType->ClassInfo && !value->InheritsFrom(&p.PropType->ClassInfo()))
        throw EPropertyError("Property " + p.Name + " takes a " + p.PropType->Name + ", not a " + value->ClassName());
    p.SetObj(obj, value);
}
TMethod GetMethodProp(const TObject* obj, const TPropInfo& p) {
    if (!p.GetMeth) KindError(p, "an event");
    return p.GetMeth(obj);
}
// An event has no read-only case: a missing setter is reported as a wrong kind.
void SetMethodProp(TObject* obj, const TPropInfo& p, const TMethod& value) {
    if (!p.SetMeth) KindError(p, "an event");
    p.SetMeth(obj, value);
}

int64_t GetOrdProp(const TObject* obj, std::string_view name) { return GetOrdProp(obj, Require(obj, name)); }
void SetOrdProp(TObject* obj, std::string_view name, int64_t value) { SetOrdProp(obj, Require(obj, name), value); }
std::string GetStrProp(const TObject* obj, std::string_view name) { return GetStrProp(obj, Require(obj, name)); }
void SetStrProp(TObject* obj, std::string_view name, const std::string& value) {
    SetStrProp(obj, Require(obj, name), value);
}
TObject* GetObjectProp(const TObject* obj, std::string_view name) { return GetObjectProp(obj, Require(obj, name)); }
void SetObjectProp(TObject* obj, std::string_view name, TObject* value) {
    SetObjectProp(obj, Require(obj, name), value);
}
TMethod GetMethodProp(const TObject* obj, std::string_view name) { return GetMethodProp(obj, Require(obj, name)); }
void SetMethodProp(TObject* obj, std::string_view name, const TMethod& value) {
    SetMethodProp(obj, Require(obj, name), value);
}

std::string GetEnumProp(const TObject* obj, std::string_view name) {
    const TPropInfo& p = Require(obj, name);
    if (p.PropType->Kind != TTypeKind::Enumeration) KindError(p, "an enumeration property");
    return p.PropType->EnumName(GetOrdProp(obj, p));
}

void SetEnumProp(TObject* obj, std::string_view name, std::string_view value) {
    const TPropInfo& p = Require(obj, name);
    if (p.PropType->Kind != TTypeKind::Enumeration) KindError(p, "an enumeration property");
    // Surrounding spaces and tabs are ignored, but the error quotes the value untrimmed. A
    // negative result from EnumValue means the name is unknown.
    int v = p.PropType->EnumValue(Trim(value));
    if (v < 0) throw EPropertyError("'" + std::string(value) + "' is not a value of " + p.PropType->Name);
    SetOrdProp(obj, p, v);
}

std::string GetSetProp(const TObject* obj, std::string_view name, bool brackets) {
    const TPropInfo& p = Require(obj, name);
    if (p.PropType->Kind != TTypeKind::Set) KindError(p, "a set property");
    // The ordinal is reinterpreted as unsigned, so bit 63 stays a member instead of becoming a
    // sign.
    return SetToString(*p.PropType, static_cast<uint64_t>(GetOrdProp(obj, p)), brackets);
}

void SetSetProp(TObject* obj, std::string_view name, std::string_view value) {
    const TPropInfo& p = Require(obj, name);
    if (p.PropType->Kind != TTypeKind::Set) KindError(p, "a set property");
    SetOrdProp(obj, p, static_cast<int64_t>(StringToSet(*p.PropType, value)));
}

// Walks bits 0 to 63, so members come out in ordinal order. A bit with no name, or any bit when
// there is no component type, is written as its number. With names A, B, C, bits 0b101 give [A,C].
std::string SetToString(const TTypeInfo& setType, uint64_t bits, bool brackets) {
    std::string out;
    const TTypeInfo* comp = setType.CompType;
    for (unsigned i = 0; i < 64; ++i) {
        if (!(bits & (uint64_t{1} << i))) continue;
        if (!out.empty()) out += ',';
        const std::string& n = comp ? comp->EnumName(i) : std::string();
        out += n.empty() ? std::to_string(i) : n;
    }
    return brackets ? "[" + out + "]" : out;
}

// Brackets are optional but must come in pairs. Members are split on commas, trimmed, and must be
// component names with ordinals 0 to 63. Empty text or [] gives 0, and a trailing comma is
// rejected. With A=0 and C=2, the text " [A, C] " sets bits 0 and 2 and returns 5.
uint64_t StringToSet(const TTypeInfo& setType, std::string_view text) {
    std::string_view s = Trim(text);
    if (!s.empty() && s.front() == '[') {
        if (s.back() != ']') throw EPropertyError("Invalid set value '" + std::string(text) + "'");
        s = s.substr(1, s.size() - 2);
    }
    uint64_t bits = 0;
    while (!Trim(s).empty()) {
        size_t comma = s.find(',');
        std::string_view member = Trim(s.substr(0, comma));
        int v = setType.CompType ? setType.CompType->EnumValue(member) : -1;
        if (v < 0 || v > 63) throw EPropertyError("'" + std::string(member) + "' is not a member of " + setType.Name);
        bits |= uint64_t{1} << v;
        if (comma == std::string_view::npos) break;
        s.remove_prefix(comma + 1);
        if (Trim(s).empty()) throw EPropertyError("Invalid set value '" + std::string(text) + "'");
    }
    return bits;
}

// Ordinal and string properties count as default only when a default is declared and matches the
// current value, so a property without a declared default is always written.
bool IsDefaultPropValue(const TObject* obj, const TPropInfo& p) {
    switch (p.PropType->Kind) {
    case TTypeKind::Integer:
    case TTypeKind::Enumeration:
    case TTypeKind::Set:
        return p.OrdDefault && GetOrdProp(obj, p) == *p.OrdDefault;
    case TTypeKind::String:
        return p.StrDefault && GetStrProp(obj, p) == *p.StrDefault;
    case TTypeKind::Class:
        // A nil reference is never written; owned persistents write their own properties.
        return p.IsComponentReference() && GetObjectProp(obj, p) == nullptr;
    // An event counts as default exactly when it is unassigned.
    case TTypeKind::Method:
        return !GetMethodProp(obj, p).Assigned();
    }
    // Any other kind counts as non-default and is therefore written.
    return false;
}

bool IsStoredProp(const TObject* obj, const TPropInfo& p) {
    // The Stored predicate runs first and can veto writing; without one, only the default check
    // decides.
    if (p.Stored && !p.Stored(obj)) return false;
    return !IsDefaultPropValue(obj, p);
}

} // namespace vcl
