// Property editors: the objects through which the object inspector shows and changes one published
// property of the selected components. A package binds an editor class to a property with
// RegisterPropertyEditor; GetPropertyEditor finds the best editor for a property, falling back to
// the general editor of the property's kind.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/ClassBuilder.h"
#include "core/ClassInfo.h"
#include "core/Persistent.h"
#include "core/Set.h"
#include "core/TypeInfo.h"

namespace vcl {

enum TPropertyAttribute {
    paValueList,      // GetValues lists the values the property may take
    paSubProperties,  // the property has properties of its own (an owned persistent)
    paDialog,         // Edit opens a dialog; the inspector shows an ellipsis button
    paMultiSelect,    // the editor works with several components selected
    paAutoUpdate,     // SetValue runs on every change, not only on confirmation
    paSortList,       // the value list is shown sorted
    paReadOnly,       // the value cannot be typed in
    paRevertable,     // the value can be reverted to the inherited one
};
VCL_ENUM_TYPE(TPropertyAttribute, "paValueList", "paSubProperties", "paDialog", "paMultiSelect", "paAutoUpdate",
              "paSortList", "paReadOnly", "paRevertable")
using TPropertyAttributes = TSet<TPropertyAttribute>;

class TPropertyEditor {
public:
    TPropertyEditor() = default;
    TPropertyEditor(const TPropertyEditor&) = delete;
    TPropertyEditor& operator=(const TPropertyEditor&) = delete;
    virtual ~TPropertyEditor() = default;

    // Binds the editor to a property of the selected components (every component has it).
    void Initialize(std::vector<TPersistent*> components, const TPropInfo* prop);

    virtual TPropertyAttributes GetAttributes() const { return {paRevertable}; }
    // The value as the inspector shows it (of the first component).
    virtual std::string GetValue() const { return "(unknown)"; }
    // Sets the value from inspector text on every selected component.
    virtual void SetValue(const std::string& value) { (void)value; }
    // What the ellipsis button (paDialog) or a double click does.
    virtual void Edit() {}
    // The values of a value list (paValueList).
    virtual std::vector<std::string> GetValues() const { return {}; }

    TPersistent* GetComponent(int index) const; // EListError when out of range
    int PropCount() const { return static_cast<int>(components_.size()); }
    std::string GetName() const { return prop_ ? prop_->Name : std::string(); }
    const TPropInfo* GetPropInfo() const { return prop_; }
    // Whether every selected component has the same value (the inspector shows it then).
    bool AllEqual() const;

    // Called after the editor changed the components (the designer marks the form modified).
    std::function<void()> OnModified;

protected:
    int64_t GetOrdValue() const;
    void SetOrdValue(int64_t value);
    std::string GetStrValue() const;
    void SetStrValue(const std::string& value);
    void Modified() const {
        if (OnModified) OnModified();
    }

private:
    std::vector<TPersistent*> components_;
    const TPropInfo* prop_ = nullptr;
};

// The general editors, one per kind of property.
class TOrdinalProperty : public TPropertyEditor {
public:
    TPropertyAttributes GetAttributes() const override { return {paMultiSelect, paRevertable}; }
};
class TIntegerProperty : public TOrdinalProperty {
public:
    std::string GetValue() const override;    // decimal, or the value's name (colours)
    void SetValue(const std::string& value) override; // EPropertyError for text that is no value
};
class TEnumProperty : public TOrdinalProperty {
public:
    TPropertyAttributes GetAttributes() const override { return {paMultiSelect, paValueList, paSortList, paRevertable}; }
    std::string GetValue() const override;
    void SetValue(const std::string& value) override;
    std::vector<std::string> GetValues() const override;
};
class TSetProperty : public TOrdinalProperty {
public:
    TPropertyAttributes GetAttributes() const override { return {paMultiSelect, paSubProperties, paReadOnly, paRevertable}; }
    std::string GetValue() const override;
    void SetValue(const std::string& value) override;
};
class TStringProperty : public TPropertyEditor {
public:
    TPropertyAttributes GetAttributes() const override { return {paMultiSelect, paRevertable}; }
    std::string GetValue() const override { return GetStrValue(); }
    void SetValue(const std::string& value) override { SetStrValue(value); }
};
class TClassProperty : public TPropertyEditor { // owned persistents and component references
public:
    TPropertyAttributes GetAttributes() const override;
    std::string GetValue() const override; // "(TFont)" for an owned object, the name for a reference
};
class TMethodProperty : public TPropertyEditor {
public:
    TPropertyAttributes GetAttributes() const override { return {paMultiSelect, paValueList, paSortList}; }
    std::string GetValue() const override; // the handler's name
};

// An editor class: its name and a factory.
struct TPropertyEditorClass {
    std::string Name;
    std::function<std::unique_ptr<TPropertyEditor>()> Create;
};
// The editor class of E (one object per E, so that registrations can be compared and removed).
template <class E> const TPropertyEditorClass& PropertyEditorClass() {
    static const TPropertyEditorClass cls{UnqualifiedTypeName(typeid(E)), [] { return std::make_unique<E>(); }};
    return cls;
}

// Binds editorClass to properties of type propertyType (for class types: that class or a
// descendant), of componentClass or its descendants (null: any class), named propertyName
// (case-insensitive; empty: any name).
void RegisterPropertyEditor(const TTypeInfo* propertyType, TClass componentClass, std::string_view propertyName,
                            const TPropertyEditorClass& editorClass);

// The registered editor class for the property of that component class, or null when none
// applies. Among the registrations that apply, one naming the property beats one that does not,
// then one for a more derived component class, then one for the exact property type; on a tie the
// later registration wins.
// Removes the registrations whose editor class, component class or property type lies where
// `inModule` says (pointers are compared, never read).
void UnRegisterPropertyEditors(const std::function<bool(const void*)>& inModule);

const TPropertyEditorClass* GetEditorClass(TClass componentClass, const TPropInfo& prop);

// An editor for the named property of the selected components: the registered one, or the general
// editor of the property's kind. Null when a component lacks the property or has another property
// of that name (one not declared by a common ancestor).
std::unique_ptr<TPropertyEditor> GetPropertyEditor(const std::vector<TPersistent*>& components,
                                                   std::string_view propertyName);
std::unique_ptr<TPropertyEditor> GetPropertyEditor(TPersistent* component, std::string_view propertyName);

} // namespace vcl
