// TObject: the root of every class of the library, with class information for run-time type
// information, streaming and message dispatch.
#pragma once

#include <string>
#include <type_traits>

#include "core/Exceptions.h"

namespace vcl {

struct TClassInfo;
using TClass = const TClassInfo*;
struct TMessage;

// Declares the class-information members inside a class body. Defining StaticClassInfo() in the
// class's source file (with ClassBuilder, see core/Properties.h) describes its published properties,
// published methods and message handlers.
#define VCL_CLASS(Self, Base)                                                                                \
public:                                                                                                      \
    using inherited = Base;                                                                                  \
    static const ::vcl::TClassInfo& StaticClassInfo();                                                       \
    const ::vcl::TClassInfo* ClassType() const override { return &Self::StaticClassInfo(); }                 \
                                                                                                             \
private:

class TObject {
public:
    TObject() = default;
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;
    virtual ~TObject() = default;

    static const TClassInfo& StaticClassInfo();
    virtual const TClassInfo* ClassType() const { return &StaticClassInfo(); }
    const std::string& ClassName() const;
    bool InheritsFrom(TClass cls) const;

    // Message dispatch: the handler declared for Msg by this class or the nearest ancestor runs;
    // when no class declares one, DefaultHandler receives the message.
    virtual void Dispatch(TMessage& message);
    virtual void DefaultHandler(TMessage& message);
    // Runs the handler that an ancestor of `from` declares for the message (the "inherited" call
    // of a message handler declared in class `from`), or DefaultHandler.
    void DispatchInherited(TClass from, TMessage& message);
};

// The checked cast of the class library: throws EInvalidCast when obj is not a T. A null object
// casts to null.
template <class T> T* As(TObject* obj) {
    if (!obj) return nullptr;
    if (auto* t = dynamic_cast<T*>(obj)) return t;
    throw EInvalidCast("Invalid class typecast");
}
template <class T> const T* As(const TObject* obj) { return As<T>(const_cast<TObject*>(obj)); }
template <class T> bool Is(const TObject* obj) { return dynamic_cast<const T*>(obj) != nullptr; }

} // namespace vcl
