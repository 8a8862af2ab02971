/*
 * Implements two-sided assignment: Assign hands the work to the source's AssignTo, whose default
 * calls back into AssignError on the destination, so an unhandled pair ends in EConvertError
 * naming both classes.
 */
#include "core/Persistent.h"

#include "core/ClassBuilder.h"
#include "core/ClassRegistry.h"

namespace vcl {

const TClassInfo& TPersistent::StaticClassInfo() {
    static const TClassInfo info = ClassBuilder<TPersistent>("TPersistent").Build();
    return info;
}

void TPersistent::Assign(TPersistent* Source) {
    if (Source) Source->AssignTo(this);
    else AssignError(nullptr);
}

void TPersistent::AssignTo(TPersistent* Dest) { Dest->AssignError(this); }

void TPersistent::AssignError(TPersistent* Source) {
    // A null Source is reported as nil in the message.
    std::string from = Source ? Source->ClassName() : std::string("nil");
    throw EConvertError("Cannot assign a " + from + " to a " + ClassName());
}

void TPersistent::DefineProperties(TFiler&) {}

} // namespace vcl
