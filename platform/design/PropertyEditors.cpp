/*
 * Runs the inspector's property editors and their registry. A TPropertyEditor holds the selected
 * components and one property's info. Getters read the first component; setters write every
 * component and then signal Modified once. The general editors convert between inspector text and
 * ordinal, set, string, object or method values. Registrations are kept in registration order, and
 * GetEditorClass scores the ones that apply. GetPropertyEditor checks that the selection shares
 * one property, then creates the registered or general editor and initializes it.
 */
#include "design/PropertyEditors.h"

#include <charconv>
#include <tuple>

#include "core/Component.h"
#include "core/Properties.h"

namespace vcl {

// ---- TPropertyEditor -------------------------------------------------------------------------------

void TPropertyEditor::Initialize(std::vector<TPersistent*> components, const TPropInfo* prop) {
    // The components are only referenced, not owned.
    components_ = std::move(components);
    prop_ = prop;
}

TPersistent* TPropertyEditor::GetComponent(int index) const {
    if (index < 0 || index >= PropCount())
        throw EListError("List index out of bounds (" + std::to_string(index) + ")");
    return components_[index];
}

bool TPropertyEditor::AllEqual() const {
    // A selection of zero or one component, or an unbound editor, counts as all equal. Otherwise
    // each component is compared with the first through every getter the property info provides.
    if (components_.size() < 2 || !prop_) return true;
    for (size_t i = 1; i < components_.size(); ++i) {
        if (prop_->GetOrd && prop_->GetOrd(components_[i]) != prop_->GetOrd(components_[0])) return false;
        if (prop_->GetStr && prop_->GetStr(components_[i]) != prop_->GetStr(components_[0])) return false;
        if (prop_->GetObj && prop_->GetObj(components_[i]) != prop_->GetObj(components_[0])) return false;
    }
    return true;
}

// Reads only the first component; an empty selection throws EListError through GetComponent.
int64_t TPropertyEditor::GetOrdValue() const { return GetOrdProp(GetComponent(0), *prop_); }
void TPropertyEditor::SetOrdValue(int64_t value) {
    // Every selected component gets the value before the single Modified call.
    for (TPersistent* c : components_) SetOrdProp(c, *prop_, value);
    Modified();
}
std::string TPropertyEditor::GetStrValue() const { return GetStrProp(GetComponent(0), *prop_); }
void TPropertyEditor::SetStrValue(const std::string& value) {
    for (TPersistent* c : components_) SetStrProp(c, *prop_, value);
    Modified();
}

// ---- General editors -----------------------------------------------------------------------------

std::string TIntegerProperty::GetValue() const {
    const int64_t v = GetOrdValue();
    std::string name;
    const TTypeInfo& t = *GetPropInfo()->PropType;
    // The value's name is used when the type maps it to one; otherwise the value is shown in
    // decimal.
    if (t.IntToIdent && t.IntToIdent(v, name)) return name;
    return std::to_string(v);
}

void TIntegerProperty::SetValue(const std::string& value) {
    const TTypeInfo& t = *GetPropInfo()->PropType;
    int64_t v = 0;
    // Identifier names are tried before numeric parsing.
    if (t.IdentToInt && t.IdentToInt(value, v)) {
        SetOrdValue(v);
        return;
    }
    const char* first = value.data();
    const char* last = value.data() + value.size();
    int base = 10;
    // A leading '$' selects hexadecimal, so "$FF" gives 255. The sign is read only after the '$'.
    if (!value.empty() && value[0] == '$') ++first, base = 16;
    bool negative = first != last && *first == '-';
    if (negative) ++first;
    uint64_t magnitude = 0;
    // from_chars into an unsigned value takes no sign, so the minus sign is handled by hand above.
    auto [end, ec] = std::from_chars(first, last, magnitude, base);
    // Rejects trailing text ("12x"), no digits at all ("" or "-"), and magnitudes that overflow 64
    // bits.
    if (ec != std::errc() || end != last || first == last)
        throw EPropertyError("'" + value + "' is not a valid integer value");
    v = negative ? -static_cast<int64_t>(magnitude) : static_cast<int64_t>(magnitude);
    // Checked against the property type, so "256" on a Byte property throws while "$FF" is
    // accepted.
    if (v < t.MinValue || v > t.MaxValue)
        throw EPropertyError("Value must be between " + std::to_string(t.MinValue) + " and " + std::to_string(t.MaxValue));
    SetOrdValue(v);
}

// An ordinal outside the enumeration shows as empty text.
std::string TEnumProperty::GetValue() const { return GetPropInfo()->PropType->EnumName(GetOrdValue()); }

void TEnumProperty::SetValue(const std::string& value) {
    const int v = GetPropInfo()->PropType->EnumValue(value);
    if (v < 0) throw EPropertyError("'" + value + "' is not a value of " + GetPropInfo()->PropType->Name);
    SetOrdValue(v);
}

std::vector<std::string> TEnumProperty::GetValues() const { return GetPropInfo()->PropType->EnumNames; }

std::string TSetProperty::GetValue() const {
    // The ordinal value is passed to SetToString as the set's bits.
    return SetToString(*GetPropInfo()->PropType, static_cast<uint64_t>(GetOrdValue()));
}

void TSetProperty::SetValue(const std::string& value) {
    SetOrdValue(static_cast<int64_t>(StringToSet(*GetPropInfo()->PropType, value)));
}

TPropertyAttributes TClassProperty::GetAttributes() const {
    // References choose a component from a sorted value list. Owned objects are opened as
    // read-only sub-properties.
    if (GetPropInfo()->IsComponentReference()) return {paMultiSelect, paValueList, paSortList, paRevertable};
    return {paMultiSelect, paSubProperties, paReadOnly};
}

std::string TClassProperty::GetValue() const {
    TObject* value = GetObjectProp(GetComponent(0), *GetPropInfo());
    if (GetPropInfo()->IsComponentReference()) {
        auto* c = dynamic_cast<TComponent*>(value);
        // Empty when no object is referenced or the object is not a TComponent.
        return c ? c->Name() : std::string();
    }
    return "(" + GetPropInfo()->PropType->Name + ")";
}

std::string TMethodProperty::GetValue() const { return GetMethodProp(GetComponent(0), *GetPropInfo()).Name; }

// ---- Registration and lookup --------------------------------------------------------------------

namespace {

// A null ComponentClass matches any component class, and an empty PropertyName matches any
// property name.
struct EditorRegistration {
    const TTypeInfo* PropertyType;
    TClass ComponentClass;
    std::string PropertyName;
    const TPropertyEditorClass* Editor;
};

std::vector<EditorRegistration>& Registrations() {
    static std::vector<EditorRegistration> list;
    return list;
}

// A null class has depth 0, so any class-restricted registration outranks an unrestricted one, and
// deeper classes rank higher.
int ClassDepth(TClass c) {
    int depth = 0;
    for (; c; c = c->Parent) ++depth;
    return depth;
}

// Type records are shared objects, so identity means the same type. Apart from that, only a class
// type descending from the registered class applies.
bool TypeApplies(const TTypeInfo* registered, const TTypeInfo* actual, bool& exact) {
    exact = registered == actual;
    if (exact) return true;
    if (registered->Kind != TTypeKind::Class || actual->Kind != TTypeKind::Class) return false;
    if (!registered->ClassInfo || !actual->ClassInfo) return false;
    return actual->ClassInfo().InheritsFrom(&registered->ClassInfo());
}

} // namespace

void RegisterPropertyEditor(const TTypeInfo* propertyType, TClass componentClass, std::string_view propertyName,
                            const TPropertyEditorClass& editorClass) {
    if (!propertyType) throw EPropertyError("RegisterPropertyEditor needs a property type");
    // Appending keeps registration order, which GetEditorClass uses to break ties.
    Registrations().push_back({propertyType, componentClass, std::string(propertyName), &editorClass});
}

void UnRegisterPropertyEditors(const std::function<bool(const void*)>& inModule) {
    std::erase_if(Registrations(), [&](const EditorRegistration& r) {
        // Each of the three pointers is tested; a null component class is not passed to the
        // predicate.
        return inModule(r.Editor) || inModule(r.PropertyType) || (r.ComponentClass && inModule(r.ComponentClass));
    });
}

const TPropertyEditorClass* GetEditorClass(TClass componentClass, const TPropInfo& prop) {
    const EditorRegistration* best = nullptr;
    std::tuple<bool, int, bool> bestScore{};
    for (const auto& r : Registrations()) {
        bool exact = false;
        if (!TypeApplies(r.PropertyType, prop.PropType, exact)) continue;
        // A registration tied to a class never applies when no component class is given.
        if (r.ComponentClass && !(componentClass && componentClass->InheritsFrom(r.ComponentClass))) continue;
        if (!r.PropertyName.empty() && !SameText(r.PropertyName, prop.Name)) continue;
        // Tuples compare element by element. For example, a registration naming "Color" for any
        // class scores (true,0,true) and beats an unnamed one for a three-deep class, which scores
        // (false,3,true).
        const std::tuple<bool, int, bool> score{!r.PropertyName.empty(), ClassDepth(r.ComponentClass), exact};
        // Using >= instead of > lets a later registration with an equal score replace the earlier
        // one.
        if (!best || score >= bestScore) { // later registrations win ties
            best = &r;
            bestScore = score;
        }
    }
    return best ? best->Editor : nullptr;
}

std::unique_ptr<TPropertyEditor> GetPropertyEditor(const std::vector<TPersistent*>& components,
                                                   std::string_view propertyName) {
    if (components.empty() || !components[0]) return nullptr;
    // The property is looked up on the first component; the others must yield the same TPropInfo
    // pointer.
    const TPropInfo* prop = GetPropInfo(components[0], propertyName);
    if (!prop) return nullptr;
    // Every component must have the very same property (declared by a common ancestor).
    for (TPersistent* c : components)
        if (!c || GetPropInfo(c, propertyName) != prop) return nullptr;
    std::unique_ptr<TPropertyEditor> editor;
    // Registrations are matched against the first component's class only.
    if (const TPropertyEditorClass* cls = GetEditorClass(components[0]->ClassType(), *prop)) {
        editor = cls->Create();
    } else {
        // When no registration applies, the editor is chosen by the property type's kind.
        switch (prop->PropType->Kind) {
        case TTypeKind::Integer: editor = std::make_unique<TIntegerProperty>(); break;
        case TTypeKind::Enumeration: editor = std::make_unique<TEnumProperty>(); break;
        case TTypeKind::Set: editor = std::make_unique<TSetProperty>(); break;
        case TTypeKind::String: editor = std::make_unique<TStringProperty>(); break;
        case TTypeKind::Class: editor = std::make_unique<TClassProperty>(); break;
        case TTypeKind::Method: editor = std::make_unique<TMethodProperty>(); break;
        }
    }
    editor->Initialize(components, prop);
    return editor;
}

std::unique_ptr<TPropertyEditor> GetPropertyEditor(TPersistent* component, std::string_view propertyName) {
    // A null component yields a null editor through the empty-or-null check.
    return GetPropertyEditor(std::vector<TPersistent*>{component}, propertyName);
}

} // namespace vcl
