/*
 * Runtime lookups over the class descriptions: ASCII case-insensitive name matching, unqualified
 * type names, the merged property list, and method and message-handler searches that walk from a
 * class up its Parent chain. Instances are built through the description's Factory. Properties()
 * builds its list on the first call and keeps it, so OwnProps of the class and its ancestors must
 * be final by then. FindMessageHandler keeps its answers in a 32-slot table.
 */
#include "core/ClassInfo.h"

#include "core/Component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "core/ClassBuilder.h"

namespace vcl {

// Only ASCII letters are folded; all other bytes, including UTF-8 sequences, must match exactly.
bool SameText(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

std::string UnqualifiedTypeName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     std::free);
    // If demangling fails, the raw name from type_info is used.
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    size_t colon = name.rfind("::");
    // Example: "vcl::TButton" becomes "TButton".
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

bool TPropInfo::IsComponentReference() const {
    return PropType->Kind == TTypeKind::Class && PropType->ClassInfo && PropType->ClassInfo().IsComponent;
}

bool TClassInfo::InheritsFrom(const TClassInfo* other) const {
    for (const TClassInfo* c = this; c; c = c->Parent)
        if (c == other) return true;
    return false;
}

const std::vector<const TPropInfo*>& TClassInfo::Properties() const {
    if (!allBuilt_) {
        // Starts from a copy of the parent's list, so inherited properties come first.
        if (Parent) all_ = Parent->Properties();
        for (const TPropInfo& p : OwnProps) {
            // Owner is set here, so it stays null until Properties() has run on the declaring
            // class.
            const_cast<TPropInfo&>(p).Owner = this;
            bool replaced = false;
            // A redeclared name takes the inherited entry's slot, keeping its position.
            for (const TPropInfo*& inherited : all_)
                if (SameText(inherited->Name, p.Name)) {
                    inherited = &p;
                    replaced = true;
                }
            if (!replaced) all_.push_back(&p);
        }
        allBuilt_ = true;
    }
    return all_;
}

const TPropInfo* TClassInfo::FindProperty(std::string_view name) const {
    for (const TPropInfo* p : Properties())
        if (SameText(p->Name, name)) return p;
    return nullptr;
}

const TPublishedMethod* TClassInfo::FindMethod(std::string_view name) const {
    for (const TClassInfo* c = this; c; c = c->Parent)
        for (const TPublishedMethod& m : c->OwnMethods)
            if (SameText(m.Name, name)) return &m;
    return nullptr;
}

const TMessageHandlerFn* TClassInfo::FindMessageHandler(UINT msg) const {
    // Every message of a paint or a mouse move is looked up here, often through several
    // ancestors: the answers (none included) are remembered in a small direct-mapped table.
    // Class descriptions are complete before any instance can receive a message.
    HandlerCacheEntry& slot = handlerCache_[(msg ^ (msg >> 5)) % handlerCache_.size()];
    if (slot.Filled && slot.Msg == msg) return slot.Handler;
    const TMessageHandlerFn* found = nullptr;
    for (const TClassInfo* c = this; c && !found; c = c->Parent) {
        auto it = c->MessageHandlers.find(msg);
        if (it != c->MessageHandlers.end()) found = &it->second;
    }
    // Misses are stored too (found is null), so the ancestor walk is not repeated.
    slot = {msg, found, true};
    return found;
}

TComponent* TClassInfo::Create(TComponent* owner) const {
    if (!IsComponent) throw EInvalidOperation("Class " + Name + " is not a component class");
    if (!Factory) throw EInvalidOperation("Cannot create an instance of abstract class " + Name);
    return static_cast<TComponent*>(Factory(owner));
}

TPersistent* TClassInfo::CreatePersistent() const {
    if (!Factory) throw EInvalidOperation("Cannot create an instance of abstract class " + Name);
    // Called with a null owner; a result that is not a TPersistent is deleted before the throw.
    TObject* obj = Factory(nullptr);
    if (auto* p = dynamic_cast<TPersistent*>(obj)) return p;
    delete obj;
    throw EInvalidOperation("Class " + Name + " is not a persistent class");
}

} // namespace vcl
