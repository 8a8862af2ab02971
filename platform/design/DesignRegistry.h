// Design-time registration: the component palette (pages of component classes, in registration
// order) that a package's Register fills through RegisterComponents.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "core/ClassInfo.h"

namespace vcl {

// Puts each class on the palette page (created on first use, pages keep the order of their
// creation) after the classes already there, and registers it with the class registry so that form
// files can create it. A class already on a palette page stays where it is. Null classes or an
// empty page name raise EComponentError.
void RegisterComponents(std::string_view page, std::initializer_list<TClass> classes);
void RegisterComponents(std::string_view page, const std::vector<TClass>& classes);

// The classes on a page (case-insensitive page name), in registration order; empty for an unknown page.
std::vector<TClass> PaletteClasses(std::string_view page);
// Every page name, in the order the pages were created.
std::vector<std::string> PalettePages();
// The page a class is on, or "" when it is on none.
std::string PalettePageOf(TClass cls);
// Removes a class from the palette (a page left empty disappears).
void UnRegisterPaletteClass(TClass cls);

// Removes every palette entry and property-editor registration whose class or editor lies where
// `inModule` says (the host uses this when it unloads a package). Pointers are compared, never read.
void UnRegisterDesignItems(const std::function<bool(const void*)>& inModule);

} // namespace vcl
