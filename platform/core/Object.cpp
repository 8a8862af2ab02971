/*
 * Provides the root class's class information and routes each message to the handler that the
 * object's run-time class registers for its Msg. When no handler exists, the message goes to
 * DefaultHandler, which does nothing at this level.
 */
#include "core/Object.h"

#include "core/ClassBuilder.h"

namespace vcl {

const TClassInfo& TObject::StaticClassInfo() {
    static const TClassInfo info = ClassBuilder<TObject>("TObject").Build();
    return info;
}

const std::string& TObject::ClassName() const { return ClassType()->Name; }

bool TObject::InheritsFrom(TClass cls) const { return ClassType()->InheritsFrom(cls); }

void TObject::Dispatch(TMessage& message) {
    if (const TMessageHandlerFn* h = ClassType()->FindMessageHandler(message.Msg)) (*h)(this, message);
    else DefaultHandler(message);
}

void TObject::DefaultHandler(TMessage&) {}

void TObject::DispatchInherited(TClass from, TMessage& message) {
    // The search starts at the parent of from, so a handler that calls this cannot re-enter
    // itself. A null from goes straight to DefaultHandler.
    const TClassInfo* parent = from ? from->Parent : nullptr;
    if (const TMessageHandlerFn* h = parent ? parent->FindMessageHandler(message.Msg) : nullptr) (*h)(this, message);
    else DefaultHandler(message);
}

} // namespace vcl
