// TPersistent: objects that can be assigned to each other and stored in form files.
#pragma once

#include "core/Filer.h"
#include "core/Object.h"

namespace vcl {

class TPersistent : public TObject {
    VCL_CLASS(TPersistent, TObject)
public:
    // Copies Source into this object. The default asks Source to assign itself (AssignTo); a null
    // Source or an unrelated class raises EConvertError.
    virtual void Assign(TPersistent* Source);
    // Data that the form file stores besides the published properties.
    virtual void DefineProperties(TFiler& Filer);
    virtual TPersistent* GetOwner() const { return nullptr; }

protected:
    virtual void AssignTo(TPersistent* Dest);
    void AssignError(TPersistent* Source);
};

} // namespace vcl
