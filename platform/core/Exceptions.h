// The exception classes of the class library. Every error a caller must see is one of these.
#pragma once

#include <stdexcept>
#include <string>

namespace vcl {

class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& message) : std::runtime_error(message) {}
    std::string Message() const { return what(); }
};

#define VCL_DECLARE_EXCEPTION(Name, Base)                                                                    \
    class Name : public Base {                                                                               \
    public:                                                                                                  \
        using Base::Base;                                                                                    \
    }

VCL_DECLARE_EXCEPTION(EInvalidCast, Exception);       // an "as" cast to a class the object is not
VCL_DECLARE_EXCEPTION(EConvertError, Exception);      // a value that cannot be converted or assigned
VCL_DECLARE_EXCEPTION(EFilerError, Exception);        // form-file reading and writing
VCL_DECLARE_EXCEPTION(EReadError, EFilerError);       // a form file that cannot be read (message names line:column)
VCL_DECLARE_EXCEPTION(EWriteError, EFilerError);
VCL_DECLARE_EXCEPTION(EClassNotFound, EFilerError);   // a class name that is not registered
VCL_DECLARE_EXCEPTION(EPropertyError, Exception);     // a published property that does not exist or has the wrong type
VCL_DECLARE_EXCEPTION(EComponentError, Exception);    // invalid or duplicate component names
VCL_DECLARE_EXCEPTION(EStreamError, Exception);       // stream reads and writes that fall short
VCL_DECLARE_EXCEPTION(EFOpenError, EStreamError);     // a file that cannot be opened
VCL_DECLARE_EXCEPTION(EFCreateError, EStreamError);   // a file that cannot be created or written
VCL_DECLARE_EXCEPTION(EListError, Exception);         // a list index out of bounds
VCL_DECLARE_EXCEPTION(EStringListError, EListError);
VCL_DECLARE_EXCEPTION(EInvalidOperation, Exception);  // an operation not allowed in the object's state
VCL_DECLARE_EXCEPTION(EOutOfResources, Exception);
VCL_DECLARE_EXCEPTION(EPackageError, Exception);      // a package that cannot be loaded or is not a package

} // namespace vcl
