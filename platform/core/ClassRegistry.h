// The class registry maps class names to class references so that form files can create objects
// by name.
#pragma once

#include <string_view>
#include <vector>

#include "core/ClassInfo.h"

namespace vcl {

void RegisterClass(const TClassInfo& cls);
void RegisterClasses(std::initializer_list<const TClassInfo*> classes);
void UnRegisterClass(const TClassInfo& cls);
// The registered class of that name (case-insensitive), or null.
TClass GetClass(std::string_view name);
// The registered class of that name; EClassNotFound when there is none.
TClass FindClass(std::string_view name);
std::vector<TClass> RegisteredClasses();

// Registers a class as a static initialiser: `static vcl::TClassRegistration reg(TMyClass::StaticClassInfo());`
struct TClassRegistration {
    explicit TClassRegistration(const TClassInfo& cls) { RegisterClass(cls); }
};

} // namespace vcl
