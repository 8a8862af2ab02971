// Class information: one record per class, describing its name, parent, factory, published
// properties (in declaration order), published methods and message handlers. Streaming, the
// inspector, the property access functions and message dispatch all read this one description.
#pragma once

#include <any>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/Dispatch.h"
#include "core/Events.h"
#include "core/Object.h"
#include "core/TypeInfo.h"

namespace vcl {

class TComponent;
class TPersistent;

struct TPropInfo {
    std::string Name;
    const TTypeInfo* PropType = nullptr;
    const TClassInfo* Owner = nullptr; // the class that declares the property

    // Accessors by kind; the ones that do not apply to the property's kind are empty. A property
    // without a setter is read-only.
    std::function<int64_t(const TObject*)> GetOrd;
    std::function<void(TObject*, int64_t)> SetOrd;
    std::function<std::string(const TObject*)> GetStr;
    std::function<void(TObject*, const std::string&)> SetStr;
    std::function<TObject*(const TObject*)> GetObj;
    std::function<void(TObject*, TObject*)> SetObj;
    std::function<TMethod(const TObject*)> GetMeth;
    std::function<void(TObject*, const TMethod&)> SetMeth;

    // The declared default: a value equal to it is not written to a form file. Without one the
    // property is always written ("nodefault").
    std::optional<int64_t> OrdDefault;
    std::optional<std::string> StrDefault;
    // Optional "stored" condition; when it returns false the property is not written.
    std::function<bool(const TObject*)> Stored;

    bool Writable() const { return SetOrd || SetStr || SetObj || SetMeth; }
    bool IsOrdinal() const {
        return PropType->Kind == TTypeKind::Integer || PropType->Kind == TTypeKind::Enumeration ||
               PropType->Kind == TTypeKind::Set;
    }
    // True when the property's class type is a component (written as a reference by name) rather
    // than an owned persistent (written as nested values).
    bool IsComponentReference() const;
};

// A published method: something a form file can name as an event handler. Bind returns a TMethod
// whose Code is the std::function of the method's signature, bound to the instance.
struct TPublishedMethod {
    std::string Name;
    std::function<TMethod(TObject* instance)> Bind;
};

using TMessageHandlerFn = std::function<void(TObject*, TMessage&)>;

struct TClassInfo {
    std::string Name;
    const TClassInfo* Parent = nullptr;
    // Builds an instance: components with their owner; other persistents ignore the argument.
    // Empty for abstract classes.
    std::function<TObject*(TComponent* owner)> Factory;
    bool IsComponent = false;
    std::vector<TPropInfo> OwnProps;
    std::vector<TPublishedMethod> OwnMethods;
    std::unordered_map<UINT, TMessageHandlerFn> MessageHandlers;

    bool InheritsFrom(const TClassInfo* other) const;
    // Every published property, inherited ones first, each in declaration order. A class that
    // redeclares an inherited property replaces it at the inherited position.
    const std::vector<const TPropInfo*>& Properties() const;
    const TPropInfo* FindProperty(std::string_view name) const; // case-insensitive
    const TPublishedMethod* FindMethod(std::string_view name) const;
    const TMessageHandlerFn* FindMessageHandler(UINT msg) const;

    // Creates a component of this class with the given owner (the class reference's Create).
    // Throws EInvalidOperation for an abstract class or a class that is not a component.
    TComponent* Create(TComponent* owner) const;
    // Creates an instance of a non-component persistent class (TFont, TStringList ...).
    TPersistent* CreatePersistent() const;

private:
    mutable std::vector<const TPropInfo*> all_;
    mutable bool allBuilt_ = false;
    struct HandlerCacheEntry {
        UINT Msg = 0;
        const TMessageHandlerFn* Handler = nullptr;
        bool Filled = false;
    };
    mutable std::array<HandlerCacheEntry, 32> handlerCache_{}; // recent lookups of FindMessageHandler
};

bool SameText(std::string_view a, std::string_view b);

} // namespace vcl
