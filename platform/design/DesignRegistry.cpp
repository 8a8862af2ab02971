/*
 * Keeps the component palette as a process-wide list of pages, each holding an ordered list of
 * classes. Registration validates its input, registers each class with the class registry, and
 * appends classes that are not yet on any page. Lookups match page names case-insensitively.
 * Removal, whether of one class or of every class a module predicate selects, also drops pages
 * left empty.
 */
#include "design/DesignRegistry.h"

#include <algorithm>

#include "core/ClassRegistry.h"
#include "design/PropertyEditors.h"

namespace vcl {

namespace {
struct Page {
    std::string Name;
    std::vector<TClass> Classes;
};
std::vector<Page>& Pages() {
    static std::vector<Page> pages;
    return pages;
}
// Returns a pointer into the page vector, which stays valid only until the vector next grows or
// shrinks. Callers use it at once.
Page* FindPage(std::string_view name) {
    for (auto& p : Pages())
        if (SameText(p.Name, name)) return &p;
    return nullptr;
}
void DropEmptyPages() {
    auto& pages = Pages();
    pages.erase(std::remove_if(pages.begin(), pages.end(), [](const Page& p) { return p.Classes.empty(); }),
                pages.end());
}
} // namespace

void RegisterComponents(std::string_view page, const std::vector<TClass>& classes) {
    // All inputs are checked before anything is registered, so one null class in the list leaves
    // the palette and class registry untouched.
    if (page.empty()) throw EComponentError("A palette page needs a name");
    for (TClass cls : classes)
        if (!cls) throw EComponentError("Cannot register a null class on page " + std::string(page));
    for (TClass cls : classes) {
        // Runs even for classes already on a page, so form files can create every listed class.
        RegisterClass(*cls);
        // A class already on any page is skipped. Registering it again on another page, or listing
        // it twice, does not move or duplicate it.
        if (!PalettePageOf(cls).empty()) continue;
        Page* p = FindPage(page);
        if (!p) {
            Pages().push_back({std::string(page), {}});
            // The pointer is taken after push_back because the push may reallocate the vector.
            p = &Pages().back();
        }
        p->Classes.push_back(cls);
    }
}

void RegisterComponents(std::string_view page, std::initializer_list<TClass> classes) {
    RegisterComponents(page, std::vector<TClass>(classes));
}

std::vector<TClass> PaletteClasses(std::string_view page) {
    const Page* p = FindPage(page);
    return p ? p->Classes : std::vector<TClass>{};
}

std::vector<std::string> PalettePages() {
    std::vector<std::string> names;
    for (const auto& p : Pages()) names.push_back(p.Name);
    return names;
}

std::string PalettePageOf(TClass cls) {
    for (const auto& p : Pages())
        if (std::find(p.Classes.begin(), p.Classes.end(), cls) != p.Classes.end()) return p.Name;
    return {};
}

void UnRegisterPaletteClass(TClass cls) {
    // std::erase removes every occurrence of the class on each page.
    for (auto& p : Pages()) std::erase(p.Classes, cls);
    DropEmptyPages();
}

void UnRegisterDesignItems(const std::function<bool(const void*)>& inModule) {
    for (auto& p : Pages()) std::erase_if(p.Classes, [&](TClass c) { return inModule(c); });
    DropEmptyPages();
    // Property-editor registrations from the same module are removed too.
    UnRegisterPropertyEditors(inModule);
}

} // namespace vcl
